#pragma once
// The popup of the EBM picker: the catalogue list (one column "Leistung"), "Übernahme", "Neu",
// "Abbrechen", the contact's weekday, time and distance, the typed keys and the three-row keypad. It
// shows the state of an ebmauswahl and hands the user's choices to the EBM page.

#include <QFrame>
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace kalvera {

class ebmauswahl;
class ebmkatalogmodell;

class ebmauswahlfenster : public QFrame {
    Q_OBJECT
  public:
    ebmauswahlfenster(ebmauswahl& auswahl, QWidget* parent);

    // Shows the picker with the list on the picker's current row and the focus in the list.
    void anzeigen(const QString& zeitkmhinweis);
    // Parks the picker.
    void parken();
    // The catalogue changed (the list is read again).
    void katalogneu();
    // Puts the list on the picker's current row.
    void listestellen();

    QTableView* liste() const { return grid1_; }

  signals:
    void uebernahme();
    void neu();
    void abbrechen();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void taste(int reihe, int ziffer);

    ebmauswahl& auswahl_;
    ebmkatalogmodell* modell_;
    QTableView* grid1_;
    QLineEdit* zeitkm_;
    QLineEdit* such_;
};

}  // namespace kalvera
