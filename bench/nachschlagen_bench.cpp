// The look-ups of the contacts window at a practice's size: 100,000 contacts in the history and in the
// contact table, an ICD catalogue of 16,000 codes and 1,000 doctors. Each case is what one keystroke or one
// search asks of the engine (filter, count, first row), against the same question as one hand-written SQL
// statement pair on the same tables. Prints "<case>: <ms> ms" and "<case>: <ratio>x raw sqlite".

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QString>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "contacts/nachschlagen.h"
#include "daten/kontakttabellen.h"
#include "daten/nachschlagetabellen.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/sqlfunctions.h"
#include "platform/tables/workspace.h"
#include "ratioreporter.h"

using namespace kalvera;

namespace {

constexpr int kKontakte = 100000;
constexpr int kIcd = 16000;
constexpr int kAerzte = 1000;

// The cases search for words that arise from these parts: "Mei" and "er" give "Meier" in about 1
// of 400 surnames, roughly 250 of 100,000. Changing the list changes how many rows the searches
// find. The calls of wort pass the list's length, 20 here and 15 for woerter, by hand.
const char* silben[] = {"Mei", "er",   "Sch", "ulz", "Ber", "ger", "Kra", "use", "Hof", "mann",
                        "Lin", "dner", "Wag", "ner", "Zan", "der", "Öz",  "kan", "Mül", "ler"};
const char* woerter[] = {"Akute", "Chronische", "Bronchitis", "Infektion", "nicht",
                         "näher", "bezeichnet", "Schmerz",    "Fraktur",   "Entzündung",
                         "der",   "oberen",     "Atemwege",   "Haut",      "Gelenk"};

// The test data with two ways into the same database file: db, ws and n for the engine, raw as a
// plain SQLite connection for filling the tables and for the hand-written statements.
struct Umgebung {
    std::filesystem::path ordner;
    std::shared_ptr<tables::Database> db;
    std::unique_ptr<tables::Workspace> ws;
    std::unique_ptr<nachschlagen> n;
    sqlite3* raw = nullptr;

    Umgebung() {
        ordner = std::filesystem::temp_directory_path() /
                 ("kalvera_nachschlagen_bench_" + std::to_string(getpid()));
        // Clears what an earlier process with the same id may have left, so the rows go into empty
        // tables.
        std::filesystem::remove_all(ordner);
        std::filesystem::create_directories(ordner / "daten");
        db = *tables::Database::openProgramFolder(ordner);
        // The tables must exist before the raw connection prepares its inserts into them.
        for (const auto& def :
             {daten::kontakte(), daten::kontakte1(), daten::plz_orte(), daten::icd(), daten::aerzte(),
              daten::strassen(), daten::kassen(), daten::orte(), daten::gebuehren()})
            (void)db->ensureTable(def);
        // the rows go in with raw transactions: the engine's appends are not what is measured
        sqlite3_open(db->file().c_str(), &raw);
        // SQLite keeps functions and collations per connection, so this second one needs its own
        // registration before kv_upper or GENERAL can be used on it.
        tables::registerSqlFunctions(raw);
        // The fixed seed gives the same program the same rows in every run, so that timings can be
        // compared. One more draw anywhere changes all rows after it.
        std::mt19937 rng(7);
        // n must not exceed the length of the list, since the index is the random number modulo n.
        auto wort = [&](const char* const* liste, int n) { return std::string(liste[rng() % n]); };
        // One transaction around all 217,000 inserts. Without it SQLite would commit each row by
        // itself, which takes far longer.
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        // Both tables get rows of the same pattern but not the same rows, as the random numbers
        // run on from one table to the next.
        for (const char* t : {"kontakte", "kontakte1"}) {
            sqlite3_stmt* ins = nullptr;
            sqlite3_prepare_v2(
                raw,
                (std::string("INSERT INTO ") + t +
                 " (lfdnr, namen, vornamen, strasse, plz, ort, diagnose) VALUES (?, ?, ?, ?, ?, ?, ?)")
                    .c_str(),
                -1, &ins, nullptr);
            for (int i = 0; i < kKontakte; ++i) {
                const std::string namen = wort(silben, 20) + wort(silben, 20) + std::to_string(rng() % 100);
                const std::string vornamen = wort(silben, 20) + wort(silben, 20);
                const std::string strasse = wort(silben, 20) + "straße";
                const std::string ort = wort(silben, 20) + "stadt";
                const std::string diagnose =
                    wort(woerter, 15) + " " + wort(woerter, 15) + " " + wort(woerter, 15);
                sqlite3_bind_int(ins, 1, i + 1);
                // SQLITE_TRANSIENT makes SQLite copy the text at once. The binding outlives this
                // pass of the loop, the local string does not.
                sqlite3_bind_text(ins, 2, namen.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(ins, 3, vornamen.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(ins, 4, strasse.c_str(), -1, SQLITE_TRANSIENT);
                // Gives 10000 to 99998, so every number has five digits.
                sqlite3_bind_int(ins, 5, 10000 + static_cast<int>(rng() % 89999));
                sqlite3_bind_text(ins, 6, ort.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(ins, 7, diagnose.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(ins);
                // A statement must be reset before it can run again. The old bindings stay, but
                // each pass sets all seven anew.
                sqlite3_reset(ins);
            }
            sqlite3_finalize(ins);
        }
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO icd (icdnr, icdkey, icdtext) VALUES (?, ?, ?)", -1, &ins,
                           nullptr);
        for (int i = 0; i < kIcd; ++i) {
            char key[16];
            // Keys run from "A00.0" to "Z99.9", which are 26,000 possible ones. Drawn at random,
            // some of the 16,000 codes share a key, so icdnr is what tells the rows apart.
            std::snprintf(key, sizeof key, "%c%02d.%d", 'A' + static_cast<int>(rng() % 26),
                          static_cast<int>(rng() % 100), static_cast<int>(rng() % 10));
            std::string text;
            // With six of 15 words, "Akute" and "Bronchitis" meet in about one text in ten, so the
            // search for two terms finds some 1,600 rows.
            for (int w = 0; w < 6; ++w) text += wort(woerter, 15) + " ";
            sqlite3_bind_int(ins, 1, i + 1);
            sqlite3_bind_text(ins, 2, key, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 3, text.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_prepare_v2(raw, "INSERT INTO aerzte (namen) VALUES (?)", -1, &ins, nullptr);
        for (int i = 0; i < kAerzte; ++i) {
            const std::string namen =
                "Dr. med. " + wort(silben, 20) + wort(silben, 20) + " " + wort(silben, 20);
            sqlite3_bind_text(ins, 1, namen.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        // Other connections see the rows only after this commit, so it must come before the engine
        // opens its lists below.
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);

        ws = std::make_unique<tables::Workspace>(tables::Settings::form());
        tables::UseOptions o;
        // The same options are used again with a new order for each table. kontakte1 runs by
        // namen, which is also the order in the raw statement of the patient case.
        o.order = "namen";
        (void)ws->use(db, "kontakte1", o);
        o.order = "plz";
        (void)ws->use(db, "plz_orte", o);
        o.order = "lfdnr";
        (void)ws->use(db, "kontakte", o);
        n = std::make_unique<nachschlagen>(*ws, ordner / "temp");
        // A failure is only printed here, and the constructor still finishes.
        if (Status s = n->oeffnen(db); !s) std::fprintf(stderr, "%s\n", s.message.c_str());
    }
    // n works on the workspace and the workspace on the database, so they go in that order, and
    // the folder last. Left to the members' own destructors, the files would be deleted while
    // still in use, as those run after this body.
    ~Umgebung() {
        sqlite3_close(raw);
        n.reset();
        ws.reset();
        db.reset();
        std::filesystem::remove_all(ordner);
    }
};

// main calls this once before the benchmarks, so that filling the tables falls into no measured
// time.
Umgebung& umgebung() {
    static Umgebung u;
    return u;
}

// The hand-written statement pair: how many rows, and the first of them in the list's order.
void rawsuche(benchmark::State& state, const std::string& bedingung, const std::string& tabelle,
              const std::string& ordnung, const std::vector<std::string>& werte) {
    // Both statements are prepared before the loop, so the raw time holds no SQL parsing. Table,
    // condition and order are joined into the text because SQLite binds only values.
    sqlite3* db = umgebung().raw;
    sqlite3_stmt* zahl = nullptr;
    sqlite3_stmt* erste = nullptr;
    sqlite3_prepare_v2(db,
                       ("SELECT count(*) FROM " + tabelle + " WHERE _deleted = 0 AND " + bedingung).c_str(),
                       -1, &zahl, nullptr);
    sqlite3_prepare_v2(db,
                       ("SELECT * FROM " + tabelle + " WHERE _deleted = 0 AND " + bedingung + " ORDER BY " +
                        ordnung + " LIMIT 1")
                           .c_str(),
                       -1, &erste, nullptr);
    for (auto _ : state) {
        // The count runs first, then the first row. Of either, column 0 is read, which is enough
        // to make SQLite deliver the row.
        for (sqlite3_stmt* st : {zahl, erste}) {
            // Parameters count from 1, so werte[0] goes to ?1. A number used twice in the
            // condition takes its one value in both places.
            for (size_t i = 0; i < werte.size(); ++i)
                sqlite3_bind_text(st, static_cast<int>(i + 1), werte[i].c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
            // Ends the read and makes the statement ready for the next pass.
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(zahl);
    sqlite3_finalize(erste);
}

// The expression both terms are looked for in: text and key joined by a blank, in capitals. The
// generated texts stay well below 240 characters, so nothing is cut off here.
const std::string icdtext = "kv_upper(substr(icdtext, 1, 240) || ' ' || icdkey)";

void icd_two_terms_engine(benchmark::State& state) {
    nachschlagen& n = *umgebung().n;
    for (auto _ : state)
        benchmark::DoNotOptimize(n.icdsuche(QStringLiteral("akute"), QStringLiteral("bronch"), false, true));
}
void icd_two_terms_raw(benchmark::State& state) {
    // The terms are given in capitals because instr compares exactly and the left side has gone
    // through kv_upper. Both must occur, in either order.
    rawsuche(state, "instr(" + icdtext + ", ?1) > 0 AND instr(" + icdtext + ", ?2) > 0", "icd",
             "icdkey COLLATE GENERAL", {"AKUTE", "BRONCH"});
}

void contact_search_engine(benchmark::State& state) {
    nachschlagen& n = *umgebung().n;
    for (auto _ : state) benchmark::DoNotOptimize(n.kontaktsuche(QStringLiteral("meier"), true));
}
// By hand on the same trigram indexes of the kept keys that the contacts' search tags keep.
void contact_search_raw(benchmark::State& state) {
    // The inner quotes make MEIER one phrase, which a trigram index finds anywhere inside a word.
    // A row found by both indexes counts once, since the two are joined by OR over _recno.
    rawsuche(
        state,
        "(_recno IN (SELECT rowid FROM \"_kvt_kontakte$suche_gross\" WHERE \"_kvt_kontakte$suche_gross\" "
        "MATCH ?1) OR _recno IN (SELECT rowid FROM \"_kvt_kontakte$diagnose_gross\" WHERE "
        "\"_kvt_kontakte$diagnose_gross\" MATCH ?1))",
        "kontakte", "_recno", {"\"MEIER\""});
}

void patient_keystroke_engine(benchmark::State& state) {
    nachschlagen& n = *umgebung().n;
    // Fetched once before the loop. In each pass the count is read after the positioning, so it
    // belongs to the list as that call left it.
    tables::Cursor& h = n.katalog("kontakte1");
    for (auto _ : state) {
        benchmark::DoNotOptimize(n.patientpositionieren(QStringLiteral("Krau")));
        benchmark::DoNotOptimize(h.count());  // the list's row count
    }
}
void patient_keystroke_raw(benchmark::State& state) {
    // Takes all rows from "Krau" to the end of the list, not just the names beginning with it. The
    // count therefore covers more rows the earlier the typed text stands in the alphabet.
    rawsuche(state, "namen >= ?1 COLLATE GENERAL", "kontakte1", "namen COLLATE GENERAL", {"Krau"});
}

void doctor_keystroke_engine(benchmark::State& state) {
    nachschlagen& n = *umgebung().n;
    for (auto _ : state) benchmark::DoNotOptimize(n.filtern("aerzte", arztbedingung(QStringLiteral("berg"))));
}
void doctor_keystroke_raw(benchmark::State& state) {
    // "BERG" comes from the syllables "Ber" and "ger", so about 1 in 400 of the names matches, two
    // or three of the 1,000 doctors.
    rawsuche(state, "instr(kv_upper(namen), ?1) > 0", "aerzte", "_recno", {"BERG"});
}

// main prints the engine's time as ms and so counts on this unit. It also looks the cases up by
// their bare names; a fixed number of iterations, for example, would add to the name and the
// lookup would miss it.
BENCHMARK(icd_two_terms_engine)->Unit(benchmark::kMillisecond);
BENCHMARK(icd_two_terms_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(contact_search_engine)->Unit(benchmark::kMillisecond);
BENCHMARK(contact_search_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(patient_keystroke_engine)->Unit(benchmark::kMillisecond);
BENCHMARK(patient_keystroke_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(doctor_keystroke_engine)->Unit(benchmark::kMillisecond);
BENCHMARK(doctor_keystroke_raw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    umgebung();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"icd_two_terms", "contact_search", "patient_keystroke", "doctor_keystroke"}) {
        auto e = reporter.times.find(std::string(name) + "_engine");
        auto r = reporter.times.find(std::string(name) + "_raw");
        // Leaves out a case if a filter dropped one of its sides or the raw time is 0, which could
        // not be divided by.
        if (e == reporter.times.end() || r == reporter.times.end() || r->second <= 0) continue;
        std::printf("%s: %.2f ms\n", name, e->second);
        // With 6 ms for the engine and 4 ms for the statement pair this prints 1.50x.
        std::printf("%s: %.2fx raw sqlite\n", name, e->second / r->second);
    }
    benchmark::Shutdown();
    return 0;
}
