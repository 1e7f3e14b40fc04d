/*
 * Makes the base form modeless and gives it a close box, then links it to the navigation toolbar:
 * activation refreshes the toolbar, while losing the active place or closing disables it.
 */
#include "frame/forms/formaktion.h"

#include <QFrame>

#include "frame/context/programmsteuerung.h"
#include "frame/forms/basissteuerelemente.h"
#include "frame/forms/toolbarzrk.h"
#include "platform/ui/accessible.h"

namespace kalvera {

formaktion::formaktion(globale& g, const QString& name, QWidget* parent, bool eigenerArbeitsbereich)
    : formparameter(g, name, parent, eigenerArbeitsbereich) {
    // The base constructor has already made the form modal and without a close box; both settings
    // are reversed here.
    setModal(false);
    setSchliessfeld(true);
    Labelüberschrift1 = new labelüberschrift(this);
    Labelüberschrift1->setText(QString::fromUtf8("Überschrift"));
    ui::nameControl(Labelüberschrift1, QString::fromUtf8("Labelüberschrift1"), Labelüberschrift1->text());
    Line1 = new QFrame(this);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line2 = new QFrame(this);
    Line2->setFrameShape(QFrame::HLine);
    Line2->setObjectName(QStringLiteral("Line2"));
}

void formaktion::leisteaktualisieren() {
    if (auto* leiste = toolbarzrk::von(kontext())) leiste->aktualisieren();
}

void formaktion::leistedeaktivieren() {
    if (auto* leiste = toolbarzrk::von(kontext())) leiste->deaktivieren();
}

void formaktion::Activate() { leisteaktualisieren(); }

void formaktion::Deactivate() { leistedeaktivieren(); }

// For a form that closes while active, the base class calls Deactivate first, so the toolbar is
// disabled twice.
void formaktion::Destroy() { leistedeaktivieren(); }

}  // namespace kalvera
