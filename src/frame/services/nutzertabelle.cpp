/*
 * Reads the users table into plain rows and hands them to the list functions of the same names.
 * Opening goes through `usesh`, which must succeed before the selected cursor is used. When the
 * table cannot be read, counts become 0, lists become empty and the stale test passes, so callers
 * cannot tell this from a table where nobody is logged in.
 */
#include "frame/services/nutzertabelle.h"

#include <QFile>

#include "frame/context/globale.h"
#include "frame/services/usesh.h"
#include "frame/texts/texte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/clock.h"

namespace kalvera {

namespace {

QDateTime alsQDateTime(const tables::DateTime& t) {
    // An empty table time becomes an invalid QDateTime instead of one built from zero date parts.
    if (t.empty()) return {};
    return QDateTime(QDate(t.date.year, t.date.month, t.date.day), QTime(t.hour(), t.minute(), t.second()));
}

QString feldtext(const tables::Cursor& c, const char* feld) {
    auto v = c.value(feld);
    return v ? QString::fromStdString(v->asText()) : QString();
}

// The clock of the shared state takes precedence over the system time.
QDateTime jetzt(const globale& g) { return g.uhr ? g.uhr->now() : QDateTime::currentDateTime(); }

Result<std::vector<nutzerzeile>> gewaehlteZeilen(globale& g, tables::Workspace& ws) {
    if (Status s = usesh(g, ws, QStringLiteral("nutzer")); !s) return s;
    return nutzerzeilen(*ws.selected());
}

}  // namespace

// The cursor is moved from the first row to the end and not put back, so a caller that needs its
// position must save it.
Result<std::vector<nutzerzeile>> nutzerzeilen(tables::Cursor& c) {
    std::vector<nutzerzeile> zeilen;
    if (Status s = c.top(); !s) return s;
    while (!c.eof()) {
        nutzerzeile z;
        z.nutzer = feldtext(c, "nutzer");
        auto an = c.value("angemeldet");
        // A flag that cannot be read counts as not logged in.
        z.angemeldet = an && an->asLogical();
        auto zeit = c.value("an_ab_zeit");
        if (zeit) z.an_ab_zeit = alsQDateTime(zeit->asDateTime());
        // The short name is optional: a table without this field leaves it empty.
        if (c.fieldIndex("kurz") >= 0) z.kurz = rtrim(feldtext(c, "kurz"));
        zeilen.push_back(std::move(z));
        if (Status s = c.skip(1); !s) return s;
    }
    return zeilen;
}

int nutzerzahl(globale& g, tables::Workspace& ws) {
    if (!usesh(g, ws, QStringLiteral("nutzer"), true)) return 0;
    // The table counts by expression here, without building rows, and the cursor is fetched by its
    // alias rather than as the selected one.
    auto n = ws.cursor("nutzer")->count("angemeldet");
    return n ? static_cast<int>(*n) : 0;
}

int nutzeranzahl(globale& g, tables::Workspace& ws) { return nutzerzahl(g, ws); }

QString nutzerliste(globale& g, tables::Workspace& ws, bool mitMinuten) {
    auto zeilen = gewaehlteZeilen(g, ws);
    return zeilen ? nutzerliste(*zeilen, jetzt(g), mitMinuten) : QString();
}

QString abmeldeliste(globale& g, tables::Workspace& ws, bool mitMinuten, int grenze) {
    auto zeilen = gewaehlteZeilen(g, ws);
    return zeilen ? abmeldeliste(*zeilen, jetzt(g), mitMinuten, grenze) : QString();
}

bool datumtest(globale& g, tables::Workspace& ws) {
    auto zeilen = gewaehlteZeilen(g, ws);
    // An unreadable users table proves nothing stale; its failure went to the error handler.
    if (!zeilen) return true;
    return datumtest(g, *zeilen, jetzt(g).date());
}

QString geturlhistory(tables::Workspace& ws, const QString& urlhistdn) {
    const QString datei = urlhistdn + QStringLiteral(".dbf");
    // The alias test makes repeated calls harmless, since an open history is not opened a second
    // time.
    if (QFile::exists(datei) && !ws.isOpen("urlhistory")) {
        tables::UseOptions o;
        o.alias = "urlhistory";
        // The caller's selected table stays selected.
        o.noSelect = true;
        proceedDespite(ws.useFile(QFile::encodeName(datei).toStdString(), o),
                       "the address history only offers earlier addresses; without it nothing is lost");
    }
    return urlhistdn;
}

}  // namespace kalvera
