#pragma once
// The login form's window: binds its controls to the headless logic `anmeld` and forwards the events.

#include <memory>

#include "frame/context/nutzer.h"
#include "frame/forms/formparameter.h"
#include "frame/logon/anmeld.h"

class QLabel;
class QLineEdit;
class QComboBox;

namespace kalvera {

class blasen;
class commandbuttonzrk;

class anmeldfenster : public formparameter {
    Q_OBJECT
  public:
    anmeldfenster(globale& g, nutzer& n, anmeldumgebung& u, QWidget* parent = nullptr);
    ~anmeldfenster() override;

    // Loading and the start-up; false when the form closed during them.
    bool starten();
    anmeld& logik() { return *logik_; }

    // Takes the controls' contents into the logic and shows the logic's state.
    void auffrischen();

  protected:
    void Activate() override;

  private:
    void anlegen();

    globale& g_;
    std::unique_ptr<tables::Workspace> reserve_;
    std::unique_ptr<anmeld> logik_;
    QLineEdit* nutzer1_ = nullptr;
    QLineEdit* kennwort1_ = nullptr;
    QLineEdit* nutzl_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLineEdit* text3_ = nullptr;
    commandbuttonzrk* start1_ = nullptr;
    commandbuttonzrk* abbruch1_ = nullptr;
    blasen* blasen1_ = nullptr;
};

// The log-on as the application object runs it: the login form, modal, until it closes.
class anmeldeformular : public anmeldung {
  public:
    explicit anmeldeformular(anmeldumgebung& u) : u_(u) {}
    void ausfuehren(globale& g, nutzer& n) override;

  private:
    anmeldumgebung& u_;
};

}  // namespace kalvera
