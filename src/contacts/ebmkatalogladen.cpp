/*
 * Turns each record that katalogzeilen visits into an ebmzeile through the lambda, which reads the
 * cursor's current record. If the read fails, its status is passed on; otherwise the rows are
 * moved into the ebmkatalog.
 */
#include "contacts/ebmkatalogladen.h"

#include "contacts/katalogzeilen.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"

namespace kalvera {

Result<ebmkatalog> ebmkatalogladen(tables::Cursor& ebm) {
    auto zeilen = katalogzeilen<ebmzeile>(ebm, [](tables::Cursor& c) {
        ebmzeile z;
        z.cebmkey = textvon(c, "cebmkey");
        z.e_p = textvon(c, "e_p");
        z.punkte = zahlvon(c, "punkte");
        z.euro = zahlvon(c, "euro");
        z.leistung = textvon(c, "leistung");
        z.kbvlink = textvon(c, "kbvlink");
        return z;
    });
    if (!zeilen) return zeilen.status();
    return ebmkatalog(std::move(zeilen).value());
}

}  // namespace kalvera
