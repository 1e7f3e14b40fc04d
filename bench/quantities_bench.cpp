// Kernel operations of the complex decimal numbers beside the same operations on std::complex<double>
// (the floor) and on libqalculate's Number, over one fixed set of operands.

#include <benchmark/benchmark.h>
#include <libqalculate/Calculator.h>
#include <libqalculate/Number.h>

#include <array>
#include <complex>
#include <cstdio>
#include <map>
#include <string>

#include "quantities/kdez.h"
#include "quantities/kdez_funktionen.h"
#include "quantities/rechenkontext.h"

namespace {

using kalvera::kdez;
using cd = std::complex<double>;

constexpr std::size_t kAnzahl = 16;

struct Operanden {
    std::array<cd, kAnzahl> a, b, k;  // k: arguments of exp and sin, below 1 in magnitude
    std::array<kdez, kAnzahl> ka, kb, kk;
    std::array<Number, kAnzahl> qa, qb, qk;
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

// One pass over all operand pairs per iteration; `schritt` computes one result from a pair.
template <class T, class Schritt>
void fall(benchmark::State& state, const std::array<T, kAnzahl>& erste, const std::array<T, kAnzahl>& zweite,
          Schritt schritt) {
    for (auto _ : state)
        for (std::size_t i = 0; i < kAnzahl; ++i) schritt(erste[i], zweite[i]);
    state.SetItemsProcessed(state.iterations() * kAnzahl);
}

template <class F>
void kdezFall(benchmark::State& state, F f, bool klein) {
    const auto& o = operanden();
    kalvera::rechenkontext k;
    std::string st;
    fall(state, klein ? o.kk : o.ka, o.kb, [&](const kdez& a, const kdez& b) {
        kdez z = a;
        f(k, z, b, st);
        benchmark::DoNotOptimize(z);
    });
}

template <class F>
void complexFall(benchmark::State& state, F f, bool klein) {
    const auto& o = operanden();
    fall(state, klein ? o.k : o.a, o.b, [&](cd a, cd b) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        cd z = f(a, b);
        benchmark::DoNotOptimize(z);
    });
}

template <class F>
void qalcFall(benchmark::State& state, F f, bool klein) {
    const auto& o = operanden();
    fall(state, klein ? o.qk : o.qa, o.qb, [&](const Number& a, const Number& b) {
        Number z(a);
        f(z, b);
        benchmark::DoNotOptimize(z);
    });
}

using kalvera::rechenkontext;

void registrieren() {
    struct Fall {
        const char* name;
        void (*kd)(rechenkontext&, kdez&, const kdez&, std::string&);
        cd (*cx)(cd, cd);
        void (*qa)(Number&, const Number&);
    };
    static const Fall faelle[] = {
        {"add",
         [](rechenkontext& k, kdez& z, const kdez& b, std::string& st) { kalvera::addi_kdez(k, z, b, st); },
         [](cd a, cd b) { return a + b; }, [](Number& z, const Number& b) { z.add(b); }},
        {"multiply",
         [](rechenkontext& k, kdez& z, const kdez& b, std::string& st) { kalvera::multi_kdez(k, z, b, st); },
         [](cd a, cd b) { return a * b; }, [](Number& z, const Number& b) { z.multiply(b); }},
        {"divide",
         [](rechenkontext& k, kdez& z, const kdez& b, std::string& st) {
             kdez r = b;
             kalvera::reziprok_kdez(k, r, st);
             kalvera::multi_kdez(k, z, r, st);
         },
         [](cd a, cd b) { return a / b; }, [](Number& z, const Number& b) { z.divide(b); }},
        {"power",
         [](rechenkontext& k, kdez& z, const kdez&, std::string& st) {
             kalvera::potenz_kdez(k, z, 5, 2, st);
         },
         [](cd a, cd) { return std::pow(a, 2.5); },
         [](Number& z, const Number&) {
             static const Number p(5, 2);
             z.raise(p, false);
         }},
        {"sqrt",
         [](rechenkontext& k, kdez& z, const kdez&, std::string& st) {
             kalvera::potenz_kdez(k, z, 1, 2, st);
         },
         [](cd a, cd) { return std::sqrt(a); }, [](Number& z, const Number&) { z.sqrt(); }},
        {"exp", [](rechenkontext& k, kdez& z, const kdez&, std::string& st) { kalvera::exp_kdez(k, z, st); },
         [](cd a, cd) { return std::exp(a); }, [](Number& z, const Number&) { z.exp(); }},
        {"ln", [](rechenkontext& k, kdez& z, const kdez&, std::string& st) { kalvera::ln_kdez(k, z, st); },
         [](cd a, cd) { return std::log(a); }, [](Number& z, const Number&) { z.ln(); }},
        {"sin", [](rechenkontext& k, kdez& z, const kdez&, std::string& st) { kalvera::sin_kdez(k, z, st); },
         [](cd a, cd) { return std::sin(a); }, [](Number& z, const Number&) { z.sin(); }},
    };
    for (const auto& f : faelle) {
        const bool klein = std::string(f.name) == "exp" || std::string(f.name) == "sin";
        benchmark::RegisterBenchmark((std::string(f.name) + "/kdez").c_str(),
                                     [f, klein](benchmark::State& s) { kdezFall(s, f.kd, klein); });
        benchmark::RegisterBenchmark((std::string(f.name) + "/complex").c_str(),
                                     [f, klein](benchmark::State& s) { complexFall(s, f.cx, klein); });
        benchmark::RegisterBenchmark((std::string(f.name) + "/libqalculate").c_str(),
                                     [f, klein](benchmark::State& s) { qalcFall(s, f.qa, klein); });
    }
}

class Sammler : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> zeiten;
    std::vector<std::string> reihenfolge;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            const std::string name = r.benchmark_name();
            if (!zeiten.count(name)) reihenfolge.push_back(name);
            zeiten[name] = r.GetAdjustedRealTime();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    new Calculator();  // libqalculate's functions read their precision from the global calculator
    registrieren();
    benchmark::Initialize(&argc, argv);
    Sammler sammler;
    benchmark::RunSpecifiedBenchmarks(&sammler);
    for (const auto& name : sammler.reihenfolge) {
        const auto schnitt = name.find("/kdez");
        if (schnitt == std::string::npos) continue;
        const std::string fall = name.substr(0, schnitt);
        const double t = sammler.zeiten[name];
        const double c = sammler.zeiten[fall + "/complex"], q = sammler.zeiten[fall + "/libqalculate"];
        std::printf("%s: %.2fx complex<double>, %.3fx libqalculate\n", fall.c_str(), c > 0 ? t / c : 0,
                    q > 0 ? t / q : 0);
    }
    benchmark::Shutdown();
    return 0;
}
