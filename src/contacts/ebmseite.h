#pragma once
// Page 2 of the contacts window, "EBM": one contact of a patient of a statutory insurer with its EBM
// positions. The fields show and edit the current record of `kontakte`; the unbound ones (sex, kind of
// duty, date, hour, minute) live in the window logic's page fields. The positions container holds the
// positions grid with its totals, the EBM picker, the quick keys and "ok &  speichern".
//
// The look-ups of patients, streets, places, doctors, insurers, diagnoses and fees, the renumber popup
// and the side panel belong to the window; the page asks for them through its signals and hooks.

#include <QWidget>
#include <functional>
#include <memory>

#include "contacts/ebmauswahl.h"

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace kalvera {

struct globale;
class datumcont;
class ebmauswahlfenster;
class ebmdienste;
class positionsmodell;
class pv_run_logik;

namespace tables {
class Workspace;
}

class ebmseite : public QWidget {
    Q_OBJECT
  public:
    // `fenster`: the contacts window, the parent of the picker popup.
    ebmseite(globale& g, pv_run_logik& logik, tables::Workspace& ws, ebmdienste* dienste, QWidget* fenster,
             QWidget* parent = nullptr);
    ~ebmseite() override;

    // The entry actions of the page once per visit (after the window logic ran its own): the fields from
    // the record, the positions and their totals, the focus into the surname.
    void betreten();
    // The fields again from the record and the page fields, the positions and totals (after a change of
    // the logic).
    void auffrischen();
    // `page2einstellen`: the layout of the positions grid (the key column hidden).
    void page2einstellen();

    // --- the picker
    // `ebmeingabe`: opens the picker; with `automatik` it takes the code over at once.
    void ebmeingabe(const QString& s, bool automatik);
    // `ebmuebernahme`: 0 closes the picker, 99999 appends a text row, any other value takes the picker's
    // current row over.
    void ebmuebernahme(int satznr);
    // Parks the picker (the window's containerverbergen).
    void ebmverbergen();
    // `lastwertezuruecksetzen` of the picker's last code.
    void lastwertezuruecksetzen();
    ebmauswahl& auswahl() { return auswahl_; }
    ebmauswahlfenster* auswahlfenster() const { return popup_; }

    // Reads the catalogue again (after the data service changed it).
    void katalogladen();

    // Shows a page of the local rule book or an address in the side panel.
    std::function<void(const QString&)> seitenleiste;

  signals:
    // "ok &  speichern": the window saves the contact.
    void speichern();
    // Look-ups of the window, with the field that receives the choice.
    void patientensuche(const QString& namen);
    void kassenliste(QLineEdit* ziel, const QPoint& links_unten);
    void arztsuche(const QString& text, QLineEdit* feld, QWidget* danach);
    void strassensuche(const QString& text, QLineEdit* feld, QWidget* danach);
    void ortsliste(long long plz, QLineEdit* feld, QWidget* danach);
    void ortpruefen(const QString& text, QLineEdit* feld);
    void ortslistefokus();
    void icdeingabe(QPlainTextEdit* feld);
    void nfgeingabe(const QString& text, QLineEdit* betrag, QLineEdit* grund);
    // The renumber button: the window's popup `neuposition`.
    void neuposition();
    // "DIMDI": the online ICD-10 catalogue in the side panel.
    void icdkatalog();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void aufbauen();
    QWidget* containeraufbauen();
    void feldbinden(QLineEdit* e, const char* feld);
    void felderladen();
    void feldschreiben(const char* feld, const QString& text);
    void gebuehrleeren();
    void positionenladen();
    void summenladen();
    void uhrzeitgeaendert(bool minute);
    void schnelltaste(int index);
    void berechnen();
    void letztediagnosezeigen();
    QString zeitkm() const;
    long long plzwert() const;

    globale& g_;
    pv_run_logik& logik_;
    tables::Workspace& ws_;
    ebmdienste* dienste_;
    ebmauswahl auswahl_;
    ebmauswahlfenster* popup_ = nullptr;
    positionsmodell* modell_ = nullptr;
    bool laden_ = false;  // fields are being filled by code

    // controls
    QLineEdit *namen_, *vornamen_, *gebdat_, *lfdnr_, *strasse_, *hausnr_, *plz_, *ort_, *kasse_, *kkasse_,
        *versnr_, *telefon_, *weiterarzt_, *vertragsarzt_, *nfgbetrag_, *nfgbegruendung_, *patz_;
    QSpinBox *quartal_, *jahr_, *hh_, *mm_, *kmspinner_;
    QDoubleSpinBox* km_;
    QButtonGroup *geschlecht_, *dienstart_;
    datumcont* datum_;
    QPlainTextEdit* diagnose_;
    QPushButton* lastdiagnose_;
    QPushButton* patientknopf_ = nullptr;
    QPushButton* anfuegen_ = nullptr;
    QTableView* grid_;
    QLineEdit *summepos_, *summeergebnis1_, *summeergebnis2_, *ctpkt_;
    QCheckBox* check1_;
    QPushButton* command4022_;
    int kmschritt_ = 0;
    std::vector<std::pair<QLineEdit*, const char*>> bindungen_;
};

}  // namespace kalvera
