/*
 * Registers a factory that builds the contacts window, and names the folder for its working
 * tables.
 */
#include "contacts/pv_run_eintrag.h"

#include "contacts/pv_run.h"
#include "frame/forms/formen.h"
#include "frame/context/globale.h"

namespace kalvera {

// With `pidna` 4711 and no `systemp` the result is `sys2008`/temp/programm_4711.
std::filesystem::path arbeitsordner(const globale& g) {
    const QString temp = g.systemp.isEmpty() ? g.sys2008 + QStringLiteral("/temp") : g.systemp;
    return std::filesystem::path(temp.toStdString()) / ("programm_" + std::to_string(g.pidna));
}

// The factory keeps a reference to `abrechnung`, which therefore has to outlive the directory's
// entry.
void pv_run_eintragen(formverzeichnis& v, abrechnungsanschluss& abrechnung) {
    // The window takes the parameters of DoForm and ignores them.
    v.eintragen(QStringLiteral("pv_run"), [&abrechnung](globale& g, const QVariantList&) -> ui::Form* {
        auto* f = new pv_run(g, &abrechnung, arbeitsordner(g));
        if (!f->Init()) {
            delete f;
            return nullptr;
        }
        return f;
    });
}

}  // namespace kalvera
