#pragma once
// Page 2 of the contacts window, "EBM", with everything that only the EBM contact has: the insurer list
// button, the doctor name copy, the contact date kept for the fee and the quick key 1210, the travel-fee
// key's caption by the hour, and in the positions container the EBM picker with its quick keys, the free
// text row and the editable text and count of the positions.
//
// The look-up entry points are the entry pages' (erfassungsseite); the side panel belongs to the window,
// which the page reaches through its hook.

#include <functional>

#include "contacts/ebmauswahl.h"
#include "contacts/ebmdienste.h"
#include "contacts/ui/erfassungsseite.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace kalvera {

class ebmauswahlfenster;
class ebmdienste;
class ebmpositionenbearbeitung;

namespace tables {
class Workspace;
}

class ebmkontaktseite : public erfassungsseite {
    Q_OBJECT
  public:
    // `ws`: the window's workspace (catalogue and history); `dienste`: the billing members, may be null.
    ebmkontaktseite(globale& g, pv_run_logik& logik, tables::Workspace& ws, ebmdienste* dienste,
                    QWidget* parent = nullptr);
    ~ebmkontaktseite() override;

    void fuellen() override;
    // `page2einstellen`: the columns of the positions grid, the key column hidden and its width given to
    // the text.
    void page2einstellen();

    // --- the picker
    // `ebmeingabe`: opens the picker; with `automatik` it takes the code over at once.
    void ebmeingabe(const QString& s, bool automatik);
    // `ebmuebernahme`: 0 closes the picker, 99999 appends a text row, any other value takes the picker's
    // current row over.
    void ebmuebernahme(int satznr);
    // Parks the picker (the window's containerverbergen).
    void ebmverbergen();
    // `lastwertezuruecksetzen` for the picker.
    void lastwertezuruecksetzen();
    // Reads the catalogue again (after the data service changed it).
    void katalogladen();
    ebmauswahl& auswahl() { return auswahl_; }
    ebmauswahlfenster* auswahlfenster() const { return popup_; }
    QPushButton* wegegeldtaste() const { return command4022_; }
    QPushButton* anfuegenknopf() const override { return anfuegen_; }

    // Shows a page of the local rule book (a path relative to the program folder) in the side panel.
    std::function<void(const QString&)> seitenleiste;

  signals:
    // The insurer list "?", with the field that receives the choice.
    void kassenliste(QLineEdit* ziel, const QPoint& linksoben);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // Leaving the page parks the picker with the window's other popups.
    void hideEvent(QHideEvent* e) override;

  private:
    void knoepfeanlegen();
    void containerergaenzen();
    QString zeitkm() const;
    void schnelltaste(int index);
    void pickerzeigen();
    void berechnen();

    ebmauswahl auswahl_;
    ebmauswahlfenster* popup_ = nullptr;
    ebmpositionenbearbeitung* bearbeitung_ = nullptr;
    QPushButton* anfuegen_ = nullptr;
    QPushButton* command4022_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QLineEdit* ctpkt_ = nullptr;
};

}  // namespace kalvera
