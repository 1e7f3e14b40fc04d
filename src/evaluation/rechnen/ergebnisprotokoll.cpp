/*
 * Installs a callback that converts the engine's texts and logs them for the current user.
 */
#include "evaluation/rechnen/ergebnisprotokoll.h"

#include "evaluation/rechentabellen.h"
#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "quantities/katalog/programmtext.h"
#include "quantities/rechenkontext.h"

namespace kalvera {

void ergebnisprotokoll_anschliessen(rechenkontext& k, globale& g) {
    k.pv_res_insert = [&g](const std::string& name, const std::string& wert, const std::string& bez) {
        // The user is looked up at each call, not at installation; without one the entry is
        // dropped.
        if (!g.nutzer) return;
        auto text = [](const std::string& schrift) { return QString::fromStdString(programmtext(schrift)); };
        pv_res_insert(g, g.nutzer->kennzeichen, 0, text(name), text(wert), text(bez));
    };
}

}  // namespace kalvera
