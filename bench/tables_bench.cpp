// The table engine against raw prepared SQLite statements on the same table of 100,000 rows: skipping
// through an index tag, seeking by key and a filtered scan. Prints "<case>: <ratio>x raw sqlite".

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/sqlfunctions.h"
#include "platform/tables/workspace.h"

using namespace kalvera::tables;
#include "ratioreporter.h"

namespace {

constexpr int kRows = 100000;

// Holds the engine's database, workspace and cursor beside a raw connection to the same file, so
// both variants read the same rows. The engine cases share the one cursor, so each sets its own
// order and filter before timing.
struct Fixture {
    std::filesystem::path folder;
    std::shared_ptr<Database> db;
    std::unique_ptr<Workspace> ws;
    Cursor* cursor = nullptr;
    sqlite3* raw = nullptr;
    std::vector<std::string> names;

    Fixture() {
        folder = std::filesystem::temp_directory_path() / ("kalvera_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "daten");
        db = *Database::openProgramFolder(folder);
        kalvera::Status s = db->createTable(
            {"kontakte",
             {FieldDef::N("lfdnr", 8), FieldDef::C("namen", 30), FieldDef::N("betrag", 10, 2)},
             {{"namen", "UPPER(namen)", "", false}}});
        if (!s) std::fprintf(stderr, "%s\n", s.message.c_str());
        // The rows go in with one raw transaction: the engine's own appends are measured by the tests.
        sqlite3_open(db->file().c_str(), &raw);
        // Has to come before the raw queries are prepared: they use kv_upper and the GENERAL
        // collation, neither of which SQLite brings along.
        registerSqlFunctions(raw);
        std::mt19937 rng(42);
        const char* parts[] = {"Mü",  "Sch", "Ber", "Ko",   "Lä",  "Wag",
                               "Ner", "Hof", "Öz",  "Stra", "ßen", "Al"};
        // Without the transaction each of the 100,000 inserts would be committed on its own.
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO kontakte (lfdnr, namen, betrag) VALUES (?, ?, ?)", -1, &ins,
                           nullptr);
        for (int i = 0; i < kRows; ++i) {
            std::string n = std::string(parts[rng() % 12]) + parts[rng() % 12] + parts[rng() % 12] +
                            std::to_string(rng() % 1000);
            // names keeps the unpadded text as search values. The stored one is filled to 30 bytes
            // and never cut, since three parts of up to 4 bytes and three digits take 15 at most.
            names.push_back(n);
            n.resize(30, ' ');
            sqlite3_bind_double(ins, 1, i + 1);
            sqlite3_bind_text(ins, 2, n.c_str(), -1, SQLITE_TRANSIENT);
            // Whole cents from 0.00 to 999.99. Of these 100,000 possible values 9,999 lie above
            // 900, the bound of the filtered scans.
            sqlite3_bind_double(ins, 3, (rng() % 100000) / 100.0);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        ws = std::make_unique<Workspace>(Settings::form(), "bench");
        cursor = *ws->use(db, "kontakte");
    }
    // sqlite3_close refuses while statements are open, so the raw cases must finalize theirs. The
    // workspace is released before the database, and the folder is removed last.
    ~Fixture() {
        sqlite3_close(raw);
        ws.reset();
        db.reset();
        std::filesystem::remove_all(folder);
    }
};

// Built on the first call, which main makes before the run, and destroyed after main returns,
// which removes the folder.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// What a caller reads of a row in both variants.
struct RowCopy {
    std::int64_t recno;
    double lfdnr, betrag;
    std::string namen;
};

// The indices follow kCols: 1 is _deleted and is not read, and a key appended to the select lands
// at 5. The text is copied because SQLite's pointer is valid only until the next step or reset.
void readRaw(sqlite3_stmt* st, RowCopy& r) {
    r.recno = sqlite3_column_int64(st, 0);
    r.lfdnr = sqlite3_column_double(st, 2);
    r.namen.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)), sqlite3_column_bytes(st, 3));
    r.betrag = sqlite3_column_double(st, 4);
}

void readEngine(Cursor* c, RowCopy& r) {
    r.recno = c->recno();
    r.lfdnr = c->value("lfdnr")->asNumber();
    r.namen = c->value("namen")->asText();
    r.betrag = c->value("betrag")->asNumber();
}

const char* kCols = "_recno, _deleted, lfdnr, namen, betrag";

// Ends the case with the failure's message when the engine refuses.
bool ok(benchmark::State& state, const kalvera::Status& s) {
    if (!s) state.SkipWithError(s.message.c_str());
    return s.isOk();
}

void skip_engine(benchmark::State& state) {
    Cursor* c = fixture().cursor;
    if (!ok(state, c->setOrder("namen")) || !ok(state, c->setFilter("")) || !ok(state, c->top())) return;
    RowCopy r;
    for (auto _ : state) {
        if (!ok(state, c->skip())) break;
        // Past the last row the walk starts again at the top, so the case can run for more
        // iterations than there are rows. skip_raw wraps the same way.
        if (c->eof() && !ok(state, c->top())) break;
        readEngine(c, r);
        benchmark::DoNotOptimize(r);
    }
}

void skip_raw(benchmark::State& state) {
    sqlite3* db = fixture().raw;
    std::string key = "(kv_upper(namen)) COLLATE GENERAL";
    // Fetches the next row in the order key, _recno. The names can repeat, so the pair is
    // compared: from (X, 5) it reaches (X, 9), which a plain key > ? would jump over. The first
    // condition follows from the second and bounds the key alone.
    std::string sql = std::string("SELECT ") + kCols + ", " + key + " FROM kontakte WHERE _deleted = 0 AND " +
                      key + " >= ? AND (" + key + ", _recno) > (?, ?) ORDER BY " + key + ", _recno LIMIT 1";
    std::string topSql = std::string("SELECT ") + kCols + ", " + key +
                         " FROM kontakte WHERE _deleted = 0 ORDER BY " + key + ", _recno LIMIT 1";
    sqlite3_stmt *next = nullptr, *top = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &next, nullptr);
    sqlite3_prepare_v2(db, topSql.c_str(), -1, &top, nullptr);
    RowCopy r;
    std::string k;
    // Sets the position, which is r.recno together with the key in k, to the first row.
    auto fromTop = [&] {
        sqlite3_step(top);
        readRaw(top, r);
        k.assign(reinterpret_cast<const char*>(sqlite3_column_text(top, 5)), sqlite3_column_bytes(top, 5));
        sqlite3_reset(top);
    };
    fromTop();
    for (auto _ : state) {
        // The key is bound twice, once for the bound on the key and once for the pair with
        // r.recno, which still holds the previous row.
        sqlite3_bind_text(next, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(next, 2, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(next, 3, r.recno);
        if (sqlite3_step(next) == SQLITE_ROW) {
            readRaw(next, r);
            k.assign(reinterpret_cast<const char*>(sqlite3_column_text(next, 5)),
                     sqlite3_column_bytes(next, 5));
            sqlite3_reset(next);
        } else {
            sqlite3_reset(next);
            fromTop();
        }
        benchmark::DoNotOptimize(r);
    }
    sqlite3_finalize(next);
    sqlite3_finalize(top);
}

void seek_engine(benchmark::State& state) {
    Cursor* c = fixture().cursor;
    const auto& names = fixture().names;
    if (!ok(state, c->setOrder("namen")) || !ok(state, c->setFilter(""))) return;
    std::size_t i = 0;
    RowCopy r;
    for (auto _ : state) {
        // 7919 shares no factor with 100,000, so the stride reaches every index once before it
        // repeats; after 95028 comes 2947. seek_raw walks the same sequence.
        auto found = c->seek(Value(names[(i += 7919) % names.size()]));
        if (!found || !*found) state.SkipWithError("seek missed");
        readEngine(c, r);
        benchmark::DoNotOptimize(r);
    }
}

void seek_raw(benchmark::State& state) {
    sqlite3* db = fixture().raw;
    const auto& names = fixture().names;
    std::string key = "(kv_upper(namen)) COLLATE GENERAL";
    std::string sql = std::string("SELECT ") + kCols + ", " + key + " FROM kontakte WHERE _deleted = 0 AND " +
                      key + " >= ? ORDER BY " + key + ", _recno LIMIT 1";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    std::size_t i = 0;
    RowCopy r;
    for (auto _ : state) {
        const std::string& n = names[(i += 7919) % names.size()];
        sqlite3_bind_text(st, 1, n.data(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("seek missed");
        readRaw(st, r);
        sqlite3_reset(st);
        benchmark::DoNotOptimize(r);
    }
    sqlite3_finalize(st);
}

// One iteration is a whole pass over the matching rows, so the time is per scan and not per row.
void filtered_scan_engine(benchmark::State& state) {
    Cursor* c = fixture().cursor;
    // about a tenth of the rows
    if (!ok(state, c->setOrder("")) || !ok(state, c->setFilter("betrag > 900"))) return;
    RowCopy r;
    for (auto _ : state) {
        std::int64_t n = 0;
        kalvera::Status s = c->top();
        for (; s && !c->eof(); s = c->skip()) {
            readEngine(c, r);
            ++n;
        }
        // Breaks instead of returning, so that the filter is still taken off the shared cursor
        // below.
        if (!ok(state, s)) break;
        benchmark::DoNotOptimize(n);
    }
    (void)ok(state, c->setFilter(""));
}

void filtered_scan_raw(benchmark::State& state) {
    sqlite3* db = fixture().raw;
    std::string sql =
        std::string("SELECT ") + kCols + " FROM kontakte WHERE _deleted = 0 AND betrag > ? ORDER BY _recno";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    RowCopy r;
    for (auto _ : state) {
        std::int64_t n = 0;
        sqlite3_bind_double(st, 1, 900);
        while (sqlite3_step(st) == SQLITE_ROW) {
            readRaw(st, r);
            ++n;
        }
        // SQLite accepts a new binding only after a reset, so this lets the next iteration bind
        // 900 again.
        sqlite3_reset(st);
        benchmark::DoNotOptimize(n);
    }
    sqlite3_finalize(st);
}

// main pairs the results by these function names, the case name plus _engine or _raw, so a new or
// renamed pair also needs its entry in main's list.
BENCHMARK(skip_engine);
BENCHMARK(skip_raw);
BENCHMARK(seek_engine);
BENCHMARK(seek_raw);
// Times are reported in the unit of their case, so both halves of a pair need the same unit for
// the ratio to hold.
BENCHMARK(filtered_scan_engine)->Unit(benchmark::kMillisecond);
BENCHMARK(filtered_scan_raw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"skip", "seek", "filtered_scan"}) {
        auto e = reporter.times.find(std::string(name) + "_engine");
        auto r = reporter.times.find(std::string(name) + "_raw");
        // A case left out by a filter has no entry, and its ratio is not printed.
        if (e != reporter.times.end() && r != reporter.times.end() && r->second > 0)
            std::printf("%s: %.2fx raw sqlite\n", name, e->second / r->second);
    }
    benchmark::Shutdown();
    return 0;
}
