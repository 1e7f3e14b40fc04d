/*
 * Registers a factory that builds, equips and opens the contacts window whenever its name is
 * requested.
 */
#include "contacts/ui/pv_run_eintrag.h"

#include "contacts/pv_run_logik.h"
#include "contacts/ui/pv_run.h"
#include "frame/context/arbeitsordner.h"
#include "frame/context/globale.h"
#include "frame/forms/formen.h"
#include "frame/services/tabellenwerte.h"

namespace kalvera {

// The factory keeps references to the billing and services objects, so both must outlive the
// registry entry.
void pv_run_eintragen(formverzeichnis& v, abrechnungsanschluss& abrechnung, ebmdienste& dienste,
                      belegfenster* belege, const geheimnisschutz* schutz) {
    // The window takes the parameters of DoForm and ignores them.
    v.eintragen(QStringLiteral("pv_run"),
                [&abrechnung, &dienste, belege, schutz](globale& g, const QVariantList&) -> ui::Form* {
                    auto* f = new pv_run(g, &abrechnung, &dienste, pfad(arbeitsordner(g)));
                    f->setBelegfenster(belege);
                    f->logik().schutz = schutz;
                    // The billing windows and password protection are set before the opening; a
                    // window that fails to open is deleted and null returned.
                    if (!f->Init()) {
                        delete f;
                        return nullptr;
                    }
                    return f;
                });
}

}  // namespace kalvera
