#pragma once
// The ICD picker of the contacts window: two search terms joined by "und" or "oder", the case box, the
// hit count, the read-only list of the catalogue and "Übernahme" / "Abbrechen". The search itself is the
// window's (nachschlagen::icdsuche); the popup keeps the joining word and the case box for the window's life.

#include <QFrame>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kalvera {

class kontaktlistenmodell;
class nachschlagen;

class icdfenster : public QFrame {
    Q_OBJECT
  public:
    icdfenster(nachschlagen& n, QWidget* form);

    // Shows the popup with both terms emptied and the focus in the second; the last hits stay listed.
    void zeigen(const QPoint& pos);
    void parken();
    // "Suche".
    void suchen();
    std::int64_t aktuellersatz() const;

    QLineEdit* text1() const { return text1_; }
    QLineEdit* text2() const { return text2_; }
    QLineEdit* text3() const { return text3_; }
    QPushButton* logop() const { return logop_; }
    QCheckBox* check1() const { return check1_; }
    QTableView* liste() const { return grid1_; }

  signals:
    // The chosen row (0: cancel).
    void uebernahme(std::int64_t satznr);

  private:
    void listezeigen();

    nachschlagen& n_;
    kontaktlistenmodell* modell_;
    QLineEdit* text1_;
    QLineEdit* text2_;
    QLineEdit* text3_;
    QPushButton* logop_;
    QCheckBox* check1_;
    QTableView* grid1_;
};

}  // namespace kalvera
