// kalvera-demoordner DIR: lays out the data of a demo program folder, the tables of the data folder with the
// company record, the demo administrator and a few catalogue rows. Tables and rows that exist are kept.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "daten/anmeldetabellen.h"
#include "daten/tabellen.h"
#include "frame/context/nutzer.h"
#include "frame/logon/kennwort.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"

using namespace kalvera;
using tables::Value;

namespace {

// Passes the outcome on so that main can leave with 1 straight away. A failure is written to
// stderr behind the table's name, a success prints nothing.
bool gelungen(const Status& s, const char* tabelle) {
    if (!s) std::fprintf(stderr, "%s: %s\n", tabelle, s.message.c_str());
    return s.isOk();
}

}  // namespace

// Returns 2 for a wrong number of arguments, 1 when the database, a table or a row fails, and 0
// otherwise. A repeated run adds no second set of rows, since each block first looks at what its
// table holds.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: kalvera-demoordner PROGRAMMORDNER\n");
        return 2;
    }
    // The argument arrives in the system's local encoding; decoding it as such keeps umlauts in a
    // folder name intact.
    const QString ordner = QString::fromLocal8Bit(argv[1]);
    // mkpath also creates missing parents, so the program folder itself need not exist, and a
    // folder that is already there counts as success.
    for (const char* d : {"daten", "temp", "rechnungen"}) QDir().mkpath(QDir(ordner).filePath(d));
    auto db = tables::Database::openProgramFolder(pfad(ordner));
    if (!db) {
        std::fprintf(stderr, "%s\n", db.status().message.c_str());
        return 1;
    }
    // The seed tables adressen and kkassen are the start-up's to create.
    for (const auto& def : tabellendefinitionen())
        if (def.name != "adressen" && def.name != "kkassen")
            if (auto r = db.value()->ensureTable(def); !r) {
                // The first table that fails ends the run; those created before it stay and are
                // kept by the next run.
                std::fprintf(stderr, "%s: %s\n", def.name.c_str(), r.status().message.c_str());
                return 1;
            }

    tables::Workspace ws(tables::Settings::unbuffered());
    auto firma = ws.use(db.value(), "pvxfirma");
    // One existing row is enough to skip this block, so company data already entered is not
    // overwritten.
    if (firma && firma.value()->count().valueOr(0) == 0) {
        tables::Cursor& f = *firma.value();
        // The new record is added blank and then filled by replace; fields not named below keep
        // their blank values. If the append fails, replace is skipped and s carries that failure
        // to gelungen.
        Status s = f.appendBlank();
        if (s)
            s = f.replace({{"pv_deu", Value(true)},
                           {"genau", Value(4.0)},
                           {"dezgru", Value(0.01)},
                           {"dezgro", Value(10000000.0)},
                           {"msglen", Value(3.0)},
                           {"save_zeit", Value(30.0)},
                           {"protokoll", Value(true)},
                           {"resultapp", Value("_pv")},
                           {"linkerrand", Value(20.0)},
                           {"wwwtimeout", Value(10.0)},
                           {"wwwversuche", Value(10.0)},
                           {"waehrung", Value("EUR")},
                           {"pv_url_deu", Value("www.kalvera.example/de")},
                           {"pv_std_deu", Value("web/palvendo/programme/")},
                           {"ort", Value("Musterstadt (Demo)")}});
        if (!gelungen(s, "pvxfirma")) return 1;
    }
    auto nutzer = ws.use(db.value(), "nutzer");
    // The test is for the administrator's row, not for an empty table: a table with other users
    // still gets one. ALLTRIM lets a name stored with padding blanks match.
    if (nutzer && !nutzer.value()->locate("ALLTRIM(nutzer) == ?1", {wert(Administrator)}).valueOr(false)) {
        tables::Cursor& n = *nutzer.value();
        Status s = n.appendBlank();
        if (s)
            s = n.replace({{"nutzer", wert(Administrator)},
                           {"kwhash", wert(kennwort_hash(QStringLiteral("kalvera")))},
                           {"rechte", Value("A")},
                           {"kurz", Value("Demo-Administrator")}});
        if (!gelungen(s, "nutzer")) return 1;
    }
    auto ebm = ws.use(db.value(), "ebm");
    if (ebm && ebm.value()->count().valueOr(0) == 0) {
        // The code is kept as text, so the leading zero of "01205" survives; the first row is
        // stored with cebmkey "01205" and punkte 45.
        struct zeile {
            const char* code;
            const char* text;
            double punkte;
        };
        // Demo rows of the public fee schedule.
        for (const zeile& z :
             {zeile{"01205", "01205 - Abkl.-pauschale Sprechzeit", 45},
              zeile{"01207", "01207 - Abkl.-pauschale  nachts, an Wo.-enden u. Feiertagen", 80},
              zeile{"01210", "01210 - Notfallpauschale I", 127},
              zeile{"32030", "32030 - Orientierende Untersuchung (Demo)", 40},
              zeile{"32033", "32033 - Orientierende Untersuchung (Demo)", 40}}) {
            Status s = ebm.value()->appendBlank();
            if (s)
                s = ebm.value()->replace(
                    {{"cebmkey", Value(z.code)}, {"leistung", Value(z.text)}, {"punkte", Value(z.punkte)}});
            // A row that fails ends the program with 1, and the rows after it are not tried.
            if (!gelungen(s, "ebm")) return 1;
        }
    }
    return 0;
}
