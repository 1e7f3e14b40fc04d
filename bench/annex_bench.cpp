// The invoice annex of 5,000 contacts with 5 positions each, built by `drucklfdnr` through the table
// engine, against its floor: one SQL query over the same rows that feeds the same recalculation and
// formatting. Prints "annex 5000: <ratio>x sql+format" and the annex's absolute time.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "billing/rechnungsanlage.h"
#include "contacts/arbeitspositionen.h"
#include "daten/kontakttabellen.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/text/richtextbox.h"
#include "platform/uicore/fakedialogs.h"

using namespace kalvera;

namespace {

// One number drives the rows written, the range both benchmarks ask for and the block count they
// check, so these stay in step. The labels printed at the end spell out 5000 and have to be
// changed by hand.
constexpr int kKontakte = 5000;
// With 5,000 contacts this gives 25,000 position rows, and as many result rows in the joined
// query.
constexpr int kPositionen = 5;

// Keeps the text as page 4 would, without a document: the floor and the engine share it.
class textausgabe : public anlagenausgabe {
  public:
    QString text;
    // The flag is ignored, since plain text has no place for it. Two blanks and a line feed end
    // each line.
    void zeile(const QString& t, bool) override {
        text += t;
        text += QStringLiteral("  \n");
    }
    // Successive pieces run together on one line until one arrives with zeilenende set. The other
    // two flags are ignored.
    void stueck(const QString& t, bool, bool, bool zeilenende) override {
        text += t;
        if (zeilenende) text += QLatin1Char('\n');
    }
};

// A failure is only printed and the setup goes on. Missing contacts show up later, when a
// benchmark compares its block count.
void pruefe(const Status& s) {
    if (!s) std::fprintf(stderr, "%d %s\n", s.number, s.message.c_str());
}

// Holds the same rows behind two doors: the workspace for the table engine and a plain SQLite
// connection for the floor.
struct Fixture {
    std::filesystem::path folder;
    std::shared_ptr<tables::Database> db;
    std::unique_ptr<tables::Workspace> ws;
    sqlite3* raw = nullptr;
    abrechnungseinstellungen einstellungen;

    Fixture() {
        // The process id keeps runs that overlap apart, and the removal below clears what an
        // earlier process with the same id may have left.
        folder = std::filesystem::temp_directory_path() / ("kalvera_annex_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "daten");
        db = *tables::Database::openProgramFolder(folder);
        for (const auto& def : {daten::kontakte(), daten::lfdposit(), daten::parameter()})
            pruefe(db->createTable(def));
        {
            // One buffered workspace: the rows go in with one commit per table.
            tables::Workspace w(tables::Settings::form());
            tables::Cursor* p = *w.use(db, "parameter");
            pruefe(p->appendBlank());
            pruefe(p->replace({{"wg2tag", tables::Value(3.58)},
                               {"wg2nacht", tables::Value(7.16)},
                               {"wg25tag", tables::Value(6.65)},
                               {"wg25nacht", tables::Value(10.23)},
                               {"wg510tag", tables::Value(10.23)},
                               {"wg510nacht", tables::Value(15.34)},
                               {"wg1025tag", tables::Value(15.34)},
                               {"wg1025nach", tables::Value(25.56)},
                               {"wg26", tables::Value(0.26)},
                               {"abw_bis8", tables::Value(51.13)},
                               {"ivad2", tables::Value("Klinikum")}}));
            pruefe(p->commit());
            tables::Cursor* k = *w.use(db, "kontakte");
            tables::Cursor* l = *w.use(db, "lfdposit");
            // The fixed seed gives the same rows on every run, so times stay comparable. Each
            // contact draws twice, first the hour and then the distance; another draw in between
            // would shift all later values.
            std::mt19937 rng(7);
            for (int i = 1; i <= kKontakte; ++i) {
                // Contacts 3, 6, 9 and so on are "G", which makes 1,666 of them against 3,334 "E".
                // The positions below follow the same flag.
                const bool goae = i % 3 == 0;
                pruefe(k->appendBlank());
                // Days stop at 28, so each generated date exists in whichever month it meets.
                // Contact 30, for example, is "G" with "integr. Versorgung", no telephone, minute
                // 30, one patient, and the birth date 3 July 1980. Multiples of 15 are also
                // multiples of 3, so "integr. Versorgung" occurs only on "G" contacts.
                pruefe(
                    k->replace({{"lfdnr", tables::Value(i)},
                                {"zeitpunkt", wert(QDateTime(QDate(2025, 1 + i % 12, 1 + i % 28),
                                                             QTime(static_cast<int>(rng() % 24), i % 60)))},
                                {"abart", tables::Value(goae ? "G" : "E")},
                                {"kasse", tables::Value(i % 15 == 0 ? "integr. Versorgung" : "AOK")},
                                {"kkasse", tables::Value("AOK BW")},
                                {"versnr", tables::Value("A123456789")},
                                {"telefon", tables::Value(i % 2 ? "0761 1234" : "")},
                                {"namen", wert(QStringLiteral("Müller%1").arg(i))},
                                {"vornamen", tables::Value("Erika")},
                                {"gebdat", wert(QDate(1950 + i % 50, 1 + i % 12, 1 + i % 28))},
                                {"plz", tables::Value(79100)},
                                {"ort", tables::Value("Freiburg")},
                                {"strasse", wert(QStringLiteral("Hauptstraße"))},
                                {"hausnr", tables::Value("12")},
                                {"km_haus", tables::Value(static_cast<double>(rng() % 400) / 10.0)},
                                {"patienten", tables::Value(1 + static_cast<int>(i % 3))},
                                {"weit_arzt", tables::Value("Dr. Weber")},
                                {"jahr", tables::Value(25)},
                                {"diagnose", tables::Value::memo("Akute Bronchitis\r\nFieber 39,2 mit "
                                                                 "Schüttelfrost seit dem Vorabend, "
                                                                 "keine Atemnot")}}));
                // Inside this loop p is the position number and hides the parameter cursor of the
                // same name.
                for (int p = 1; p <= kPositionen; ++p) {
                    pruefe(l->appendBlank());
                    // The five positions of a contact differ only in pos. Their amounts add up to
                    // 23.30 for "G" and 59.70 for "E".
                    pruefe(l->replace(
                        {{"lfdnr", tables::Value(i)},
                         {"pos", tables::Value(p)},
                         {"ckey", tables::Value(goae ? "5" : "01210")},
                         {"postext",
                          tables::Value(goae ? "Symptombezogene Untersuchung mit Dokumentation"
                                             : "01210 - Notfallpauschale im organisierten Dienst")},
                         {"anz", tables::Value(1)},
                         {"pkt", tables::Value(120)},
                         {"betrag", tables::Value(goae ? 4.66 : 11.94)},
                         {"faktor", tables::Value(goae ? 2.3 : 0.0)}}));
                }
            }
            // Both cursors are committed in one call after the loop, not once per contact, which
            // keeps the writing of 30,000 rows short.
            pruefe(tables::Cursor::commitTogether({k, l}));
        }
        // This workspace outlives the constructor and serves both engine benchmarks. The one that
        // wrote the rows is already gone with its block.
        ws = std::make_unique<tables::Workspace>(tables::Settings::form(), "bench");
        tables::UseOptions o;
        o.order = "lfdnr";
        pruefe(ws->use(db, "kontakte", o).status());
        pruefe(ws->use(db, "lfdposit").status());
        pruefe(ws->use(db, "parameter").status());
        // drucklfdnr is handed the workspace but no database, so the tables and the working
        // positions are opened here once, outside the measured time.
        pruefe(arbeitspositionenoeffnen(*ws, folder / "temp").status());
        // Read after the parameter table is open. The floor receives these settings ready-made, so
        // reading them is not part of its time.
        einstellungen = *einstellungenlesen(*ws);
        // Opened after the commits, so that the floor's own connection finds the finished rows.
        sqlite3_open(db->file().c_str(), &raw);
    }
    // The order matters: both users of the database go first, then the database, and the folder
    // only when its files are closed.
    ~Fixture() {
        sqlite3_close(raw);
        ws.reset();
        db.reset();
        std::filesystem::remove_all(folder);
    }
};

// Built on the first call and kept until the program exits, when the folder is removed.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Reads a column as text without its trailing blanks, so padded fields compare and print like
// trimmed ones. A NULL column has zero bytes and gives an empty string.
QString spaltentext(sqlite3_stmt* st, int i) {
    QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                  sqlite3_column_bytes(st, i));
    // Counting from the end leaves inner blanks alone: "Dr. Weber  " becomes "Dr. Weber", and a
    // field of blanks only becomes empty.
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == QLatin1Char(' ')) --n;
    t.truncate(n);
    return t;
}

QDateTime zeitpunkt(const QString& key) {
    const auto t = text::DateTime::fromKey(key.toStdString());
    return QDateTime(QDate(t.date.year, t.date.month, t.date.day), QTime(t.hour(), t.minute(), t.second()));
}

void annex_engine(benchmark::State& state) {
    Fixture& f = fixture();
    ui::FakeDialogs dialoge;
    for (auto _ : state) {
        textausgabe aus;
        // A failed result is tested first, because its block count may not be read. The count
        // guards against timing an annex that lost contacts.
        auto s = drucklfdnr(*f.ws, dialoge, aus, {1, kKontakte, false, false});
        if (!s || s->bloecke != kKontakte) state.SkipWithError("annex incomplete");
        benchmark::DoNotOptimize(aus.text);
        dialoge.clear();
    }
}

// The floor: one query over the contacts and their positions, the same recalculation and lines.
void annex_sql(benchmark::State& state) {
    Fixture& f = fixture();
    ui::FakeDialogs dialoge;
    // The deleted test for positions sits in the join condition; in the WHERE clause it would drop
    // contacts without positions. The sort keeps the rows of a contact together, which the
    // grouping below relies on. Columns are read by number, 0 to 21 for the contact and 22 to 30
    // for the position, so the list and the reads must change together.
    const char* sql =
        "SELECT k.lfdnr, k.zeitpunkt, k.abart, k.kasse, k.kkasse, k.versnr, k.telefon, k.namen, k.vornamen, "
        "k.gebdat, k.plz, k.ort, k.strasse, k.hausnr, k.km_haus, k.patienten, k.weit_arzt, k.vert_arzt, "
        "k.nf_gebuehr, k.nf_grund, k.jahr, k.diagnose, p.pos, p.ckey, p.postext, p.anz, p.pkt, p.betrag, "
        "p.faktor, p.auslagen, p.abzugproz FROM kontakte k LEFT JOIN lfdposit p ON p.lfdnr = k.lfdnr AND "
        "p._deleted = 0 WHERE k._deleted = 0 AND k.lfdnr BETWEEN ?1 AND ?2 ORDER BY k.lfdnr, p.pos, p._recno";
    sqlite3_stmt* st = nullptr;
    // Prepared once outside the loop, so parsing the query is not timed. On failure st stays null
    // and there is nothing to finalize.
    if (sqlite3_prepare_v2(f.raw, sql, -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(f.raw));
        return;
    }
    for (auto _ : state) {
        std::vector<anlagenfall> faelle;
        sqlite3_bind_int(st, 1, 1);
        sqlite3_bind_int(st, 2, kKontakte);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const long long lfdnr = sqlite3_column_int64(st, 0);
            // A new number starts a new case. With five positions the first row creates the case
            // and the other four only add to it.
            if (faelle.empty() || faelle.back().kontakt.lfdnr != lfdnr) {
                anlagenkontakt k;
                k.lfdnr = lfdnr;
                k.zeitpunkt = zeitpunkt(spaltentext(st, 1));
                k.abart = spaltentext(st, 2);
                k.kasse = spaltentext(st, 3);
                k.kkasse = spaltentext(st, 4);
                k.versnr = spaltentext(st, 5);
                k.telefon = spaltentext(st, 6);
                k.namen = spaltentext(st, 7);
                k.vornamen = spaltentext(st, 8);
                const auto g = text::Date::fromKey(spaltentext(st, 9).toStdString());
                k.gebdat = QDate(g.year, g.month, g.day);
                k.plz = sqlite3_column_int64(st, 10);
                k.ort = spaltentext(st, 11);
                k.strasse = spaltentext(st, 12);
                k.hausnr = spaltentext(st, 13);
                k.km_haus = sqlite3_column_double(st, 14);
                k.patienten = sqlite3_column_int(st, 15);
                k.weit_arzt = spaltentext(st, 16);
                k.vert_arzt = spaltentext(st, 17);
                k.nf_gebuehr = sqlite3_column_double(st, 18);
                k.nf_grund = spaltentext(st, 19);
                k.jahr = sqlite3_column_int(st, 20);
                k.diagnose = spaltentext(st, 21);
                faelle.push_back({std::move(k), {}});
            }
            // No position matched this contact: the case stays, with an empty list of positions.
            if (sqlite3_column_type(st, 22) == SQLITE_NULL) continue;
            positionszeile z;
            z.lfdnr = lfdnr;
            z.pos = sqlite3_column_int(st, 22);
            z.ckey = spaltentext(st, 23);
            z.postext = spaltentext(st, 24);
            z.anz = sqlite3_column_int(st, 25);
            z.pkt = sqlite3_column_double(st, 26);
            z.betrag = sqlite3_column_double(st, 27);
            z.faktor = sqlite3_column_double(st, 28);
            z.auslagen = sqlite3_column_double(st, 29);
            z.abzugproz = sqlite3_column_double(st, 30);
            faelle.back().zeilen.push_back(std::move(z));
        }
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next iteration depends on this.
        sqlite3_reset(st);
        textausgabe aus;
        const anlagensummen s = anlageschreiben(aus, dialoge, faelle, f.einstellungen, false);
        if (s.bloecke != kKontakte) state.SkipWithError("floor incomplete");
        benchmark::DoNotOptimize(aus.text);
        dialoge.clear();
    }
    // Must come before the fixture closes the connection, since sqlite3_close refuses while a
    // statement is still open.
    sqlite3_finalize(st);
}

// The whole road of page 4: the engine's annex written into the rich-text document.
void annex_document(benchmark::State& state) {
    Fixture& f = fixture();
    ui::FakeDialogs dialoge;
    for (auto _ : state) {
        // Declared before the writer that works on it, so it is destroyed after it. Each iteration
        // starts with an empty document.
        text::RichTextBox box;
        rtfprotausgabe aus(box, rtfprotausgabe::art::anlage);
        auto s = drucklfdnr(*f.ws, dialoge, aus, {1, kKontakte, false, false});
        if (!s || s->bloecke != kKontakte) state.SkipWithError("annex incomplete");
        dialoge.clear();
    }
}

// The median of several runs: one run takes a good part of a second and the machine is shared.
BENCHMARK(annex_engine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// The repetition count becomes part of the reported name, "annex_sql/repeats:5_median". Changing
// it here without changing the lookup in main makes the ratio line disappear.
BENCHMARK(annex_sql)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(annex_document)->Unit(benchmark::kMillisecond)->Iterations(1);

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> times;  // ms per iteration
    void ReportRuns(const std::vector<Run>& runs) override {
        // Names of aggregates carry their suffix, so the median gets an entry of its own. The
        // value is in the unit the benchmark was registered with.
        for (const auto& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // the document's fonts; no display is needed
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Called here so that filling the tables does not fall into the first benchmark's time.
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto e = reporter.times.find("annex_engine/repeats:5_median");
    const auto r = reporter.times.find("annex_sql/repeats:5_median");
    const auto d = reporter.times.find("annex_document/iterations:1");
    // A benchmark left out by a filter has no entry, and the lines are then not printed. Medians
    // of 600 ms and 400 ms would print 1.50x and 0.600 s.
    if (e != reporter.times.end() && r != reporter.times.end() && r->second > 0) {
        std::printf("annex 5000: %.2fx sql+format\n", e->second / r->second);
        std::printf("annex 5000: %.3f s (engine, text sink)\n", e->second / 1000.0);
    }
    if (d != reporter.times.end())
        std::printf("annex 5000: %.3f s (engine, rich-text document)\n", d->second / 1000.0);
    benchmark::Shutdown();
    return 0;
}
