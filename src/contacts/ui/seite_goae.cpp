#include "contacts/ui/seite_goae.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "contacts/pv_run_logik.h"
#include "frame/services/tabellenwerte.h"
#include "platform/ui/accessible.h"

namespace kalvera {

seite_goae::seite_goae(globale& g, pv_run_logik& logik, QWidget* parent)
    : erfassungsseite(g, logik, 3, parent) {
    setObjectName(QStringLiteral("Page3"));
    patienten()->setToolTip(QStringLiteral("Wegegeldteiler bei Mitpatientenbesuch (1 bis max. 5)"));
    feld(QStringLiteral("kasse"))
        ->setToolTip(QStringLiteral("integr. Versorgung / Krankenkasse des Patienten"));
    rdatei_ = ui::named(new QLineEdit(this), QStringLiteral("txtRdatei"));
    rdatei_->setReadOnly(true);
    rdatei_->setMaxLength(16);
    rdatei_->setToolTip(QStringLiteral("Rechnungsdatei"));
    // beside the insurance number and the telephone, where page 2 has nothing
    auto* raster = static_cast<QGridLayout*>(layout());
    raster->addWidget(new QLabel(QStringLiteral("Rechnung:"), this), 5, 4);
    raster->addWidget(rdatei_, 5, 5);
    connect(this, &erfassungsseite::wegegeldgeaendert, this, [this] {
        logik_.gemeldet(logik_.wegegeldaktualisieren(), QStringLiteral("wegegeldaktualisieren"));
        positionenzeigen();
    });
}

void seite_goae::fuellen() {
    erfassungsseite::fuellen();
    rdatei_->setText(textvon(logik_.kontakte(), "rdatei"));
}

}  // namespace kalvera
