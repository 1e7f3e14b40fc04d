#pragma once
// Page 3 "GOÄ": one contact of a private patient or of integrated care with its GOÄ positions, the
// travel fee and the private insurer's multiplier.

#include "contacts/ui/erfassungsseite.h"

class QLineEdit;

namespace kalvera {

class seite_goae : public erfassungsseite {
    Q_OBJECT
  public:
    seite_goae(globale& g, pv_run_logik& logik, QWidget* parent = nullptr);
    void fuellen() override;

  private:
    QLineEdit* rdatei_;
};

}  // namespace kalvera
