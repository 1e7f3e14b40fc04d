// The contact list at a practice's size against the same list with ten contacts, in one run: opening it on
// the newest contact, coming back to it after a save, and jumping to either end, each with the rows a view
// paints. Prints "<case>: <ratio>x 10" and the peak memory that each size adds.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "contacts/kontaktlistenmodell.h"
#include "daten/kontakttabellen.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/sqlfunctions.h"
#include "platform/tables/workspace.h"
#include "ratioreporter.h"

using namespace kalvera;

namespace {

constexpr int kVisibleRows = 30;  // what the list shows at once

struct Contacts {
    std::filesystem::path folder;
    std::shared_ptr<tables::Database> db;
    std::unique_ptr<tables::Workspace> ws;
    tables::Cursor* cursor = nullptr;

    explicit Contacts(int count) {
        folder = std::filesystem::temp_directory_path() /
                 ("kalvera_contacts_bench_" + std::to_string(getpid()) + "_" + std::to_string(count));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "daten");
        db = *tables::Database::openProgramFolder(folder);
        if (Status s = db->createTable(daten::kontakte()); !s)
            std::fprintf(stderr, "%s\n", s.message.c_str());
        // The rows go in with one raw statement: storing contacts is measured elsewhere.
        sqlite3* raw = nullptr;
        sqlite3_open(db->file().c_str(), &raw);
        tables::registerSqlFunctions(raw);
        std::string sql =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(count) +
            ") INSERT INTO kontakte (lfdnr, namen, vornamen, plz, ort, abart, dienstart) SELECT i, "
            "substr('MüllerSchmidtSchneiderFischerWeberMeyerWagner', 1 + i % 30, 8) || i, 'Eva', 10115 + i % "
            "900, "
            "'Berlin', 'E', 'S' FROM n";
        if (sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(raw));
        sqlite3_close(raw);
        ws = std::make_unique<tables::Workspace>(tables::Settings::form(), "bench");
        cursor = *ws->use(db, "kontakte");
        // as the contacts window stands on its list: in running-number order, on the newest contact
        (void)cursor->setOrder("lfdnr", false);
        (void)cursor->bottom();
    }
    ~Contacts() {
        ws.reset();
        db.reset();
        std::filesystem::remove_all(folder);
    }
};

Contacts& contacts(int count) {
    static std::map<int, std::unique_ptr<Contacts>> made;
    auto& c = made[count];
    if (!c) c = std::make_unique<Contacts>(count);
    return *c;
}

// What a view asks of the rows it paints from `first` on.
void paint(const kontaktlistenmodell& m, int first) {
    first = std::max(0, std::min(first, m.rowCount() - kVisibleRows));
    for (int r = first; r < std::min(m.rowCount(), first + kVisibleRows); ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            benchmark::DoNotOptimize(m.data(m.index(r, c), Qt::DisplayRole));
}

// Opening: the list counts its rows, finds the current contact and paints around it.
void open(benchmark::State& state) {
    tables::Cursor& k = *contacts(static_cast<int>(state.range(0))).cursor;
    for (auto _ : state) {
        kontaktlistenmodell m(k);
        m.neuladen();
        int row = m.zeilevon(k.recno());
        paint(m, row - kVisibleRows / 2);
        benchmark::DoNotOptimize(row);
    }
}

// Back on the list after a save: the same list loads again and shows the saved contact.
void return_after_save(benchmark::State& state) {
    tables::Cursor& k = *contacts(static_cast<int>(state.range(0))).cursor;
    kontaktlistenmodell m(k);
    m.neuladen();
    paint(m, m.zeilevon(k.recno()) - kVisibleRows / 2);
    for (auto _ : state) {
        m.neuladen();
        paint(m, m.zeilevon(k.recno()) - kVisibleRows / 2);
    }
}

// Jumping to the first and to the last contact.
void jump_to_ends(benchmark::State& state) {
    tables::Cursor& k = *contacts(static_cast<int>(state.range(0))).cursor;
    kontaktlistenmodell m(k);
    m.neuladen();
    for (auto _ : state) {
        paint(m, 0);
        paint(m, m.rowCount());
    }
}

BENCHMARK(open)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(return_after_save)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(jump_to_ends)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

long long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stoll(line.substr(std::string(key).size()));
    return -1;
}

// The peak memory that opening the list, scrolling it through and jumping to its ends adds, in KB, measured
// in a process of its own so that nothing measured before counts.
long long peakAddedKb(int count) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        Contacts c(count);
        tables::Cursor& k = *c.cursor;
        {
            std::ofstream reset("/proc/self/clear_refs");
            reset << "5";  // the peak starts again from what is resident now
        }
        long long before = statusKb("VmRSS:");
        {
            kontaktlistenmodell m(k);
            m.neuladen();
            paint(m, m.zeilevon(k.recno()));
            for (int r = 0; r < m.rowCount(); r += kVisibleRows) paint(m, r);
            paint(m, 0);
            paint(m, m.rowCount());
        }
        long long added = statusKb("VmHWM:") - before;
        (void)!::write(fds[1], &added, sizeof added);
        _exit(0);
    }
    ::close(fds[1]);
    long long added = -1;
    if (::read(fds[0], &added, sizeof added) != sizeof added) added = -1;
    ::close(fds[0]);
    waitpid(pid, nullptr, 0);
    return added;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    long long small = peakAddedKb(10), big = peakAddedKb(100000);
    contacts(10);
    contacts(100000);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [name, label] :
         std::map<std::string, std::string>{{"open", "contact list open 100k"},
                                            {"return_after_save", "contact list return after save 100k"},
                                            {"jump_to_ends", "contact list jump to ends 100k"}}) {
        auto big = reporter.times.find(name + "/100000");
        auto small = reporter.times.find(name + "/10");
        if (big != reporter.times.end() && small != reporter.times.end() && small->second > 0)
            std::printf("%s: %.2fx 10\n", label.c_str(), big->second / small->second);
    }
    std::printf("contact list peak memory: 100k %lld KB, 10 %lld KB\n", big, small);
    benchmark::Shutdown();
    return 0;
}
