/*
 * Renumbers positions when one is moved and proposes where to move it. The `pos` fields change;
 * the order of the rows in the vector does not.
 */
#include "contacts/positionsnummern.h"

namespace kalvera {

bool neupositionierung(std::vector<positionszeile>& zeilen, int palt, int pneu) {
    const int n = static_cast<int>(zeilen.size());
    if (palt == pneu || palt < 1 || pneu < 1 || palt > n || pneu > n) return false;
    positionszeile* bewegt = nullptr;
    for (auto& z : zeilen)
        if (z.pos == palt) bewegt = &z;
    if (!bewegt) return false;
    // Moving 4 to 2 makes 2 and 3 into 3 and 4; moving 2 to 4 makes 3 and 4 into 2 and 3.
    for (auto& z : zeilen) {
        if (&z == bewegt) continue;
        if (pneu < palt && z.pos >= pneu && z.pos < palt) ++z.pos;
        if (pneu > palt && z.pos > palt && z.pos <= pneu) --z.pos;
    }
    bewegt->pos = pneu;
    return true;
}

verschiebevorschlag verschiebevorschlagfuer(int aktuellepos, int zeilenzahl) {
    verschiebevorschlag v;
    if (zeilenzahl <= 1) return v;
    v.anbieten = true;
    v.alt = aktuellepos;
    v.neu = aktuellepos == 1 ? zeilenzahl : 1;
    v.hoechste = zeilenzahl;
    return v;
}

}  // namespace kalvera
