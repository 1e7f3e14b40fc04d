/*
 * Holds the catalogue rows in memory and answers the picker's two searches by linear scan, so both
 * return the first hit in record order. The loader builds the rows through katalogzeilen, which
 * also fills satznr, and the constructor trims the keys that both searches compare.
 */
#include "contacts/goaekatalog.h"

#include "contacts/katalogzeilen.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/texte.h"
#include "platform/tables/cursor.h"

namespace kalvera {

goaekatalog::goaekatalog(std::vector<goaezeile> zeilen) : zeilen_(std::move(zeilen)) {
    for (auto& z : zeilen_) z.ckey = rtrim(z.ckey);
}

std::optional<int> goaekatalog::erstermitpraefix(const QString& text) const {
    if (text.isEmpty()) return std::nullopt;
    for (int i = 0; i < anzahl(); ++i)
        if (zeilen_[static_cast<size_t>(i)].ckey.startsWith(text)) return i;
    return std::nullopt;
}

// Trimming after the cut makes short keys comparable: with reihe 3 and such "50", key "50" matches
// but "501" does not, as its cut stays "501".
std::optional<int> goaekatalog::tastensuche(int reihe, const QString& such) const {
    if (reihe < 1) return std::nullopt;
    for (int i = 0; i < anzahl(); ++i)
        if (rtrim(zeilen_[static_cast<size_t>(i)].ckey.left(reihe)) == such) return i;
    return std::nullopt;
}

Result<goaekatalog> goaekatalogladen(tables::Cursor& goae) {
    auto zeilen = katalogzeilen<goaezeile>(goae, [](tables::Cursor& c) {
        goaezeile z;
        z.ckey = textvon(c, "ckey");
        z.punkte = zahlvon(c, "punkte");
        z.euro1 = zahlvon(c, "euro1");
        z.faktor = zahlvon(c, "faktor");
        z.gtext = textvon(c, "gtext");
        z.gmem = textvon(c, "gmem");
        return z;
    });
    if (!zeilen) return zeilen.status();
    return goaekatalog(std::move(zeilen).value());
}

}  // namespace kalvera
