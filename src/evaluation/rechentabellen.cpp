/*
 * Creates, opens, empties and fills the calculation tables of a user and the shared trace table.
 * Tables that stay open under an alias live in the caller's workspace: crea_excl and usel_excl
 * open them there, res_init and resultate_anlegen empty them. Result rows and snapshots take
 * another way, through zeileAnfuegen, which opens the file in a short-lived workspace of its own;
 * the trace uses an unbuffered one. Failures are reported through fehlermelden and the public
 * functions return nothing about them, so a caller cannot tell from the call whether a row was
 * written.
 */
#include "evaluation/rechentabellen.h"

#include <QFile>
#include <cstdio>
#include <cstring>

#include "daten/einheitentabellen.h"
#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/fehlerbehandlung.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

using tables::FieldDef;
using Werte = std::vector<std::pair<std::string, tables::Value>>;

namespace {

// The clock of the context goes first, so that the times in the tables follow it when one is set;
// the system time is the fallback.
QDateTime jetzt(const globale& g) { return g.uhr ? g.uhr->now() : QDateTime::currentDateTime(); }

// Puts the selection back when the procedure ends.
class auswahlzurueck {
  public:
    // Remembers the selected alias at construction, so the object has to be created before the
    // first call that may select another table.
    explicit auswahlzurueck(tables::Workspace& ws) : ws_(ws), alias_(ws.selectedAlias()) {}
    ~auswahlzurueck() {
        // Selecting is skipped when nothing changed. The alias may have been closed in the
        // meantime; that failure is deliberately passed over, since a destructor has no caller to
        // report to.
        if (ws_.selectedAlias() != alias_)
            proceedDespite(ws_.select(alias_), "the alias selected before was closed meanwhile");
    }
    auswahlzurueck(const auswahlzurueck&) = delete;
    auswahlzurueck& operator=(const auswahlzurueck&) = delete;

  private:
    tables::Workspace& ws_;
    std::string alias_;
};

// Marks every row of the table deleted; a buffered workspace writes the marks at once.
Status leeren(tables::Cursor& c) {
    // Rows are marked, not removed from the file. In a buffered workspace the marks would wait in
    // the buffer, hence the commit; an unbuffered one needs none.
    if (auto r = c.deleteWhere(""); !r) return r.status();
    if (c.buffered()) return c.commit();
    return Status::ok();
}

// Appends one row to a table file, after deleting its rows when asked, in one transaction: the file may
// be open under its alias elsewhere, which sees the row at its next read.
Status zeileAnfuegen(const QString& datei, const Werte& werte, bool vorherLeeren) {
    // The workspace belongs to this call and ends with it, so neither the selection nor the
    // aliases of the caller's workspace are touched.
    tables::Workspace ws(tables::Settings::form(), "rechentabellen");
    auto c = ws.useFile(pfad(datei));
    if (!c) return c.status();
    tables::Cursor& t = **c;
    Status s = Status::ok();
    if (vorherLeeren)
        if (auto r = t.deleteWhere(""); !r) s = r.status();
    // Each step runs only if the ones before it succeeded, and s keeps the first failure. The
    // commit comes last, so that the deletion and the new row take effect together.
    if (s) s = t.appendBlank();
    if (s) s = t.replace(werte);
    if (s) s = t.commit();
    // Drops the pending changes after any failure: when the append fails after the deletion, the
    // old rows stay.
    if (!s) t.revert();
    return s;
}

// Maps an alias to the user's file name. An unknown alias gives an empty name, which usel_excl
// takes as the sign to do nothing.
QString userdatei(const nutzer& n, const QString& alias) {
    if (alias == QLatin1String("pv_save")) return n.pv_savedn;
    if (alias == QLatin1String("pv_res")) return n.pv_resdn;
    if (alias == QLatin1String("resultate")) return n.resultatedn;
    return {};
}

// Opens the user's table of the alias through crea_excl when it is not open, and empties it.
tables::Cursor* geoeffnetGeleert(globale& g, tables::Workspace& ws, const QString& alias,
                                 const QString& programm) {
    // Answers null without a logged-in user or when the table could not be opened. A failed
    // deletion is reported but still returns the cursor, so the caller may get a table that is not
    // empty.
    if (!g.nutzer) return nullptr;
    const std::string a = alias.toStdString();
    if (!ws.isOpen(a)) crea_excl(g, ws, alias, userdatei(*g.nutzer, alias));
    tables::Cursor* c = ws.cursor(a);
    if (!c) return nullptr;
    if (Status s = leeren(*c); !s) (void)fehlermelden(g, programm, QStringLiteral("DELETE ALL"), s);
    return c;
}

// Dereferences g.nutzer without a test; pvsave and pvsaveinit check it before they call. With
// ersetzen the older snapshots are deleted in the same transaction that adds the new one.
void schnappschuss(globale& g, const QString& text, const QString& inhalt, int ss, int sl, bool ersetzen) {
    nutzer& n = *g.nutzer;
    // Without a snapshot file there is nothing to write to, and this is not treated as an error.
    if (n.pv_savedn.isEmpty()) return;
    const QDateTime t = jetzt(g);
    // The time and ": " take 10 of the 50 characters, which leaves 40 for the text; the cut fits
    // the width of the field lskt.
    const QString lskt =
        (t.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(": ") + text).left(50);
    const Werte werte = {{"nutzer", wert(rechenmarke(n.kennzeichen))},
                         {"zeit", wert(t)},
                         {"lskt", wert(lskt)},
                         {"ole1", wert(inhalt)},
                         {"ss", tables::Value(ss)},
                         {"sl", tables::Value(sl)}};
    if (Status s = zeileAnfuegen(n.pv_savedn, werte, ersetzen); !s)
        (void)fehlermelden(g, ersetzen ? QStringLiteral("pvsaveinit") : QStringLiteral("pvsave"),
                           QStringLiteral("INSERT INTO ") + n.pv_savedn, s);
}

// The trace table of the data folder, made when a folder from before it lacks it.
Result<tables::Cursor*> spurtabelle(globale& g, tables::Workspace& ws) {
    if (!g.datenbank) return Status::fail(err::FileNotFound, "Kein Datenordner geöffnet");
    // The data folder is shared, so another program may create the table between the test and the
    // creation. A failed creation therefore counts only if the table is still missing afterwards.
    if (!g.datenbank->hasTable("pv_debug"))
        if (Status s = g.datenbank->createTable(daten::pv_debug()); !s && !g.datenbank->hasTable("pv_debug"))
            return s;
    return ws.use(g.datenbank, "pv_debug");
}

}  // namespace

// Trims before cutting, so leading blanks do not use up the five places: two blanks and "ABCDEFG"
// give "ABCDE".
QString rechenmarke(const QString& kennzeichen) { return kennzeichen.trimmed().left(5); }

namespace rechentabellendef {

tables::TableDef pv_save() {
    return {"pv_save",
            {FieldDef::C("nutzer", 5), FieldDef::T("zeit"), FieldDef::C("lskt", 50), FieldDef::M("ole1"),
             FieldDef::N("ss", 5), FieldDef::N("sl", 5)},
            {{"zeit", "zeit", "!DELETED()", true}}};
}

tables::TableDef pv_res() {
    return {"pv_res",
            {FieldDef::C("nutzer", 5), FieldDef::T("zeit"), FieldDef::N("znr", 3), FieldDef::C("anw", 80),
             FieldDef::C("kommentar", 80), FieldDef::C("pv_r", 80)},
            {{"zeit", "zeit", "!DELETED()", false}}};
}

// With default 1 and pvzahl 12345 the key is 112345 and stays below 200000, where the group of
// default 2 begins. A wider pvzahl would need a larger step in the key expression.
tables::TableDef resultate() {
    // pvzahl has five digits: the first part of the key must step by 100000, or results from 10000 on would
    // sort into the next group.
    return {"resultate",
            {FieldDef::C("nutzer", 5), FieldDef::N("default", 2), FieldDef::N("pvzahl", 5),
             FieldDef::C("resultat", 120), FieldDef::C("pvtyp", 1)},
            {{"pvzahl", "100000 * default + pvzahl", "!DELETED()", false}}};
}

}  // namespace rechentabellendef

// Chooses the definition first, so that an unknown alias ends the call before any file is touched.
// An existing file is opened as it is; its fields are not compared with the definition here.
void crea_excl(globale& g, tables::Workspace& ws, const QString& alias, const QString& datei) {
    tables::TableDef def;
    if (alias == QLatin1String("pv_save"))
        def = rechentabellendef::pv_save();
    else if (alias == QLatin1String("pv_res"))
        def = rechentabellendef::pv_res();
    else if (alias == QLatin1String("resultate"))
        def = rechentabellendef::resultate();
    else {
        // A fault of the program, not of the user: it is shown, and the caller (a log-on, an evaluation)
        // goes on.
        if (g.dialoge) g.dialoge->showWaitWindow(QStringLiteral("PV-Programmfehler ENTER"));
        // Leaves before the file is created or an open table of that alias is closed.
        return;
    }
    const QString programm = QStringLiteral("crea_excl");
    if (!QFile::exists(datei)) {
        if (Status s = tables::Database::createFreeTable(pfad(datei), def); !s) {
            (void)fehlermelden(g, programm, QStringLiteral("CREATE TABLE ") + datei, s);
            return;
        }
    }
    const std::string a = alias.toStdString();
    // The alias must be free before the file can be opened under it again. A failing close is
    // passed over, and the opening below reports its own failure.
    if (ws.isOpen(a)) proceedDespite(ws.close(a), "the table is made afresh below");
    tables::UseOptions o;
    o.alias = a;
    o.noSelect = true;
    if (auto r = ws.useFile(pfad(datei), o); !r)
        (void)fehlermelden(g, programm, QStringLiteral("USE ") + datei, r.status());
}

void usel_excl(globale& g, tables::Workspace& ws, const QString& alias) {
    if (!g.nutzer) return;
    const QString datei = userdatei(*g.nutzer, alias);
    if (datei.isEmpty()) return;
    // Set before the test for an open table, so that resdn follows the current user even when the
    // alias is already open and nothing else happens.
    if (alias == QLatin1String("resultate")) g.resdn = datei;
    const std::string a = alias.toStdString();
    if (ws.isOpen(a)) return;
    tables::UseOptions o;
    o.alias = a;
    o.noSelect = true;
    if (auto r = ws.useFile(pfad(datei), o); !r)
        (void)fehlermelden(g, QStringLiteral("usel_excl"), QStringLiteral("USE ") + datei, r.status());
}

void res_init(globale& g, tables::Workspace& ws) {
    auswahlzurueck zurueck(ws);
    // Rows left in a log that was closed are emptied too: the log starts empty either way.
    (void)geoeffnetGeleert(g, ws, QStringLiteral("pv_res"), QStringLiteral("res_init"));
}

void resultate_anlegen(globale& g, tables::Workspace& ws) {
    auswahlzurueck zurueck(ws);
    tables::Cursor* c =
        geoeffnetGeleert(g, ws, QStringLiteral("resultate"), QStringLiteral("resultate_anlegen"));
    if (!c) return;
    // The order is set on every call, because the table may have just been opened by crea_excl,
    // which sets none.
    if (Status s = c->setOrder("pvzahl"); !s)
        (void)fehlermelden(g, QStringLiteral("resultate_anlegen"), QStringLiteral("SET ORDER TO pvzahl"), s);
}

void pv_res_insert(globale& g, const QString& mark, int znr, const QString& name, const QString& resultat,
                   const QString& kommentar) {
    // Without a user there is no file name, so the row is dropped silently. The mark written comes
    // from the parameter, not from the user object.
    if (!g.nutzer) return;
    const QString& datei = g.nutzer->pv_resdn;
    const Werte werte = {{"nutzer", wert(rechenmarke(mark))},
                         {"zeit", wert(jetzt(g))},
                         {"znr", tables::Value(znr)},
                         {"anw", wert(name)},
                         {"pv_r", wert(resultat)},
                         {"kommentar", wert(kommentar)}};
    if (Status s = zeileAnfuegen(datei, werte, false); !s)
        (void)fehlermelden(g, QStringLiteral("pv_res_insert"), QStringLiteral("INSERT INTO ") + datei, s);
}

void pvsave(globale& g, const QString& text, const QString& inhalt, int ss, int sl) {
    if (!g.nutzer) return;
    // Passing false keeps the earlier snapshots. An edit made outside a run is not stored, and the
    // line below still clears its flag.
    if (g.nutzer->runmodus && g.nutzer->editsave) schnappschuss(g, text, inhalt, ss, sl, false);
    g.nutzer->editsave = false;
}

void pvsaveinit(globale& g, const QString& text, const QString& inhalt, int ss, int sl) {
    if (!g.nutzer) return;
    schnappschuss(g, text, inhalt, ss, sl, true);
    g.nutzer->editsave = false;
}

// Tests the variant type by type; a value of type monostate matches none of them and leaves the
// text alone.
QString pvdebugtext(const pvwert& text, const pvwert& wert) {
    const QString* t = std::get_if<QString>(&text);
    if (!t) return QStringLiteral("DEBUG-Aufruffehler in PV ENTER");
    if (const auto* q = std::get_if<QString>(&wert)) return *t + QLatin1Char('<') + *q + QLatin1Char('>');
    if (const auto* b = std::get_if<bool>(&wert))
        return *t + (*b ? QStringLiteral("<.t.>") : QStringLiteral("<.f.>"));
    if (const auto* x = std::get_if<double>(&wert)) {
        // Fewer decimals where the whole part needs the room, the exponent form where even that is too
        // little: the trace never shows a wrong number.
        char p[64];
        // Starts with 14 decimals and gives up one at a time until the number fits into 20
        // characters. 12345 needs 5 + 1 + 14 = 20 and keeps all of them, 123456 would need 21 and
        // gets 13. snprintf cuts a huge number to the buffer, but what remains is still longer
        // than 20, so the test holds.
        for (int dezimalen = 14; dezimalen >= 0; --dezimalen) {
            std::snprintf(p, sizeof p, "%20.*f", dezimalen, *x);
            if (std::strlen(p) <= 20) return *t + QString::fromLatin1(p);
        }
        // Reached from 21 digits on, for instance by 1e20, which has no room even without
        // decimals.
        std::snprintf(p, sizeof p, "%20.13e", *x);
        return *t + QString::fromLatin1(p);
    }
    return *t;
}

void pvdebug(globale& g, const pvwert& text, const pvwert& wert) {
    // A call with a wrong first argument passes the debugtime test and even the test for a user,
    // so that the mistake in a sheet shows up in the trace; the mark is then empty if nobody is
    // logged in.
    const bool aufruffehler = !std::holds_alternative<QString>(text);
    if (!aufruffehler && (!g.nutzer || g.nutzer->debugtime <= 0)) return;
    // Without a data folder there is no trace to write to.
    if (!g.datenbank) return;
    // Unbuffered, so the row needs no commit below.
    tables::Workspace ws(tables::Settings::unbuffered(), "pv_debug");
    auto c = spurtabelle(g, ws);
    const QTime uhrzeit = jetzt(g).time();
    char zeit[32];
    // Seconds since midnight with four decimals: 12:00:00.250 becomes "43200.2500", which fills
    // the ten characters. Earlier times are padded on the left and so sort correctly as text.
    std::snprintf(zeit, sizeof zeit, "%10.4f", uhrzeit.msecsSinceStartOfDay() / 1000.0);
    Status s = c ? (*c)->appendBlank() : c.status();
    // The parameter wert hides the function of the same name, hence the full qualification.
    if (s)
        s = (*c)->replace(
            {{"nutzer", ::kalvera::wert(rechenmarke(g.nutzer ? g.nutzer->kennzeichen : QString()))},
             {"zeit", tables::Value(zeit)},
             {"t", ::kalvera::wert(pvdebugtext(text, wert))}});
    if (!s) (void)fehlermelden(g, QStringLiteral("pvdebug"), QStringLiteral("INSERT INTO pv_debug"), s);
}

void pv_debug_init(globale& g) {
    if (!g.nutzer || !g.datenbank) return;
    tables::Workspace ws(tables::Settings::unbuffered(), "pv_debug");
    auto c = spurtabelle(g, ws);
    Status s = c.status();
    // Compares with the shortened mark, since that is what pvdebug wrote: a user "ABCDEFG" is
    // found as "ABCDE". Users whose marks agree in these five characters share their trace rows.
    if (c)
        if (auto r = (*c)->deleteWhere("ALLTRIM(nutzer) == ?1",
                                       {::kalvera::wert(rechenmarke(g.nutzer->kennzeichen))});
            !r)
            s = r.status();
    if (!s) (void)fehlermelden(g, QStringLiteral("pv_debug_init"), QStringLiteral("DELETE FROM pv_debug"), s);
}

}  // namespace kalvera
