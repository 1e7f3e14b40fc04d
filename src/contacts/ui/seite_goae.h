#pragma once
// Page 3 "GOÄ": one contact of a private patient or of integrated care with its GOÄ positions, the
// travel fee and the private insurer's multiplier. In its positions container the GOÄ picker with its
// keypad, the individual-item popup and the editable multiplier, expenses and percentage of the rows.

#include "contacts/goaeauswahl.h"
#include "contacts/ui/erfassungsseite.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kalvera {

class ebmdienste;
class goaeauswahlfenster;
class goaeneufenster;
class goaepositionenbearbeitung;

namespace tables {
class Workspace;
}

class seite_goae : public erfassungsseite {
    Q_OBJECT
  public:
    seite_goae(globale& g, pv_run_logik& logik, tables::Workspace& ws, ebmdienste* dienste,
               QWidget* parent = nullptr);
    ~seite_goae() override;
    void fuellen() override;

    // `page3einstellen`: the column widths of the GOÄ grid.
    void page3einstellen();

    // --- the picker
    // `goaeeingabe`: opens the picker after the last key taken.
    void goaeeingabe();
    // `goaeuebernahme`: 0 closes the picker, any other value takes its current row over.
    void goaeuebernahme(int satznr);
    // "individuell": the individual-item popup in the picker's place.
    void individuell();
    // Parks the picker and the individual-item popup (the window's containerverbergen).
    void goaeverbergen();

    goaeauswahl& auswahl() { return auswahl_; }
    goaeauswahlfenster* auswahlfenster() const { return popup_; }
    goaeneufenster* einzelfenster() const { return goaeneu_; }
    QPushButton* anfuegenknopf() const override { return anfuegen_; }
    QPushButton* kassenknopf() const { return kassenknopf_; }

  signals:
    // The insurer list "?", with the field that receives the choice.
    void kassenliste(QLineEdit* ziel, const QPoint& linksoben);

  protected:
    void hideEvent(QHideEvent* e) override;

  private:
    void containerergaenzen();
    void katalogladen();
    void pickerzeigen();
    void berechnen();

    goaeauswahl auswahl_;
    goaeauswahlfenster* popup_ = nullptr;
    goaeneufenster* goaeneu_ = nullptr;
    goaepositionenbearbeitung* bearbeitung_ = nullptr;
    QLineEdit* rdatei_ = nullptr;
    QPushButton* anfuegen_ = nullptr;
    QPushButton* kassenknopf_ = nullptr;
    QCheckBox* check1_ = nullptr;
};

}  // namespace kalvera
