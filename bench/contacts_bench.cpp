// The contacts window at a practice's size against the same window with ten contacts, in one run. Each size
// has a program folder of its own, laid out by the demo folder tools (the seeded tables and the demo
// catalogues), with 100,000 contacts and 500,000 stored positions against ten contacts and fifty positions.
//
// Measured on the real window, offscreen:
//   open              the program's open call of the window until its list shows the current contact;
//   return after save "ok &  speichern" of a new contact until the list shows it;
//   jump to ends      the first and the last contact keyed in on the list, each until the list shows it;
// and the list's model alone (open, return, ends) with the rows a view paints. Prints "<case>: <ratio>x 10"
// for each, and the peak memory of a process of its own per size that opens the window, saves a contact,
// pages through the whole list and jumps to its ends.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "billing/kontaktfensterabrechnung.h"
#include "contacts/kontaktlistenmodell.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/ebmkontaktseite.h"
#include "contacts/ui/kontaktlistenseite.h"
#include "contacts/ui/pv_run.h"
#include "contacts/ui/pv_run_eintrag.h"
#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/forms/formen.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/sqlfunctions.h"
#include "platform/tables/workspace.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/fakeclock.h"
#include "platform/uicore/fakedialogs.h"
#include "ratioreporter.h"

using namespace kalvera;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int kGross = 100000;
constexpr int kKlein = 10;
constexpr int kPositionenJeKontakt = 5;
constexpr int kVisibleRows = 30;  // what the list shows at once (model cases)

// --- the program folders

bool run(const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool exec(sqlite3* db, const std::string& sql) {
    char* fehler = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &fehler) == SQLITE_OK) return true;
    std::fprintf(stderr, "%s\n", fehler ? fehler : "?");
    sqlite3_free(fehler);
    return false;
}

// A program folder with `count` contacts of the spring quarter 2025 and five stored positions each, and the
// history copy of every contact. The rows go in with raw statements: storing contacts is measured elsewhere.
fs::path programmordner(int count) {
    const fs::path ordner =
        fs::temp_directory_path() /
        ("kalvera_contacts_bench_" + std::to_string(getpid()) + "_" + std::to_string(count));
    fs::remove_all(ordner);
    fs::create_directories(ordner / "daten");
    if (!run({KALVERA_DEMOKATALOGE, ordner.string(), KALVERA_KATALOGORDNER}) ||
        !run({KALVERA_DEMOORDNER, ordner.string()})) {
        std::fprintf(stderr, "the demo folder tools failed\n");
        std::exit(1);
    }
    std::string datei;
    {
        auto db = tables::Database::openProgramFolder(ordner);
        if (!db) {
            std::fprintf(stderr, "%s\n", db.status().message.c_str());
            std::exit(1);
        }
        datei = (*db)->file().string();
    }
    sqlite3* raw = nullptr;
    sqlite3_open(datei.c_str(), &raw);
    tables::registerSqlFunctions(raw);
    const std::string n = std::to_string(count);
    const std::string kontakt =
        "SELECT i, 2, 25, CASE WHEN i % 2 THEN 'm' ELSE 'w' END, 'S', i, "
        "printf('202504%02d%02d%02d00', 1 + i % 9, 8 + i % 12, i % 60), 'E', printf('%-30s', 'AOK'), "
        "printf('%-30s', substr('MüllerSchmidtSchneiderFischerWeberMeyerWagner', 1 + i % 30, 8) || i), "
        "printf('%-30s', 'Eva'), printf('19%02d%02d%02d', 30 + i % 70, 1 + i % 12, 1 + i % 28), "
        "printf('%-40s', 'Hauptstraße'), printf('%-10s', i % 200), 12345, printf('%-40s', 'Musterstadt'), 1, "
        "printf('%-20s', 'AOK') FROM n";
    const std::string felder =
        "(_recno, quartal, jahr, m_w, dienstart, lfdnr, zeitpunkt, abart, kasse, namen, vornamen, gebdat, "
        "strasse, hausnr, plz, ort, patienten, kkasse)";
    const std::string zahlen =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") ";
    const bool ok =
        exec(raw, "BEGIN") && exec(raw, zahlen + "INSERT INTO kontakte " + felder + " " + kontakt) &&
        exec(raw, zahlen + "INSERT INTO kontakte1 " + felder + " " + kontakt) &&
        exec(raw,
             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(count * kPositionenJeKontakt - 1) +
                 ") INSERT INTO lfdposit (lfdnr, pos, ckey, postext, anz, pkt, betrag, ergebnis1, ergebnis2) "
                 "SELECT 1 + i / 5, 1 + i % 5, printf('%-10s', '0121' || (i % 5)), "
                 "printf('%-254s', 'Notfallpauschale (Demo)'), 1, 127, 16.21, 16.21, 16.21 FROM n") &&
        exec(raw, "COMMIT");
    sqlite3_close(raw);
    if (!ok) std::exit(1);
    return ordner;
}

const fs::path& ordner(int count) {
    static std::map<int, fs::path> made;
    auto& o = made[count];
    if (o.empty()) o = programmordner(count);
    return o;
}

// --- the running program around the window

// What the program has when the log-on's "Start" opens the contacts window: its context with the shared
// database, the main window, the form registry and the window's billing members.
struct programm {
    explicit programm(const fs::path& o) : uhr(QDateTime(QDate(2025, 4, 10), QTime(9, 0))) {
        auto d = tables::Database::openProgramFolder(o);
        if (!d) {
            std::fprintf(stderr, "%s\n", d.status().message.c_str());
            std::exit(1);
        }
        g.datenbank = *d;
        g.bildschirm = &hauptfenster;
        g.dialoge = &dialoge;
        g.uhr = &uhr;
        g.formulare = &formulare;
        g.sys2008 = QString::fromStdString(o.string());
        g.nutzer = std::make_unique<nutzer>();
        g.nutzer->kennzeichen = QStringLiteral("bench");
        g.pidna = getpid();
        formulare.setOwnerWindow(&hauptfenster);
        abrechnung = std::make_unique<kontaktfensterabrechnung>(g, dialoge);
        pv_run_eintragen(verzeichnis, *abrechnung, *abrechnung, nullptr);
        hauptfenster.resize(1024, 700);
        hauptfenster.show();
    }
    ~programm() {
        abrechnung.reset();
        g.datenbank.reset();
    }

    // Opens the window as the program does and runs `arbeit` on it once it is open; the window closes after.
    void imFenster(const std::function<void(pv_run&)>& arbeit) {
        QTimer::singleShot(0, [this, &arbeit] {
            pv_run* f = nullptr;
            for (ui::Form* offen : formulare.forms())
                if (auto* p = qobject_cast<pv_run*>(offen)) f = p;
            if (!f) return;
            arbeit(*f);
            f->freigeben();
        });
        DoForm(g, verzeichnis, QStringLiteral("pv_run"), {QStringLiteral("file"), QString()});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ui::MainWindow hauptfenster;
    ui::FakeDialogs dialoge;
    ui::FakeClock uhr;
    ui::FormRegistry formulare;
    globale g;
    formverzeichnis verzeichnis;
    std::unique_ptr<kontaktfensterabrechnung> abrechnung;
};

// Counts the paintings of the contact list (the viewport of the view "Grid1"), seen by the application from
// the moment the window makes it, so that a wait ends once the list has shown itself.
class malzaehler : public QObject {
  public:
    malzaehler() { qApp->installEventFilter(this); }
    ~malzaehler() override { qApp->removeEventFilter(this); }
    int gemalt = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->parent() && o->parent()->objectName() == QLatin1String("Grid1"))
            ++gemalt;
        return false;
    }
};

// The list of the window shows its current contact: that row is the view's current one, selected, inside
// the visible part, and the list has painted since `vorher`.
bool zeigtdenkontakt(pv_run& f, const malzaehler& z, int vorher) {
    QTableView* grid = f.seite1()->grid();
    if (!grid->model() || !grid->isVisible() || z.gemalt <= vorher) return false;
    tables::Cursor& k = f.logik().kontakte();
    if (k.eof()) return false;
    const QModelIndex i = grid->currentIndex();
    if (!i.isValid() || !grid->selectionModel()->isRowSelected(i.row(), {})) return false;
    const QRect r = grid->visualRect(i);
    if (r.height() <= 0 || !grid->viewport()->rect().contains(r)) return false;
    return static_cast<const kontaktlistenmodell*>(grid->model())->satznummer(i.row()) == k.recno();
}

// Runs the events until the list shows its current contact; false after ten seconds.
bool wartebisgezeigt(pv_run& f, const malzaehler& z, int vorher) {
    const auto ende = Clock::now() + std::chrono::seconds(10);
    while (!zeigtdenkontakt(f, z, vorher)) {
        if (Clock::now() > ende) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

double sekunden(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The running programs by size; they end before the application object does.
std::map<int, std::unique_ptr<programm>>& laufend() {
    static std::map<int, std::unique_ptr<programm>> p;
    return p;
}

programm& programmfuer(int count) {
    auto& p = laufend()[count];
    if (!p) p = std::make_unique<programm>(ordner(count));
    return *p;
}

void fehler(benchmark::State& state, const char* was) { state.SkipWithError(was); }

// A new EBM contact on its entry page, filled so that it passes the checks, with two positions.
bool neuerkontakt(pv_run& f) {
    QAbstractButton* neu = f.findChild<QAbstractButton*>(QStringLiteral("neu_ebm"));
    if (!neu || !neu->isEnabled()) return false;
    QTest::mouseClick(neu, Qt::LeftButton);
    pv_run_logik& l = f.logik();
    if (l.aktiveseite() != 2) return false;
    Status s = l.kontakte().replace({{"namen", wert(QStringLiteral("Musterfrau"))},
                                     {"vornamen", wert(QStringLiteral("Erika"))},
                                     {"gebdat", wert(QDate(1960, 5, 1))},
                                     {"plz", tables::Value(12345)}});
    if (!s) return false;
    l.seite(2).m = false;
    l.seite(2).w = true;
    for (const char* ckey : {"01210", "01205"}) {
        positionszeile z;
        z.ckey = QString::fromLatin1(ckey);
        z.postext = QStringLiteral("Demo");
        z.anz = 1;
        z.betrag = 15.20;
        if (!l.positionanfuegen(z)) return false;
    }
    return true;
}

// --- the window

void window_open(benchmark::State& state) {
    programm& p = programmfuer(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        malzaehler z;
        bool gezeigt = false;
        Clock::time_point gezeigtum;
        const auto anfang = Clock::now();
        p.imFenster([&](pv_run& f) {
            gezeigt = wartebisgezeigt(f, z, 0);
            gezeigtum = Clock::now();
        });
        if (!gezeigt) return fehler(state, "the list did not show its current contact");
        state.SetIterationTime(sekunden(anfang, gezeigtum));
    }
}

void window_return_after_save(benchmark::State& state) {
    programm& p = programmfuer(static_cast<int>(state.range(0)));
    p.imFenster([&](pv_run& f) {
        malzaehler z;
        QAbstractButton* ok = f.seite2()->findChild<QAbstractButton*>(QStringLiteral("okspeichern"));
        for (auto _ : state) {
            if (!neuerkontakt(f) || !ok) return fehler(state, "no new contact");
            const int vorher = z.gemalt;
            const auto anfang = Clock::now();
            QTest::mouseClick(ok, Qt::LeftButton);
            if (!wartebisgezeigt(f, z, vorher))
                return fehler(state, "the list did not show the saved contact");
            state.SetIterationTime(sekunden(anfang, Clock::now()));
        }
    });
}

void window_jump_to_ends(benchmark::State& state) {
    programm& p = programmfuer(static_cast<int>(state.range(0)));
    p.imFenster([&](pv_run& f) {
        malzaehler z;
        QTableView* grid = f.seite1()->grid();
        grid->viewport()->update();
        if (!wartebisgezeigt(f, z, 0)) return fehler(state, "the list did not open");
        for (auto _ : state) {
            const auto anfang = Clock::now();
            for (auto taste : {Qt::Key_Home, Qt::Key_End}) {
                const int vorher = z.gemalt;
                QTest::keyClick(grid, taste, Qt::ControlModifier);
                if (!wartebisgezeigt(f, z, vorher)) return fehler(state, "the list did not show the end");
            }
            state.SetIterationTime(sekunden(anfang, Clock::now()));
        }
    });
}

BENCHMARK(window_open)->Arg(kKlein)->Arg(kGross)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(window_return_after_save)->Arg(kKlein)->Arg(kGross)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(window_jump_to_ends)->Arg(kKlein)->Arg(kGross)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- the list's model alone, on the contacts as the window stands on them

struct modellkontakte {
    std::shared_ptr<tables::Database> db;
    tables::Workspace ws{tables::Settings::form(), "bench"};
    tables::Cursor* k = nullptr;
    explicit modellkontakte(const fs::path& o) {
        db = *tables::Database::openProgramFolder(o);
        k = *ws.use(db, "kontakte");
        (void)k->setOrder("lfdnr", false);
        (void)k->bottom();
    }
};

std::map<int, std::unique_ptr<modellkontakte>>& modelle() {
    static std::map<int, std::unique_ptr<modellkontakte>> m;
    return m;
}

tables::Cursor& modellcursor(int count) {
    auto& c = modelle()[count];
    if (!c) c = std::make_unique<modellkontakte>(ordner(count));
    return *c->k;
}

// What a view asks of the rows it paints from `first` on.
void paint(const kontaktlistenmodell& m, int first) {
    first = std::max(0, std::min(first, m.rowCount() - kVisibleRows));
    for (int r = first; r < std::min(m.rowCount(), first + kVisibleRows); ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            benchmark::DoNotOptimize(m.data(m.index(r, c), Qt::DisplayRole));
}

void model_open(benchmark::State& state) {
    tables::Cursor& k = modellcursor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        kontaktlistenmodell m(k);
        m.neuladen();
        int row = m.zeilevon(k.recno());
        paint(m, row - kVisibleRows / 2);
        benchmark::DoNotOptimize(row);
    }
}

void model_return_after_save(benchmark::State& state) {
    tables::Cursor& k = modellcursor(static_cast<int>(state.range(0)));
    kontaktlistenmodell m(k);
    m.neuladen();
    paint(m, m.zeilevon(k.recno()) - kVisibleRows / 2);
    for (auto _ : state) {
        m.neuladen();
        paint(m, m.zeilevon(k.recno()) - kVisibleRows / 2);
    }
}

void model_jump_to_ends(benchmark::State& state) {
    tables::Cursor& k = modellcursor(static_cast<int>(state.range(0)));
    kontaktlistenmodell m(k);
    m.neuladen();
    for (auto _ : state) {
        paint(m, 0);
        paint(m, m.rowCount());
    }
}

BENCHMARK(model_open)->Arg(kKlein)->Arg(kGross)->Unit(benchmark::kMicrosecond);
BENCHMARK(model_return_after_save)->Arg(kKlein)->Arg(kGross)->Unit(benchmark::kMicrosecond);
BENCHMARK(model_jump_to_ends)->Arg(kKlein)->Arg(kGross)->Unit(benchmark::kMicrosecond);

// --- peak memory

long long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stoll(line.substr(std::string(key).size()));
    return -1;
}

// The peak memory of a program of its own, in KB: it opens the contacts window, saves a contact, pages
// through the whole list and jumps to both ends. Forked before this process makes its application object.
long long spitzenspeicherKb(int argc, char** argv, int count) {
    const fs::path o = ordner(count);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        long long peak = -1;
        {
            QApplication app(argc, argv);
            programm p(o);
            p.imFenster([&](pv_run& f) {
                malzaehler z;
                QTableView* grid = f.seite1()->grid();
                grid->viewport()->update();
                if (!wartebisgezeigt(f, z, 0)) return;
                QAbstractButton* ok = f.seite2()->findChild<QAbstractButton*>(QStringLiteral("okspeichern"));
                if (!neuerkontakt(f) || !ok) return;
                int vorher = z.gemalt;
                QTest::mouseClick(ok, Qt::LeftButton);
                if (!wartebisgezeigt(f, z, vorher)) return;
                QScrollBar* bar = grid->verticalScrollBar();
                for (int v = bar->minimum(); v <= bar->maximum(); v += std::max(1, bar->pageStep())) {
                    bar->setValue(v);
                    QCoreApplication::processEvents();
                }
                for (auto taste : {Qt::Key_Home, Qt::Key_End}) {
                    vorher = z.gemalt;
                    QTest::keyClick(grid, taste, Qt::ControlModifier);
                    if (!wartebisgezeigt(f, z, vorher)) return;
                }
                peak = statusKb("VmHWM:");
            });
        }
        (void)!::write(fds[1], &peak, sizeof peak);
        _exit(0);
    }
    ::close(fds[1]);
    long long peak = -1;
    if (::read(fds[0], &peak, sizeof peak) != sizeof peak) peak = -1;
    ::close(fds[0]);
    waitpid(pid, nullptr, 0);
    return peak;
}

// The real time per iteration of a case: the median of its repetitions when it has them.
double zeit(const RatioReporter& r, const std::string& name) {
    for (const std::string& n : {name + "_median", name}) {
        auto it = r.times.find(n);
        if (it != r.times.end()) return it->second;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    // The folders first and the memory children next: nothing of Qt's may run in this process before a fork.
    const long long klein = spitzenspeicherKb(argc, argv, kKlein),
                    gross = spitzenspeicherKb(argc, argv, kGross);
    QApplication app(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char* name;
        bool manuell;
        const char* zeile;
    } faelle[] = {
        {"window_open", true, "contact list open 100k"},
        {"window_return_after_save", true, "contact list return after save 100k"},
        {"window_jump_to_ends", true, "contact list jump to ends 100k"},
        {"model_open", false, "contact list model open 100k"},
        {"model_return_after_save", false, "contact list model return after save 100k"},
        {"model_jump_to_ends", false, "contact list model jump to ends 100k"},
    };
    for (const auto& f : faelle) {
        const std::string suffix = f.manuell ? "/manual_time" : "";
        const double g = zeit(reporter, std::string(f.name) + "/" + std::to_string(kGross) + suffix);
        const double k = zeit(reporter, std::string(f.name) + "/" + std::to_string(kKlein) + suffix);
        if (g > 0 && k > 0) std::printf("%s: %.2fx 10\n", f.zeile, g / k);
    }
    std::printf("contact list peak memory: 100k %lld KB, 10 %lld KB\n", gross, klein);
    if (gross > 0 && klein > 0)
        std::printf("contact list peak memory 100k: %.2fx 10\n", static_cast<double>(gross) / klein);
    laufend().clear();
    modelle().clear();
    for (int n : {kKlein, kGross}) fs::remove_all(ordner(n));
    benchmark::Shutdown();
    return 0;
}
