#pragma once
// What the entry pages 2 (EBM) and 3 (GOÄ) share: the patient, address, insurer, doctor, date, time and
// kind-of-duty controls bound to the current contact, the diagnosis and the positions container. Bound
// controls write into the contact's buffer as they change; the unbound ones into the page's fields of
// the window logic.

#include <QWidget>
#include <string>
#include <vector>

#include "contacts/positionsrechnung.h"

class QButtonGroup;
class QLabel;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace kalvera {

struct globale;
class datumcont;
class positionscontainer;
class pv_run_logik;

class erfassungsseite : public QWidget {
    Q_OBJECT
  public:
    erfassungsseite(globale& g, pv_run_logik& logik, int nummer, QWidget* parent = nullptr);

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

  signals:
    // A change that the travel fee depends on (hour, minute, distance, patients).
    void wegegeldgeaendert();

  protected:
    void feldwert(const std::string& feld, const QString& text);
    QLineEdit* textfeld(const QString& name, const std::string& feld, const QString& tooltip);

    globale& g_;
    pv_run_logik& logik_;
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
};

}  // namespace kalvera
