#pragma once
// Page 2 of the contacts window, "EBM", with everything that only the EBM contact has: the look-up
// buttons beside the fields, the web look-ups of place and distance, the doctor name copy, the default
// postcode, the last diagnosis from the history, the travel-fee key's caption by the hour, and in the
// positions container the EBM picker with its quick keys, the free text row and the editable text and
// count of the positions.
//
// The look-ups of patients, streets, places, doctors, insurers, diagnoses and fees and the side panel
// belong to the window; the page asks for them through its signals and its hook.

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

    // Shows a page of the local rule book (a path relative to the program folder) in the side panel.
    std::function<void(const QString&)> seitenleiste;

  signals:
    // Look-ups of the window, with the field that receives the choice and the control to go to next.
    void patientensuche(const QString& namen);
    void kassenliste(QLineEdit* ziel, const QPoint& linksoben);
    void arztsuche(const QString& text, QLineEdit* feld, QWidget* danach);
    void strassensuche(const QString& text, QLineEdit* feld, QWidget* danach);
    void ortsliste(long long plz, QLineEdit* feld, QWidget* danach);
    void ortpruefen(const QString& text, QLineEdit* feld);
    void ortslistefokus();
    void icdeingabe(QPlainTextEdit* feld);
    void nfgeingabe(const QString& text, QLineEdit* betrag, QLineEdit* grund);
    // "DIMDI": the online ICD-10 catalogue in the side panel.
    void icdkatalog();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // Leaving the page parks the picker with the window's other popups.
    void hideEvent(QHideEvent* e) override;

  private:
    void knoepfeanlegen();
    void containerergaenzen();
    void neben(QWidget* feld, QWidget* zusatz);
    void gebuehrleeren();
    long long plzwert() const;
    ebmeinstellungen einstellungen() const;
    QString zeitkm() const;
    void schnelltaste(int index);
    void pickerzeigen();
    void berechnen();
    void letztediagnosezeigen();

    tables::Workspace& ws_;
    ebmdienste* dienste_;
    ebmauswahl auswahl_;
    ebmauswahlfenster* popup_ = nullptr;
    ebmpositionenbearbeitung* bearbeitung_ = nullptr;
    QPushButton* patientknopf_ = nullptr;
    QPushButton* lastdiagnose_ = nullptr;
    QPushButton* anfuegen_ = nullptr;
    QPushButton* command4022_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QLineEdit* ctpkt_ = nullptr;
    QLineEdit* nfgbetrag_ = nullptr;
    QLineEdit* nfgbegruendung_ = nullptr;
    QSpinBox* kmspinner_ = nullptr;
    int kmschritt_ = 0;
    long long diagnosekontakt_ = -1;  // the contact whose last diagnosis was taken already
};

}  // namespace kalvera
