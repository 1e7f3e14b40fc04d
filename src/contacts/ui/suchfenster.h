#pragma once
// The contact search `suchen` of the contacts window: one search text, the case box, the hit count and the
// read-only list of the second view `kontakte2` of the contacts. The window opens it over the page frame and
// moves the contact list to the chosen contact when it ends.

#include <QFrame>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kalvera {

struct globale;
class kontaktlistenmodell;
class nachschlagen;

class suchfenster : public QFrame {
    Q_OBJECT
  public:
    suchfenster(globale& g, nachschlagen& n, QWidget* form);

    // Removes the filter and shows all contacts' number; the text of the last search stays.
    void oeffnen(const QRect& rahmen);
    // "suchen".
    void suchen();
    void parken();

    QLineEdit* text1() const { return text1_; }
    QLineEdit* text3() const { return text3_; }
    QCheckBox* check1() const { return check1_; }
    QTableView* liste() const { return grid1_; }
    QPushButton* beenden() const { return command2_; }
    QLabel* treffer() const { return label2_; }

  signals:
    // "Suche beenden" (also a double click on the list).
    void beendet();

  private:
    void listezeigen();
    // The diagnosis of the list's row in a message; `kurz`: the cell click's, closing itself.
    void diagnosezeigen(bool kurz);

    globale& g_;
    nachschlagen& n_;
    kontaktlistenmodell* modell_;
    QLineEdit* text1_;
    QLineEdit* text3_;
    QCheckBox* check1_;
    QLabel* label2_;
    QTableView* grid1_;
    QPushButton* command2_;
};

}  // namespace kalvera
