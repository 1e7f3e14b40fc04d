#pragma once
// The popup `goae` of the GOÄ page: the catalogue list ("cKey", "GOÄ-Leistungstext", "Pkt.", "Euro1",
// "Faktor"), "Übernahme", "individuell", "Abbrechen", the contact's weekday, time and distance, the typed
// keys, the three-row keypad and the jump buttons to the surcharges and the expenses. It shows the state
// of a goaeauswahl and hands the user's choices to the page.

#include <QFrame>

class QLineEdit;
class QTableView;

namespace kalvera {

class goaeauswahl;
class goaekatalogmodell;

class goaeauswahlfenster : public QFrame {
    Q_OBJECT
  public:
    goaeauswahlfenster(goaeauswahl& auswahl, QWidget* parent);

    void anzeigen(const QString& zeitkmhinweis);
    void katalogneu();
    void listestellen();
    QTableView* liste() const { return grid1_; }

  signals:
    void uebernahme();
    void individuell();
    void abbrechen();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void gesucht();

    goaeauswahl& auswahl_;
    goaekatalogmodell* modell_;
    QTableView* grid1_;
    QLineEdit* zeitkm_;
    QLineEdit* such_;
};

}  // namespace kalvera
