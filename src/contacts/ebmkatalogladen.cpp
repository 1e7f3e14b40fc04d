#include "contacts/ebmkatalogladen.h"

#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"

namespace kalvera {

Result<ebmkatalog> ebmkatalogladen(tables::Cursor& ebm) {
    const std::int64_t merken = ebm.eof() ? 0 : ebm.recno();
    std::vector<ebmzeile> zeilen;
    Status s = ebm.top();
    while (s && !ebm.eof()) {
        ebmzeile z;
        z.satznr = ebm.recno();
        z.cebmkey = textvon(ebm, "cebmkey");
        z.e_p = textvon(ebm, "e_p");
        z.punkte = zahlvon(ebm, "punkte");
        z.euro = zahlvon(ebm, "euro");
        z.leistung = textvon(ebm, "leistung");
        z.kbvlink = textvon(ebm, "kbvlink");
        zeilen.push_back(std::move(z));
        s = ebm.skip(1);
    }
    if (merken > 0) {
        if (Status zurueck = ebm.goTo(merken); s && !zurueck) return zurueck;
    }
    if (!s) return s;
    return ebmkatalog(std::move(zeilen));
}

}  // namespace kalvera
