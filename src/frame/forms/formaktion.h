#pragma once
// Form class of the windows that stay open beside others: modeless and closable through its close box.
// While such a window is active the navigation toolbar's form-bound buttons follow its record flags;
// when it loses that place or closes, they are disabled.

#include "frame/forms/formparameter.h"

class QFrame;

namespace kalvera {

class labelüberschrift;

class formaktion : public formparameter {
    Q_OBJECT
  public:
    formaktion(globale& g, const QString& name, QWidget* parent = nullptr, bool eigenerArbeitsbereich = true);

    bool druckenmöglich = true;
    // Record flags the navigation toolbar reads; a window without records has neither.
    bool dateivorhanden = false;
    bool blätternmöglich = false;

    labelüberschrift* Labelüberschrift1;
    QFrame* Line1;
    QFrame* Line2;

    // The close box closes the window without a question.
    bool QueryUnload() override { return true; }

  protected:
    void Activate() override;
    void Deactivate() override;
    void Destroy() override;

    // The navigation toolbar's refresh from the active form / its disabling.
    void leisteaktualisieren();
    void leistedeaktivieren();
};

}  // namespace kalvera
