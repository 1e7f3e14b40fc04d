#include "frame/nutzer.h"

namespace kalvera {

bool nutzer::anmelden(globale& g, anmeldung& form) {
    form.ausfuehren(g, *this);
    return angemeldet;
}

}  // namespace kalvera
