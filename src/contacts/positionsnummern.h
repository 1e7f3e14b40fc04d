#pragma once
// The numbers of a contact's positions: 1..n without gaps; a new row comes last, a moved row takes its
// new number and the rows between shift by one.

#include <vector>

#include "contacts/positionszeile.h"

namespace kalvera {

// Gives the row numbered `palt` the number `pneu` and shifts the rows between by one. Both must lie in
// 1..n and differ; otherwise nothing changes and the answer is false.
bool neupositionierung(std::vector<positionszeile>& zeilen, int palt, int pneu);

// The numbers the renumber popup offers for the row under the cursor: the new number is 1, or the last
// one when the row is the first. Nothing to offer with fewer than two rows.
struct verschiebevorschlag {
    bool anbieten = false;
    int alt = 0;
    int neu = 0;
    int hoechste = 0;
};
verschiebevorschlag verschiebevorschlagfuer(int aktuellepos, int zeilenzahl);

}  // namespace kalvera
