#include "frame/demoanmeldung.h"

namespace kalvera {

void demoanmeldung::ausfuehren(globale&, nutzer& n) {
    if (!erlaubt_) return;
    n.kennzeichen = QStringLiteral("demo");
    n.angemeldet = true;
}

}  // namespace kalvera
