/*
 * Answers a text lookup from the main workspace, opening the needed table there on first use with
 * the index order the seek relies on. Later calls find the cursor under the table's name and go
 * straight to the seek. Failures go back to the caller as a status; a key without a row is a
 * success with an empty optional.
 */
#include "frame/tabellentexte.h"

#include "daten/texttabellen.h"
#include "frame/globale.h"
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

// An unreadable field becomes an empty text and does not fail the lookup.
QString feldtext(const tables::Cursor& c, const char* feld) {
    auto v = c.value(feld);
    return v ? QString::fromStdString(v->asText()) : QString();
}

}  // namespace

Result<std::optional<textzeile>> tabellentexte::suchen(globale& g, texttabelle tabelle,
                                                       const QString& schluessel) {
    using R = Result<std::optional<textzeile>>;
    if (!g.hauptarbeitsbereich) return R::fail(err::AliasNotFound, "kein Arbeitsbereich");
    const spalten& s = spaltenVon(tabelle);
    tables::Workspace& ws = *g.hauptarbeitsbereich;

    tables::Cursor* c = ws.cursor(s.tabelle);
    if (!c) {
        std::shared_ptr<tables::Database> db = g.datenbank;
        if (!db) {
            // The database opened here is kept in the object, so further tables share it. A failed
            // opening stores nothing, and the next call tries again.
            if (!eigene_) {
                auto offen = tables::Database::openProgramFolder(g.sys2008.toStdString());
                if (!offen) return offen.status();
                eigene_ = *offen;
            }
            db = eigene_;
        }
        tables::UseOptions optionen;
        optionen.exclusive = false;
        // The caller's selected table stays selected.
        optionen.noSelect = true;
        optionen.order = s.tag;
        auto r = ws.use(db, s.tabelle, optionen);
        if (!r) return r.status();
        c = *r;
    }
    // pv_ct keys carry a prefix in the table: "7" is looked up as "CT7".
    const std::string key =
        (tabelle == texttabelle::pv_ct ? QStringLiteral("CT") + schluessel : schluessel).toStdString();
    auto gefunden = c->seek(tables::Value(key), tables::SeekOptions{tables::SeekMode::Exact, false});
    if (!gefunden) return gefunden.status();
    // The seek itself worked here, so a missing row is told apart from a failure.
    if (!*gefunden) return std::optional<textzeile>();
    textzeile z{feldtext(*c, s.schluessel), feldtext(*c, s.deu), feldtext(*c, s.eng)};
    if (tabelle == texttabelle::pv_me) {
        auto zoz = c->value("zoz");
        // A `zoz` field that cannot be read counts as false.
        z.zoz = zoz && zoz->asLogical();
        // Brings the key to at least `fehlerbreite` characters with blanks on the right; longer
        // ones stay whole.
        z.schluessel = z.schluessel.leftJustified(fehlerbreite, QLatin1Char(' '));
    }
    return std::optional<textzeile>(z);
}

}  // namespace kalvera
