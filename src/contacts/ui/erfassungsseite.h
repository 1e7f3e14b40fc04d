#pragma once
// What the entry pages 2 (EBM) and 3 (GOÄ) share: the patient, address, insurer, doctor, date, time and
// kind-of-duty controls bound to the current contact, the diagnosis and the positions container. Bound
// controls write into the contact's buffer as they change; the unbound ones into the page's fields of
// the window logic.
//
// Both pages offer the same look-ups (erfassungsseite_nachschlagen.cpp): the patient history, streets,
// places of a postcode and the place check, doctors and their name copy, the emergency fee, the ICD
// picker, the diagnosis edited in the memo window, the last diagnosis, the distance steps and the web
// look-ups of place and distance. The look-ups themselves belong to the window; the page asks for them
// through its signals.

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "contacts/positionsrechnung.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace kalvera {

struct globale;
class datumcont;
class ebmdienste;
class positionscontainer;
class pv_run_logik;
struct ebmeinstellungen;

namespace tables {
class Workspace;
}

class erfassungsseite : public QWidget {
    Q_OBJECT
  public:
    // `ws`: the window's workspace (the history); `dienste`: the web look-ups, may be null.
    erfassungsseite(globale& g, pv_run_logik& logik, tables::Workspace& ws, ebmdienste* dienste, int nummer,
                    QWidget* parent = nullptr);

    int nummer() const { return nummer_; }
    // Shows the current contact and the page's fields.
    virtual void fuellen();
    // Shows the positions and totals again.
    void positionenzeigen();

    positionscontainer* container() const { return container_; }
    QLineEdit* feld(const QString& name) const;
    QRadioButton* geschlecht(bool w) const { return w ? w_ : m_; }
    QRadioButton* dienstartoption(int i) const { return dienstart_[i]; }
    datumcont* datum() const { return datum_; }
    QSpinBox* stunde() const { return hh_; }
    QSpinBox* minute() const { return mm_; }
    QDoubleSpinBox* km() const { return km_; }
    QSpinBox* patienten() const { return patz_; }
    QPlainTextEdit* diagnose() const { return diagedit_; }
    // The positions' add button, where the second doctor's look-up sends the focus.
    virtual QPushButton* anfuegenknopf() const = 0;
    // A patient was taken from the history row `historiensatz` into the current contact: its diagnosis is
    // offered once through "letzte Diagnose".
    void patientuebernommen(std::int64_t historiensatz);

  signals:
    // A change that the travel fee depends on (hour, minute, distance, patients).
    void wegegeldgeaendert();
    // Look-ups of the window, with the field that receives the choice and the control to go to next.
    void patientensuche(const QString& namen);
    void arztsuche(const QString& text, QLineEdit* feld, QWidget* danach);
    void strassensuche(const QString& text, QLineEdit* feld, QWidget* danach);
    void ortsliste(long long plz, QLineEdit* feld, QWidget* danach);
    void ortpruefen(const QString& text, QLineEdit* feld);
    void ortslistefokus();
    // `fallignorieren`: the picker's case box is ticked first (the GOÄ page's "ICD").
    void icdeingabe(QPlainTextEdit* feld, bool fallignorieren);
    void nfgeingabe(const QString& text, QLineEdit* betrag, QLineEdit* grund);
    // "DIMDI": the online ICD-10 catalogue in the side panel.
    void icdkatalog();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void feldwert(const std::string& feld, const QString& text);
    QLineEdit* textfeld(const QString& name, const std::string& feld, const QString& tooltip);
    // Puts a control into the free column right of the row of `feld`.
    void neben(QWidget* feld, QWidget* zusatz);
    // The hidden emergency-fee fields emptied, as a new date asks.
    void gebuehrleeren();
    long long plzwert() const;
    ebmeinstellungen einstellungen() const;

    globale& g_;
    pv_run_logik& logik_;
    tables::Workspace& ws_;
    ebmdienste* dienste_;
    int nummer_;
    bool fuellt_ = false;
    std::vector<std::pair<QLineEdit*, std::string>> textfelder_;
    QLineEdit* gebdat_ = nullptr;
    QLineEdit* plz_ = nullptr;
    QLineEdit* lfdnr_ = nullptr;
    QSpinBox* quartal_ = nullptr;
    QSpinBox* jahr_ = nullptr;
    QDoubleSpinBox* km_ = nullptr;
    QSpinBox* patz_ = nullptr;
    QLabel* patzlabel_ = nullptr;
    QRadioButton* m_ = nullptr;
    QRadioButton* w_ = nullptr;
    QButtonGroup* geschlechtgruppe_ = nullptr;
    QRadioButton* dienstart_[4] = {};
    QButtonGroup* dienstartgruppe_ = nullptr;
    datumcont* datum_ = nullptr;
    QSpinBox* hh_ = nullptr;
    QSpinBox* mm_ = nullptr;
    QPlainTextEdit* diagedit_ = nullptr;
    positionscontainer* container_ = nullptr;
    QPushButton* patientknopf_ = nullptr;
    QPushButton* lastdiagnose_ = nullptr;
    QLineEdit* nfgbetrag_ = nullptr;
    QLineEdit* nfgbegruendung_ = nullptr;
    QSpinBox* kmspinner_ = nullptr;

  private:
    void nachschlageknoepfeanlegen();
    void nachschlagenfuellen();
    void letztediagnosezeigen();
    // A click into a filled diagnosis: it is edited in the memo window, and OK writes it back.
    void diagnosebearbeiten();
    // "_=_": the name of the doctor given goes into the other doctor's field while that is empty.
    void namensgleichsetzen();
    // The last diagnosis is offered for the contact and the entry (new or correction) that the patient was
    // taken into, until it was used.
    bool letztediagnoseangeboten() const;

    int kmschritt_ = 0;
    std::int64_t historiensatz_ = 0;  // the history row taken over; 0: none, or its diagnosis was used
    long long uebernahmekontakt_ = -1;
    bool uebernahmekorrektur_ = false;
};

}  // namespace kalvera
