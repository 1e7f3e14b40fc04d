/*
 * Finds one text row by its key in one of three tables. The table kind picks the table name, index
 * tag and column names; usesh opens the table where needed, the tag becomes the current order and
 * an exact seek follows. The answer has three forms: a failure status, an empty optional when no
 * row has the key, or the filled row.
 */
#include "frame/services/tabellentexte.h"

#include "daten/texttabellen.h"
#include "frame/context/globale.h"
#include "frame/services/usesh.h"
#include "frame/texts/fehlerbehandlung.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"

namespace kalvera {

namespace {

struct spalten {
    const char* tabelle;
    const char* tag;
    const char* schluessel;
    const char* deu;
    const char* eng;
};

const spalten& spaltenVon(texttabelle t) {
    static const spalten ct{"pv_ct", "ctnr", "ctnr", "ct_deu", "ct_eng"};
    static const spalten tt{"pv_tt", "ttnr", "ttnr", "t_deu", "t_eng"};
    static const spalten me{"pv_me", "upfehl", "fehler", "me_deu", "me_eng"};
    return t == texttabelle::pv_ct ? ct : t == texttabelle::pv_tt ? tt : me;
}

// A field that cannot be read gives an empty text, so the lookup itself still succeeds.
QString feldtext(const tables::Cursor& c, const char* feld) {
    auto v = c.value(feld);
    return v ? QString::fromStdString(v->asText()) : QString();
}

}  // namespace

Result<std::optional<textzeile>> tabellentexte::suchen(globale& g, texttabelle tabelle,
                                                       const QString& schluessel) {
    using R = Result<std::optional<textzeile>>;
    const spalten& s = spaltenVon(tabelle);
    if (Status offen = usesh(g, QString::fromLatin1(s.tabelle), true); !offen) return offen;
    // The workspace needs no test of its own here: usesh has already failed when it is null.
    tables::Cursor* c = g.hauptarbeitsbereich->cursor(s.tabelle);
    // usesh takes an open cursor as it stands, perhaps in another order, and the seek depends on
    // the current one.
    if (c->order() != s.tag) {
        if (Status o =
                mitfehlerbehandlung(g, QStringLiteral("texte"), 0, QStringLiteral("SET ORDER TO ") + s.tag,
                                    [&] { return c->setOrder(s.tag); });
            !o)
            return o;
    }
    // Keys of pv_ct are stored with a prefix: "12" is sought as "CT12".
    const std::string key =
        (tabelle == texttabelle::pv_ct ? QStringLiteral("CT") + schluessel : schluessel).toStdString();
    auto gefunden = mitfehlerbehandlung<bool>(g, QStringLiteral("texte"), 0, QStringLiteral("SEEK"), [&] {
        return c->seek(tables::Value(key), tables::SeekOptions{tables::SeekMode::Exact, false});
    });
    if (!gefunden) return R(gefunden.status());
    if (!*gefunden) return std::optional<textzeile>();
    textzeile z{feldtext(*c, s.schluessel), feldtext(*c, s.deu), feldtext(*c, s.eng)};
    if (tabelle == texttabelle::pv_me) {
        auto zoz = c->value("zoz");
        z.zoz = zoz && zoz->asLogical();
        // Pads short keys with blanks to `fehlerbreite`; a longer key is not cut.
        z.schluessel = z.schluessel.leftJustified(fehlerbreite, QLatin1Char(' '));
    }
    return std::optional<textzeile>(z);
}

}  // namespace kalvera
