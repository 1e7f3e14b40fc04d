#include "contacts/goaekatalog.h"

#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"

namespace kalvera {

namespace {

QString ohnerechtsblanks(QString t) {
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t;
}

}  // namespace

goaekatalog::goaekatalog(std::vector<goaezeile> zeilen) : zeilen_(std::move(zeilen)) {
    for (auto& z : zeilen_) z.ckey = ohnerechtsblanks(z.ckey);
}

std::optional<int> goaekatalog::erstermitpraefix(const QString& text) const {
    if (text.isEmpty()) return std::nullopt;
    for (int i = 0; i < anzahl(); ++i)
        if (zeilen_[static_cast<size_t>(i)].ckey.startsWith(text)) return i;
    return std::nullopt;
}

std::optional<int> goaekatalog::tastensuche(int reihe, const QString& such) const {
    if (reihe < 1) return std::nullopt;
    for (int i = 0; i < anzahl(); ++i)
        if (ohnerechtsblanks(zeilen_[static_cast<size_t>(i)].ckey.left(reihe)) == such) return i;
    return std::nullopt;
}

Result<goaekatalog> goaekatalogladen(tables::Cursor& goae) {
    const std::int64_t merken = goae.eof() ? 0 : goae.recno();
    std::vector<goaezeile> zeilen;
    Status s = goae.top();
    while (s && !goae.eof()) {
        goaezeile z;
        z.satznr = goae.recno();
        z.ckey = textvon(goae, "ckey");
        z.punkte = zahlvon(goae, "punkte");
        z.euro1 = zahlvon(goae, "euro1");
        z.faktor = zahlvon(goae, "faktor");
        z.gtext = textvon(goae, "gtext");
        z.gmem = textvon(goae, "gmem");
        zeilen.push_back(std::move(z));
        s = goae.skip(1);
    }
    if (merken > 0) (void)goae.goTo(merken);
    if (!s) return s;
    return goaekatalog(std::move(zeilen));
}

}  // namespace kalvera
