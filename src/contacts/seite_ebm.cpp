#include "contacts/seite_ebm.h"

#include <QLabel>
#include <QSpinBox>

namespace kalvera {

seite_ebm::seite_ebm(globale& g, pv_run_logik& logik, QWidget* parent)
    : erfassungsseite(g, logik, 2, parent) {
    setObjectName(QStringLiteral("Page2"));
    // the number of patients of a visit only divides the GOÄ travel fee
    patienten()->hide();
    patzlabel_->hide();
}

}  // namespace kalvera
