#pragma once
// Page 1 "Arzt-Patienten-Kontakte": the list of the contacts in the order of their running numbers, and
// the time the window's opening took.

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace kalvera {

class pv_run_logik;
class tabellenmodell;

class seite_kontaktliste : public QWidget {
    Q_OBJECT
  public:
    seite_kontaktliste(pv_run_logik& logik, QWidget* parent = nullptr);
    ~seite_kontaktliste() override;

    // Reads the list again and shows the current contact.
    virtual void zeigen();
    QTableView* grid() const { return grid_; }
    QLabel* oeffnungszeit() const { return label2_; }
    QPushButton* einstellungenknopf() const { return command1_; }

  private:
    pv_run_logik& logik_;
    QTableView* grid_;
    QLabel* label2_;
    QPushButton* command1_;
    std::unique_ptr<tabellenmodell> modell_;
};

}  // namespace kalvera
