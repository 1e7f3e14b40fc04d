// Whole sheet lines on the headless command's path (UTF-8 text in, value text out) beside libqalculate's
// calculate() of the same expressions in its own syntax. The results are compared before timing.

#include <benchmark/benchmark.h>
#include <libqalculate/Calculator.h>
#include <libqalculate/MathStructure.h>
#include <libqalculate/Variable.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "evaluation/rechnen/rechnen_befehl.h"
#include "evaluation/rechnen/zeilenlauf.h"
#include "platform/tables/database.h"
#include "quantities/einheiten.h"
#include "quantities/katalog/einheitenladen.h"
#include "quantities/katalog/variablenspeicher.h"

namespace {

using namespace kalvera;

// One comparison: unser goes to the sheet engine and ihr to libqalculate, and main stops with exit
// code 1 when their values differ.
struct Fall {
    std::string name;
    std::string unser;  // UTF-8 as typed into a sheet
    std::string ihr;
    int zeilen;  // rows in va
};
const Fall faelle[] = {
    {"plain arithmetic", "2+3*4-8/2+(7-5)*3", "2+3*4-8/2+(7-5)*3", 0},
    {"units and prefixes", "2[km]+500[m]-30[cm]", "2 km + 500 m - 30 cm", 0},
    {"variables and constants (10 rows)", "a1*c͙*b1", "a1*c*b1", 10},
    {"variables and constants (10000 rows)", "a1*c͙*b1", "a1*c*b1", 10000},
    {"functions", "SIN(30°)+LN(10)*EXP(1)", "sin(30°)+ln(10)*exp(1)", 0},
    {"list functions", "ARMI(1;2;3;4)+GEMI(2;8)", "mean(1,2,3,4)+geomean(2,8)", 0},
    {"comparisons and logic", "(1+2)<4&(3>2)", "(1+2)<4 && (3>2)", 0},
};

// The one environment the kalvera cases share. zeilen records the row count it was built for; -1
// means not built yet.
struct Umgebung {
    std::filesystem::path ordner;
    std::unique_ptr<rechenstand> k;
    int zeilen = -1;
};

// Builds anew only when the row count changes. In the order of faelle (0, 0, 10, 10000, 0, 0, 0)
// main's comparison pass builds four times. Callers fetch it before their timed loop, since a
// build writes every row again.
Umgebung& umgebung(int zeilen) {
    static Umgebung u;
    if (u.zeilen == zeilen) return u;
    if (!u.ordner.empty()) std::filesystem::remove_all(u.ordner);
    // The process id keeps runs at the same time in separate folders; the removal below clears
    // what an earlier process with the same id left behind.
    u.ordner = std::filesystem::temp_directory_path() / ("kalvera_rechnen_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(u.ordner);
    std::filesystem::create_directories(u.ordner / "daten");
    auto db = tables::Database::openProgramFolder(u.ordner);
    if (!db || !einheitentabellen_einrichten(*db)) std::abort();
    auto kat = einheitenkatalog_laden(*db);
    if (!kat) std::abort();
    u.k = std::make_unique<rechenstand>();
    u.k->db = *db;
    einheiten_anschliessen(u.k->rk, kat->katalog);
    // The rows of several users; the evaluating user's two variables among them.
    const char* nutzer[] = {"anna", "bert", "cora", "dirk"};
    // The users take turns: of 10 rows v0, v4 and v8 belong to anna, and v1, v5 and v9 to bert.
    for (int n = 0; n < zeilen; ++n) {
        u.k->rk.nutzer = nutzer[n % 4];
        element e;
        e.glzahl = n;
        if (!element_to_va(u.k->rk, u.k->db, e, "v" + std::to_string(n), "", false, "", "", "")) std::abort();
    }
    // The loop leaves the last row's user set, bert after 10 rows. Switching back stores a1 and b1
    // under anna, who then also evaluates the lines.
    u.k->rk.nutzer = "anna";
    for (auto [name, wert] : {std::pair{"a1", 3.0}, std::pair{"b1", 2.0}}) {
        element e;
        e.glzahl = wert;
        if (!element_to_va(u.k->rk, u.k->db, e, name, "", false, "", "", "")) std::abort();
    }
    u.zeilen = zeilen;
    return u;
}

// The headless command's path for one line.
std::string zeile(rechenstand& k, const std::string& utf8, double* wert) {
    std::string codes, fehler;
    if (!utf8_zu_schrift(utf8, codes, fehler)) return fehler;
    const zeilenergebnis r = zeile_rechnen(k, codes);
    if (wert) *wert = plainwert(r.e.glzahl, r.e.expz, r.e.expn);
    return schrift_zu_utf8(r.wert) + "\t" + r.status;
}

// A quantity with a unit is a product in libqalculate, such as 2499.7 times metre, so its first
// numeric factor is the value. A result without one gives NAN, which fails the comparison in main.
double qalcwert(const MathStructure& m) {
    if (m.isNumber()) return m.number().floatValue();
    if (m.isMultiplication())
        for (size_t i = 0; i < m.size(); ++i)
            if (m[i].isNumber()) return m[i].number().floatValue();
    return NAN;
}

EvaluationOptions optionen() {
    EvaluationOptions eo;
    // Converts to base units, so that 2 km + 500 m - 30 cm comes out as 2499.7 m and not in a unit
    // of libqalculate's choice.
    eo.auto_post_conversion = POST_CONVERSION_BASE;
    return eo;
}

void unser(benchmark::State& state, const Fall& f) {
    auto& u = umgebung(f.zeilen);
    for (auto _ : state) {
        std::string t = zeile(*u.k, f.unser, nullptr);
        benchmark::DoNotOptimize(t);
    }
}

void ihr(benchmark::State& state, const Fall& f) {
    const auto eo = optionen();
    for (auto _ : state) {
        MathStructure m = CALCULATOR->calculate(f.ihr, eo);
        benchmark::DoNotOptimize(m);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The constructor sets the global CALCULATOR, so the pointer is not kept here. a1 and b1 below
    // must have the values that umgebung stores, 3 and 2.
    new Calculator();
    CALCULATOR->loadGlobalDefinitions();
    CALCULATOR->addVariable(new KnownVariable("", "a1", "3"));
    CALCULATOR->addVariable(new KnownVariable("", "b1", "2"));
    // Both sides must agree before they are timed; the first line also warms the constant's copy.
    for (const auto& f : faelle) {
        double w = 0;
        auto& u = umgebung(f.zeilen);
        const std::string text = zeile(*u.k, f.unser, &w);
        const double q = qalcwert(CALCULATOR->calculate(f.ihr, optionen()));
        // The tolerance is relative above 1 and absolute below, so a result of 16 may differ by
        // 1.6e-8. Negating the comparison makes a NAN on either side count as a difference.
        if (text.find("\t000") == std::string::npos ||
            !(std::fabs(w - q) <= 1e-9 * std::max(1.0, std::fabs(q)))) {
            std::fprintf(stderr, "%s: %s (%.12g) differs from %.12g\n", f.name.c_str(), text.c_str(), w, q);
            return 1;
        }
    }
    for (const auto& f : faelle) {
        // f refers to an element of the static array faelle, so the captured reference is still
        // valid when the case runs.
        benchmark::RegisterBenchmark((f.name + "/kalvera").c_str(),
                                     [&f](benchmark::State& s) { unser(s, f); });
        benchmark::RegisterBenchmark((f.name + "/libqalculate").c_str(),
                                     [&f](benchmark::State& s) { ihr(s, f); });
    }
    benchmark::Initialize(&argc, argv);
    struct Sammler : benchmark::ConsoleReporter {
        std::map<std::string, double> zeiten;
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const auto& r : runs) zeiten[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
    } sammler;
    benchmark::RunSpecifiedBenchmarks(&sammler);
    for (const auto& f : faelle) {
        // operator[] gives 0 for a case that did not run, for instance under a filter. Without a
        // libqalculate time the ratio prints as 0 instead of dividing by it.
        const double t = sammler.zeiten[f.name + "/kalvera"], q = sammler.zeiten[f.name + "/libqalculate"];
        std::printf("%s: %.4fx libqalculate\n", f.name.c_str(), q > 0 ? t / q : 0);
    }
    benchmark::Shutdown();
    std::filesystem::remove_all(umgebung(-2).ordner);
    return 0;
}
