// Numbers with unit texts of 1, 3 and 6 factors read into quantities in base units, beside libqalculate
// parsing the same quantities and converting them into base units. Our catalogue is loaded once from the
// seeded unit tables; a read touches no table.

#include <benchmark/benchmark.h>
#include <libqalculate/Calculator.h>
#include <libqalculate/MathStructure.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/tables/database.h"
#include "quantities/einheiten.h"
#include "quantities/element.h"
#include "quantities/katalog/einheitenladen.h"
#include "quantities/rechenkontext.h"

namespace {

// One quantity in the notation of each side. Both texts must mean the same value and unit, or the
// ratio compares different work.
struct Fall {
    const char* name;
    const char* unser;  // calculator font
    const char* ihr;
};
const Fall faelle[] = {
    {"1 factor", "72[km]", "72 km"},
    {"3 factors", "72[kg*m/s\xB2]", "72 kg*m/s^2"},
    {"6 factors", "72[kg*m\xB2/s\xB3/A*mol/cd]", "72 kg*m^2/s^3/A*mol/cd"},
};

kalvera::rechenkontext& kontext() {
    // Built once, on the first call, and shared by all cases. Any failure aborts, since without
    // the units there is nothing to measure.
    static kalvera::rechenkontext k = [] {
        kalvera::rechenkontext r;
        // The process id in the folder name keeps two runs at the same time out of each other's
        // tables.
        const auto ordner =
            std::filesystem::temp_directory_path() / ("kalvera_einheiten_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(ordner / "daten");
        auto db = kalvera::tables::Database::openProgramFolder(ordner);
        if (!db || !kalvera::einheitentabellen_einrichten(*db)) std::abort();
        auto kat = kalvera::einheitenkatalog_laden(*db);
        if (!kat) std::abort();
        kalvera::einheiten_anschliessen(r, kat->katalog);
        // Assigning an empty result gives up the database held here before the folder with its
        // files is deleted.
        db = kalvera::Result<std::shared_ptr<kalvera::tables::Database>>(kalvera::Status::ok());
        std::filesystem::remove_all(ordner);
        return r;
    }();
    return k;
}

void unser(benchmark::State& state, const Fall& f) {
    // Fetched ahead of the loop, so loading the catalogue on the first call is not timed.
    auto& k = kontext();
    const std::string text = f.unser;
    std::string st;
    for (auto _ : state) {
        // A new element and a position back at 1 let every pass read the whole text from its
        // start.
        kalvera::element e;
        int pos = 1;
        kalvera::DezimalZahlpcDim(k, text, pos, st, e);
        benchmark::DoNotOptimize(e.glzahl);
    }
    // A status beginning with "000" means success. Anything else, an empty status included, marks
    // the case as failed with the status as its message. Only the status left after the last pass
    // is looked at.
    if (st.compare(0, 3, "000") != 0) state.SkipWithError(st.c_str());
}

void ihr(benchmark::State& state, const Fall& f) {
    EvaluationOptions eo;
    // Makes calculate convert its result into base units too, so that both sides do the whole way
    // from text to base units.
    eo.auto_post_conversion = POST_CONVERSION_BASE;
    const std::string text = f.ihr;
    for (auto _ : state) {
        MathStructure m = CALCULATOR->calculate(text, eo);
        benchmark::DoNotOptimize(m);
    }
}

class Sammler : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> zeiten;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) zeiten[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The constructor sets the global CALCULATOR that ihr uses. The object stays alive until the
    // program ends.
    new Calculator();
    // Reads the unit definitions once, before any timing. Without them "km" or "mol" would not be
    // known as units.
    CALCULATOR->loadGlobalDefinitions();
    for (const auto& f : faelle) {
        // The lambda keeps a reference to the entry, not a copy. That holds because faelle is a
        // static array that outlives every run.
        benchmark::RegisterBenchmark((std::string(f.name) + "/kalvera").c_str(),
                                     [&f](benchmark::State& s) { unser(s, f); });
        benchmark::RegisterBenchmark((std::string(f.name) + "/libqalculate").c_str(),
                                     [&f](benchmark::State& s) { ihr(s, f); });
    }
    benchmark::Initialize(&argc, argv);
    Sammler sammler;
    benchmark::RunSpecifiedBenchmarks(&sammler);
    for (const auto& f : faelle) {
        // The names must match those registered above. A case that did not run reads as 0, and the
        // test of q then prints 0 instead of dividing by it. With 500 against 20,000 the line
        // shows 0.0250x.
        const double t = sammler.zeiten[std::string(f.name) + "/kalvera"];
        const double q = sammler.zeiten[std::string(f.name) + "/libqalculate"];
        std::printf("%s: %.4fx libqalculate\n", f.name, q > 0 ? t / q : 0);
    }
    benchmark::Shutdown();
    return 0;
}
