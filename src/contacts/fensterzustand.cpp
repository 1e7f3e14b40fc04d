/*
 * Maps a window state to its enabled controls and remembers which of pages 2 to 5 have been
 * entered; the two parts share no data.
 */
#include "contacts/fensterzustand.h"

namespace kalvera {

schaltung schaltungfuer(fensterzustand z, bool seite4) {
    // Everything starts disabled, so a case names just what it enables; seite[0] stands for page
    // 1.
    schaltung s;
    switch (z) {
        case fensterzustand::liste:
            s.seite = {true, false, false, false, false};
            s.neu = true;
            s.beenden = true;
            break;
        case fensterzustand::ebmerfassung:
            s.seite = {false, true, false, false, false};
            s.speichern = s.verwerfen = true;
            break;
        case fensterzustand::goaeerfassung:
            s.seite = {false, false, true, false, false};
            s.speichern = s.verwerfen = true;
            break;
        case fensterzustand::anlage:
            s.seite = {true, false, false, seite4, false};
            s.beenden = true;
            break;
        case fensterzustand::einstellungen:
            s.seite = {false, false, false, false, true};
            s.speichern = s.verwerfen = true;
            break;
    }
    return s;
}

bool speichernsichtbar(int aktiveseite) { return aktiveseite != 2 && aktiveseite != 3; }

// The flag set here lasts until verlassen clears it: entering page 3 twice gives true, then false,
// and true again only after verlassen(3). Numbers outside 2 to 5 have no flag and give true.
bool seitenbesuche::betreten(int seite) {
    if (seite < 2 || seite > 5) return true;
    bool& f = flags_[seite - 2];
    if (f) return false;
    f = true;
    return true;
}

void seitenbesuche::verlassen(int seite) {
    if (seite >= 2 && seite <= 5) flags_[seite - 2] = false;
}

}  // namespace kalvera
