// Kernel operations of the complex decimal numbers beside the same operations on std::complex<double>
// (the floor) and on libqalculate's Number: each side runs the same loop over the same operands.

#include <benchmark/benchmark.h>
#include <libqalculate/Calculator.h>
#include <libqalculate/Number.h>

#include <algorithm>
#include <array>
#include <complex>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "quantities/kdez.h"
#include "quantities/kdez_funktionen.h"
#include "quantities/rechenkontext.h"

namespace {

using kalvera::kdez;
using cd = std::complex<double>;

constexpr std::size_t kAnzahl = 16;

template <class T>
using Reihe = std::array<T, kAnzahl>;

struct Operanden {
    Reihe<cd> a, b, k;  // k: arguments of exp and sin, below 1 in magnitude
    Reihe<kdez> ka, kb, kk;
    Reihe<Number> qa, qb, qk;
};

kdez alsKdez(cd z) {
    kdez k{z.real(), z.imag(), 0, 1};
    kalvera::Normal(k);
    return k;
}

Number alsNumber(cd z) {
    Number n, i;
    n.setFloat(z.real());
    i.setFloat(z.imag());
    n.setImaginaryPart(i);
    return n;
}

const Operanden& operanden() {
    static const Operanden o = [] {
        Operanden r;
        for (std::size_t i = 0; i < kAnzahl; ++i) {
            // Magnitudes from 0.02 to 400 in both parts, signs mixed, nothing near a pole.
            const double s = 1.0 + static_cast<double>(i);
            r.a[i] = cd((i % 2 ? -1.0 : 1.0) * 0.37 * s * s, 0.11 * s * (i % 3 ? 1.0 : -1.0));
            r.b[i] = cd(2.5 / s + 0.02, (i % 4 ? -0.3 : 0.7) * s);
            r.ka[i] = alsKdez(r.a[i]);
            r.kb[i] = alsKdez(r.b[i]);
            r.qa[i] = alsNumber(r.a[i]);
            r.qb[i] = alsNumber(r.b[i]);
            r.k[i] = r.a[i] / (1.0 + std::abs(r.a[i]));
            r.kk[i] = alsKdez(r.k[i]);
            r.qk[i] = alsNumber(r.k[i]);
        }
        return r;
    }();
    return o;
}

// The one loop of every side: one pass over the operand pairs, each result consumed as it comes.
// `schritt` computes the result of one pair.
template <class T, class Schritt>
void schleife(benchmark::State& state, const Reihe<T>& erste, const Reihe<T>& zweite, Schritt schritt) {
    for (auto _ : state)
        for (std::size_t i = 0; i < kAnzahl; ++i) {
            auto ergebnis = schritt(erste[i], zweite[i]);
            benchmark::DoNotOptimize(ergebnis);
        }
    state.SetItemsProcessed(state.iterations() * kAnzahl);
}

template <class F>
void kdezFall(benchmark::State& state, F f, bool klein) {
    const auto& o = operanden();
    kalvera::rechenkontext k;
    std::size_t fehler = 0;
    schleife(state, klein ? o.kk : o.ka, o.kb, [&](const kdez& a, const kdez& b) {
        // A status of its own for every call, read as the evaluator reads it.
        kalvera::kdezstatus st;
        kdez z = a;
        f(k, z, b, st);
        if (!st.ok()) ++fehler;
        return z;
    });
    benchmark::DoNotOptimize(fehler);
    if (fehler != 0) state.SkipWithError("a kernel operation failed");
}

template <class F>
void complexFall(benchmark::State& state, F f, bool klein) {
    const auto& o = operanden();
    schleife(state, klein ? o.k : o.a, o.b, f);
}

template <class F>
void qalcFall(benchmark::State& state, F f, bool klein) {
    const auto& o = operanden();
    schleife(state, klein ? o.qk : o.qa, o.qb, [&](const Number& a, const Number& b) {
        Number z(a);
        f(z, b);
        return z;
    });
}

using kalvera::rechenkontext;
using Status = kalvera::kdezstatus;

// Each case runs a few times, its runs interleaved with those of the other cases; its line compares the
// fastest runs, which the other work of the machine disturbs least.
constexpr int kWiederholungen = 7;

void zeigen(benchmark::internal::Benchmark* b) {
    b->Repetitions(kWiederholungen)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics(
            "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

// The cases in the order of their lines.
std::vector<std::string>& faelle() {
    static std::vector<std::string> namen;
    return namen;
}

// Each side's operation is a lambda of its own type, so that every loop calls it directly.
template <class KD, class CX, class QA>
void fallRegistrieren(const std::string& name, bool klein, KD kd, CX cx, QA qa) {
    faelle().push_back(name);
    zeigen(benchmark::RegisterBenchmark((name + "/kdez").c_str(),
                                        [=](benchmark::State& s) { kdezFall(s, kd, klein); }));
    zeigen(benchmark::RegisterBenchmark((name + "/complex").c_str(),
                                        [=](benchmark::State& s) { complexFall(s, cx, klein); }));
    zeigen(benchmark::RegisterBenchmark((name + "/libqalculate").c_str(),
                                        [=](benchmark::State& s) { qalcFall(s, qa, klein); }));
}

void registrieren() {
    fallRegistrieren(
        "add", false,
        [](rechenkontext& k, kdez& z, const kdez& b, Status& st) { kalvera::addi_kdez(k, z, b, st); },
        [](cd a, cd b) { return a + b; }, [](Number& z, const Number& b) { z.add(b); });
    fallRegistrieren(
        "subtract", false,
        [](rechenkontext& k, kdez& z, const kdez& b, Status& st) {
            kalvera::addi_kdez(k, z, {-b.re, -b.im, b.pz, b.pn}, st);
        },
        [](cd a, cd b) { return a - b; }, [](Number& z, const Number& b) { z.subtract(b); });
    fallRegistrieren(
        "multiply", false,
        [](rechenkontext& k, kdez& z, const kdez& b, Status& st) { kalvera::multi_kdez(k, z, b, st); },
        [](cd a, cd b) { return a * b; }, [](Number& z, const Number& b) { z.multiply(b); });
    fallRegistrieren(
        "divide", false,
        [](rechenkontext& k, kdez& z, const kdez& b, Status& st) { kalvera::divi_kdez(k, z, b, st); },
        [](cd a, cd b) { return a / b; }, [](Number& z, const Number& b) { z.divide(b); });
    fallRegistrieren(
        "power", false,
        [](rechenkontext& k, kdez& z, const kdez&, Status& st) { kalvera::potenz_kdez(k, z, 5, 2, st); },
        [](cd a, cd) { return std::pow(a, 2.5); },
        [](Number& z, const Number&) {
            static const Number p(5, 2);
            z.raise(p, false);
        });
    fallRegistrieren(
        "sqrt", false,
        [](rechenkontext& k, kdez& z, const kdez&, Status& st) { kalvera::potenz_kdez(k, z, 1, 2, st); },
        [](cd a, cd) { return std::sqrt(a); }, [](Number& z, const Number&) { z.sqrt(); });
    fallRegistrieren(
        "cube root", false,
        [](rechenkontext& k, kdez& z, const kdez&, Status& st) { kalvera::potenz_kdez(k, z, 1, 3, st); },
        [](cd a, cd) { return std::pow(a, 1.0 / 3.0); },
        [](Number& z, const Number&) {
            static const Number p(1, 3);
            z.raise(p, false);
        });
    fallRegistrieren(
        "exp", true, [](rechenkontext& k, kdez& z, const kdez&, Status& st) { kalvera::exp_kdez(k, z, st); },
        [](cd a, cd) { return std::exp(a); }, [](Number& z, const Number&) { z.exp(); });
    fallRegistrieren(
        "ln", false, [](rechenkontext& k, kdez& z, const kdez&, Status& st) { kalvera::ln_kdez(k, z, st); },
        [](cd a, cd) { return std::log(a); }, [](Number& z, const Number&) { z.ln(); });
    fallRegistrieren(
        "sin", true, [](rechenkontext& k, kdez& z, const kdez&, Status& st) { kalvera::sin_kdez(k, z, st); },
        [](cd a, cd) { return std::sin(a); }, [](Number& z, const Number&) { z.sin(); });
}

class Sammler : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> zeiten;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            if (r.aggregate_name == "min") zeiten[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    new Calculator();  // libqalculate's functions read their precision from the global calculator
    registrieren();
    // The runs of the cases interleaved, unless the command line says otherwise.
    std::vector<char*> argumente(argv, argv + argc);
    std::string verschraenkt = "--benchmark_enable_random_interleaving=true";
    argumente.insert(argumente.begin() + 1, verschraenkt.data());
    int anzahl = static_cast<int>(argumente.size());
    argumente.push_back(nullptr);
    benchmark::Initialize(&anzahl, argumente.data());
    Sammler sammler;
    benchmark::RunSpecifiedBenchmarks(&sammler);
    for (const auto& fall : faelle()) {
        const double t = sammler.zeiten[fall + "/kdez"];
        const double c = sammler.zeiten[fall + "/complex"], q = sammler.zeiten[fall + "/libqalculate"];
        if (c > 0) std::printf("%s: %.2fx complex<double>\n", fall.c_str(), t / c);
        if (q > 0) std::printf("%s: %.4fx libqalculate\n", fall.c_str(), t / q);
    }
    benchmark::Shutdown();
    return 0;
}
