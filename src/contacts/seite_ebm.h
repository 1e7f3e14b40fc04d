#pragma once
// Page 2 "EBM": one contact of a patient of a statutory insurer with its EBM positions.

#include "contacts/erfassungsseite.h"

namespace kalvera {

class seite_ebm : public erfassungsseite {
    Q_OBJECT
  public:
    seite_ebm(globale& g, pv_run_logik& logik, QWidget* parent = nullptr);
};

}  // namespace kalvera
