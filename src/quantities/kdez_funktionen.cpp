#include "quantities/kdez_funktionen.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "quantities/rechenkontext.h"
#include "quantities/runden.h"
#include "quantities/zehnerpotenz.h"

namespace kalvera {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLn10 = std::numbers::ln10;

const kdez kEins{1, 0, 0, 1};

kdez negiert(const kdez& z) { return {-z.re, -z.im, z.pz, z.pn}; }

// Stores r in z when it is a finite number in normal form; otherwise the failure status.
bool uebernehmen(rechenkontext& k, kdez& z, kdez r, std::string& status) {
    if (!Normal(r)) {
        status = k.meldung(meldung::normal);
        return false;
    }
    z = r;
    return true;
}

// Runs one kernel step; a failing step's status is handed on.
template <class F>
bool schritt(std::string& status, F&& f) {
    std::string st;
    f(st);
    if (!statusOk(st)) {
        status = st;
        return false;
    }
    return true;
}

const std::string& nachSprache(const rechenkontext& k, const std::string& deutsch, const std::string& sonst) {
    return k.aplsprache == "deu" ? deutsch : sonst;
}

// The plain value of a real argument, or the failure status for a complex one.
bool reellesArgument(rechenkontext& k, const kdez& z, const std::string& schluesselKomplex, double& x,
                     std::string& status) {
    if (z.im != 0) {
        status = k.meldung(schluesselKomplex);
        return false;
    }
    x = plainwert(z.re, z.pz, z.pn);
    return true;
}

// Result of a function computed in double precision (exponent 0/1, no normal form).
void reellesErgebnis(rechenkontext& k, kdez& z, double wert, std::string& status) {
    if (!std::isfinite(wert)) {
        status = k.meldung(meldung::normal);
        return;
    }
    z = {wert, 0, 0, 1};
}

double imFidmodusBegrenzt(const rechenkontext& k, double x) {
    if (k.fidmodus && std::fabs(x) > 1) return x < 0 ? -1.0 : 1.0;
    return x;
}

// False with the message `ausserhalb` when the argument lies outside the function's domain.
bool imDefinitionsbereich(rechenkontext& k, bool drin, const std::string& ausserhalb, std::string& status) {
    if (!drin) status = k.meldung(ausserhalb);
    return drin;
}

// The argument of acos or asin for a real z: its value, or with `kehrwert` 1/value, bounded in the
// function-table mode; outside [-1, 1] the failure status.
bool arcusArgument(rechenkontext& k, const kdez& z, const std::string& komplex, const std::string& ausserhalb,
                   bool kehrwert, double& innen, std::string& status) {
    double x;
    if (!reellesArgument(k, z, komplex, x, status)) return false;
    if (!kehrwert)
        innen = imFidmodusBegrenzt(k, x);
    else
        innen = x == 0 ? HUGE_VAL : imFidmodusBegrenzt(k, 1 / x);
    return imDefinitionsbereich(k, std::fabs(innen) <= 1, ausserhalb, status);
}

// (e^z + e^-z) / 2, or with `differenz` (e^z - e^-z) / 2.
bool exponentialmittel(rechenkontext& k, const kdez& z, bool differenz, kdez& r, std::string& status) {
    kdez ep = z, em = negiert(z);
    if (!schritt(status, [&](std::string& st) { exp_kdez(k, ep, st); }) ||
        !schritt(status, [&](std::string& st) { exp_kdez(k, em, st); }) ||
        !schritt(status, [&](std::string& st) { addi_kdez(k, ep, differenz ? negiert(em) : em, st); }))
        return false;
    r = {ep.re * 0.5, ep.im * 0.5, ep.pz, ep.pn};
    return true;
}

bool sinhWert(rechenkontext& k, const kdez& z, kdez& r, std::string& status) {
    return exponentialmittel(k, z, true, r, status);
}

bool coshWert(rechenkontext& k, const kdez& z, kdez& r, std::string& status) {
    return exponentialmittel(k, z, false, r, status);
}

bool tanhWert(rechenkontext& k, const kdez& z, kdez& r, std::string& status) {
    kdez s, c;
    if (!sinhWert(k, z, s, status) || !coshWert(k, negiert(z), c, status)) return false;
    if (!schritt(status, [&](std::string& st) { reziprok_kdez(k, c, st); })) return false;
    if (!schritt(status, [&](std::string& st) { multi_kdez(k, s, c, st); })) return false;
    r = s;
    return true;
}

// ln((1 + sqrt(1 + vorzeichen*x^2)) / x) in kdez arithmetic.
bool areaSekans(rechenkontext& k, const kdez& x, double vorzeichen, kdez& r, std::string& status) {
    kdez q = x;
    kdez kehrwert = x;
    return schritt(status, [&](std::string& st) { multi_kdez(k, q, x, st); }) &&
           schritt(status,
                   [&](std::string& st) {
                       q = {q.re * vorzeichen, q.im * vorzeichen, q.pz, q.pn};
                       addi_kdez(k, q, kEins, st);
                   }) &&
           schritt(status, [&](std::string& st) { potenz_kdez(k, q, 1, 2, st); }) &&
           schritt(status, [&](std::string& st) { addi_kdez(k, q, kEins, st); }) &&
           schritt(status, [&](std::string& st) { reziprok_kdez(k, kehrwert, st); }) &&
           schritt(status, [&](std::string& st) { multi_kdez(k, q, kehrwert, st); }) &&
           schritt(status, [&](std::string& st) {
               ln_kdez(k, q, st);
               r = q;
           });
}

}  // namespace

void sin_kdez(rechenkontext& k, kdez& z, std::string& status) {
    status = kStatusOk;
    if (std::isnan(z.re) || std::isnan(z.im)) {
        k.hinweis("fehlerhafter Funktionsaufruf ", 2);
        status = "001...";
        return;
    }
    const double x = plainwert(z.re, z.pz, z.pn), y = plainwert(z.im, z.pz, z.pn);
    const double ep = std::exp(y), em = std::exp(-y);
    kdez r{0.5 * std::sin(x) * (em + ep), 0.5 * std::cos(x) * (ep - em), 0, 1};
    if (!Normal(r)) {
        status = k.meldung(meldung::normal);
        return;
    }
    normal_to_null(r);
    z = r;
}

void cos_kdez(rechenkontext& k, kdez& z, std::string& status) {
    status = kStatusOk;
    const double x = plainwert(z.re, z.pz, z.pn), y = plainwert(z.im, z.pz, z.pn);
    const double ep = std::exp(y), em = std::exp(-y);
    kdez r{0.5 * std::cos(x) * (em + ep), 0.5 * std::sin(x) * (em - ep), 0, 1};
    if (!Normal(r)) {
        status = k.meldung(meldung::normal);
        return;
    }
    normal_to_null(r);
    z = r;
}

void tan_kdez(rechenkontext& k, kdez& z, std::string& status) {
    status = kStatusOk;
    kdez s = z, c = z;
    if (!schritt(status, [&](std::string& st) { sin_kdez(k, s, st); }) ||
        !schritt(status, [&](std::string& st) { cos_kdez(k, c, st); }))
        return;
    normal_to_null(c);
    if (!schritt(status, [&](std::string& st) { reziprok_kdez(k, c, st); })) return;
    if (!schritt(status, [&](std::string& st) { multi_kdez(k, s, c, st); })) return;
    uebernehmen(k, z, s, status);
}

void cot_kdez(rechenkontext& k, kdez& z, std::string& status) {
    tan_kdez(k, z, status);
    if (!statusOk(status)) return;
    kdez t = z;
    // A zero tangent fails here and stays in z.
    if (!schritt(status, [&](std::string& st) { reziprok_kdez(k, t, st); })) return;
    uebernehmen(k, z, t, status);
}

void exp_kdez(rechenkontext& k, kdez& z, std::string& status) {
    status = kStatusOk;
    const bool negativ = z.re < 0;
    const kdez w = negativ ? negiert(z) : z;
    const double x = plainwert(w.re, w.pz, w.pn), y = plainwert(w.im, w.pz, w.pn);
    // Only the real part limits the exponential; a tiny argument has x = 0 and gives 1.
    if (!(std::fabs(x) <= 709)) {
        status = k.meldung(meldung::funkti);
        return;
    }
    const double ex = std::exp(x);
    kdez r = y == 0 ? kdez{ex, 0, 0, 1} : kdez{ex * std::cos(y), ex * std::sin(y), 0, 1};
    if (!Normal(r)) {
        status = k.meldung(meldung::normal);
        return;
    }
    if (negativ && !schritt(status, [&](std::string& st) { reziprok_kdez(k, r, st); })) return;
    z = r;
}

void sinh_kdez(rechenkontext& k, kdez& z, std::string& status) {
    status = kStatusOk;
    kdez r;
    if (sinhWert(k, z, r, status)) uebernehmen(k, z, r, status);
}

void cosh_kdez(rechenkontext& k, kdez& z, std::string& status) {
    status = kStatusOk;
    kdez r;
    if (coshWert(k, z, r, status)) uebernehmen(k, z, r, status);
}

void sech_kdez(rechenkontext& k, kdez& z, std::string& status) {
    status = kStatusOk;
    kdez r;
    if (!coshWert(k, z, r, status)) return;
    reziprok_kdez(k, r, status);
    if (statusOk(status)) uebernehmen(k, z, r, status);
}

void csch_kdez(rechenkontext& k, kdez& z, std::string& status) {
    status = kStatusOk;
    if (istnull(z)) {
        status = k.meldung(meldung::csch);
        return;
    }
    kdez r;
    if (!sinhWert(k, z, r, status)) return;
    if (!schritt(status, [&](std::string& st) { reziprok_kdez(k, r, st); })) return;
    uebernehmen(k, z, r, status);
}

void tanh_kdez(rechenkontext& k, kdez& z, std::string& status) {
    status = kStatusOk;
    kdez r;
    if (tanhWert(k, z, r, status)) uebernehmen(k, z, r, status);
}

void coth_kdez(rechenkontext& k, kdez& z, std::string& status) {
    status = kStatusOk;
    kdez r;
    if (!tanhWert(k, z, r, status)) return;
    if (!schritt(status, [&](std::string& st) { reziprok_kdez(k, r, st); })) return;
    uebernehmen(k, z, r, status);
}

void ln_kdez(rechenkontext& k, kdez& z, std::string& status) {
    status = kStatusOk;
    if (istnull(z)) {
        if (!k.fidmodus) {
            status = k.meldung(meldung::ln_null);
            return;
        }
        uebernehmen(k, z, {-(k.genau + 1) * kLn10, 0, 0, 1}, status);
        return;
    }
    kdez c = z;
    if (!Normal(c)) {
        status = k.meldung(meldung::normal);
        return;
    }
    // ln|z| from mantissa and exponent: no square of the plain value that could leave the double range.
    const double lnBetrag =
        std::log(std::hypot(c.re, c.im)) + static_cast<double>(static_cast<long double>(c.pz) / c.pn * kLn10);
    uebernehmen(k, z, {lnBetrag, std::atan2(c.im == 0 ? 0.0 : c.im, c.re), 0, 1}, status);
}

void lg_kdez(rechenkontext& k, kdez& z, std::string& status) {
    kdez r = z;
    ln_kdez(k, r, status);
    if (!statusOk(status)) return;
    uebernehmen(k, z, {r.re / kLn10, r.im / kLn10, r.pz, r.pn}, status);
}

void arcsin_reell(rechenkontext& k, kdez& z, std::string& status) {
    double x;
    if (arcusArgument(k, z, "113arcsin", "112arcsin", false, x, status))
        reellesErgebnis(k, z, std::asin(x), status);
}

void arccos_reell(rechenkontext& k, kdez& z, std::string& status) {
    double x;
    if (arcusArgument(k, z, "103arccos", "102arccos", false, x, status))
        reellesErgebnis(k, z, std::acos(x), status);
}

void arctan_reell(rechenkontext& k, kdez& z, std::string& status) {
    double x;
    if (!reellesArgument(k, z, "114arctan", x, status)) return;
    reellesErgebnis(k, z, std::atan(x), status);
}

void arccot_reell(rechenkontext& k, kdez& z, std::string& status) {
    double x;
    if (!reellesArgument(k, z, "104arccot", x, status)) return;
    reellesErgebnis(k, z, kPi / 2 - std::atan(x), status);
}

// The function-table mode bounds the argument of acos and asin, which is 1/x here.
void arcsec_reell(rechenkontext& k, kdez& z, std::string& status) {
    double innen;
    if (arcusArgument(k, z, "103arcsec", "102arcsec", true, innen, status))
        reellesErgebnis(k, z, std::acos(innen), status);
}

void arccsc_reell(rechenkontext& k, kdez& z, std::string& status) {
    double innen;
    if (arcusArgument(k, z, "113arccsc", "112arccsc", true, innen, status))
        reellesErgebnis(k, z, std::asin(innen), status);
}

void arsinh_reell(rechenkontext& k, kdez& z, std::string& status) {
    double x;
    if (!reellesArgument(k, z, nachSprache(k, "115arsinh", "115arcsinh"), x, status)) return;
    // asinh keeps the odd symmetry that ln(x + sqrt(x^2 + 1)) loses for negative x.
    reellesErgebnis(k, z, std::asinh(x), status);
}

void arcosh_reell(rechenkontext& k, kdez& z, std::string& status) {
    double x;
    if (!reellesArgument(k, z, nachSprache(k, "106arcosh", "106arccosh"), x, status)) return;
    if (imDefinitionsbereich(k, x >= 1, nachSprache(k, "105arcosh", "105arccosh"), status))
        reellesErgebnis(k, z, std::acosh(x), status);
}

void artanh_reell(rechenkontext& k, kdez& z, std::string& status) {
    double x;
    if (!reellesArgument(k, z, nachSprache(k, "117artanh", "117arctanh"), x, status)) return;
    if (imDefinitionsbereich(k, std::fabs(x) < 1, nachSprache(k, "116artanh", "116arctanh"), status))
        reellesErgebnis(k, z, std::atanh(x), status);
}

void arcoth_reell(rechenkontext& k, kdez& z, std::string& status) {
    double x;
    if (!reellesArgument(k, z, nachSprache(k, "108arcoth", "108arccoth"), x, status)) return;
    if (imDefinitionsbereich(k, std::fabs(x) > 1, nachSprache(k, "107arcoth", "107arccoth"), status))
        reellesErgebnis(k, z, std::atanh(1 / x), status);
}

void arsech_reell(rechenkontext& k, kdez& z, std::string& status) {
    status = kStatusOk;
    if (z.im != 0) {
        status = k.meldung("151arsech");
        return;
    }
    bool ausserhalb = istnull(z) || lg_betrag(z) > 1;
    if (!ausserhalb) {
        const double x = std::fabs(plainwert(z.re, z.pz, z.pn));
        ausserhalb = rundeHalbWeg(x, 14) > 1;
    }
    if (ausserhalb) {
        status = k.meldung(nachSprache(k, "150arsech", "150arcsech"));
        return;
    }
    kdez r;
    if (areaSekans(k, z, -1.0, r, status)) uebernehmen(k, z, r, status);
}

void arcsch_reell(rechenkontext& k, kdez& z, std::string& status) {
    status = kStatusOk;
    if (z.im != 0) {
        status = k.meldung(nachSprache(k, "151arcsch", "151arccsch"));
        return;
    }
    if (istnull(z)) {
        status = k.meldung(nachSprache(k, "150arcsch", "150arccsch"));
        return;
    }
    // An odd function: a negative argument is taken as the negated value of its magnitude.
    const bool negativ = z.re < 0;
    kdez r;
    if (!areaSekans(k, negativ ? negiert(z) : z, 1.0, r, status)) return;
    uebernehmen(k, z, negativ ? negiert(r) : r, status);
}

void fakultaet_kdez(rechenkontext& k, kdez& z, std::string& status) {
    // n from the value: a whole number held as 8.001*10^3 must not become 8000.999...
    double n = std::fabs(plainwert(z.re, z.pz, z.pn));
    if (std::isfinite(n) && ganzzahlig(z)) n = std::round(n);
    double t = n - 1;
    if (!(t < 8000)) {
        status = k.meldung(meldung::fakult);
        return;
    }
    kdez c = z;
    if (c.re == 0) {
        c.re = 1;
        if (c.im == 0) c.pz = 0, c.pn = 1;
    } else {
        std::string st;
        for (; t > 0; t -= 1) {
            multi_kdez(k, c, {t, 0, 0, 1}, st);
            if (!statusOk(st)) {
                status = st;
                return;
            }
        }
    }
    z = c;
}

void hypergeo_kdez(rechenkontext& k, kdez& a, kdez b, kdez c, kdez z, std::string& status, int dezimalen) {
    const double eps = dezimalen >= 1 && dezimalen <= 13 ? zehner::potenz(-(dezimalen + 5)) : 1e-19;
    const bool plain =
        a.im == 0 && b.im == 0 && c.im == 0 && z.im == 0 && a.pz == 0 && b.pz == 0 && c.pz == 0 && z.pz == 0;
    if (plain) {
        const double A = a.re, B = b.re, C = c.re, Z = z.re;
        double t = A * B * Z / C, summe = 1 + t;
        for (int n = 1; n <= 1000000; ++n) {
            t = t * (A + n) * (B + n) * Z / ((C + n) * (n + 1));
            if (std::fabs(t) < eps) break;
            summe += t;
        }
        if (!std::isfinite(summe)) {
            status = k.meldung(meldung::normal);
            return;
        }
        a = {summe, 0, 0, 1};
        status = "000";
        return;
    }

    std::string st = kStatusOk;
    auto weiter = [&](auto&& f) { return schritt(status, f); };
    // t1 = a*b*z/c
    kdez t = a, kc = c;
    if (!weiter([&](std::string& s) { multi_kdez(k, t, b, s); }) ||
        !weiter([&](std::string& s) { multi_kdez(k, t, z, s); }) ||
        !weiter([&](std::string& s) { reziprok_kdez(k, kc, s); }) ||
        !weiter([&](std::string& s) { multi_kdez(k, t, kc, s); }))
        return;
    kdez summe = t;
    if (!weiter([&](std::string& s) { addi_kdez(k, summe, kEins, s); })) return;
    using uhr = std::chrono::steady_clock;
    const auto beginn = uhr::now();
    long long letzteMeldung = -1;
    for (int n = 1; n <= 100000; ++n) {
        const kdez kn{static_cast<double>(n), 0, 0, 1};
        kdez an = a, bn = b, cn = c;
        kdez n1{static_cast<double>(n + 1), 0, 0, 1};
        if (!weiter([&](std::string& s) { addi_kdez(k, an, kn, s); }) ||
            !weiter([&](std::string& s) { addi_kdez(k, bn, kn, s); }) ||
            !weiter([&](std::string& s) { addi_kdez(k, cn, kn, s); }) ||
            !weiter([&](std::string& s) { multi_kdez(k, an, bn, s); }) ||
            !weiter([&](std::string& s) { multi_kdez(k, an, z, s); }) ||
            !weiter([&](std::string& s) { multi_kdez(k, cn, n1, s); }) ||
            !weiter([&](std::string& s) { reziprok_kdez(k, cn, s); }) ||
            !weiter([&](std::string& s) { multi_kdez(k, t, an, s); }) ||
            !weiter([&](std::string& s) { multi_kdez(k, t, cn, s); }))
            return;
        if (betrag_kdez(t) < eps) break;
        if (!weiter([&](std::string& s) {
                addi_kdez(k, summe, t, s);
                st = s;
            }))
            return;
        if ((n & 1023) == 0 && uhr::now() - beginn > std::chrono::seconds(5)) {
            const long long sek = std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
            if (sek % 5 == 0 && sek != letzteMeldung) {
                letzteMeldung = sek;
                char buf[32];
                std::snprintf(buf, sizeof buf, "Zyklus:%5d%%", n / 1000);
                k.hinweis(buf, 0);
            }
        }
    }
    a = summe;
    status = st;
}

void pn_kdez(rechenkontext& k, kdez& z, std::int64_t n, std::string& status) {
    status = kStatusOk;
    if (n < -1) {
        status = k.meldung(meldung::pn_grad);
        return;
    }
    if (n == -1) {
        z = {0, 0, 0, 1};
        return;
    }
    if (n == 0) {
        z = kEins;
        return;
    }
    kdez vor = kEins, p = z;
    for (std::int64_t i = 1; i < n; ++i) {
        const double c1 = static_cast<double>(2 * i + 1) / static_cast<double>(i + 1);
        const double c2 = -static_cast<double>(i) / static_cast<double>(i + 1);
        kdez neu = p, rest = vor;
        if (!schritt(status, [&](std::string& st) { multi_kdez(k, neu, z, st); }) ||
            !schritt(status,
                     [&](std::string& st) {
                         multi_kdez(k, neu, {c1, 0, 0, 1}, st);
                     }) ||
            !schritt(status,
                     [&](std::string& st) {
                         multi_kdez(k, rest, {c2, 0, 0, 1}, st);
                     }) ||
            !schritt(status, [&](std::string& st) { addi_kdez(k, neu, rest, st); }))
            return;
        vor = p;
        p = neu;
    }
    uebernehmen(k, z, p, status);
}

void qn_kdez(rechenkontext& k, kdez& z, std::int64_t n, std::string& status) {
    status = kStatusOk;
    if (n < 0) {
        status = k.meldung(meldung::pn_grad);
        return;
    }
    // The series in 1/z^2 converges only outside the unit circle.
    if (!(lg_betrag(z) > 0)) {
        status = k.meldung(meldung::qn_bereich);
        return;
    }
    const double nd = static_cast<double>(n);
    kdez a{(1 + nd) / 2, 0, 0, 1};
    const kdez b{nd / 2 + 1, 0, 0, 1}, c{nd + 1.5, 0, 0, 1};
    kdez u = z;
    // c_n = 2^n (n!)^2 / (2n+1)! through the logarithm of the gamma function, kept as a kdez.
    const double lgcn = (nd * std::numbers::ln2 + 2 * std::lgamma(nd + 1) - std::lgamma(2 * nd + 2)) / kLn10;
    const double dek = std::floor(lgcn);
    const kdez cn{std::pow(10.0, lgcn - dek), 0, static_cast<std::int64_t>(dek), 1};
    kdez zp = z;
    if (!schritt(status, [&](std::string& st) { multi_kdez(k, u, z, st); }) ||
        !schritt(status, [&](std::string& st) { reziprok_kdez(k, u, st); }))
        return;
    if (!Normal(u)) {
        status = k.meldung(meldung::normal);
        return;
    }
    if (!schritt(status, [&](std::string& st) { hypergeo_kdez(k, a, b, c, u, st, k.genau); }) ||
        !schritt(status, [&](std::string& st) { potenz_kdez(k, zp, -(n + 1), 1, st); }) ||
        !schritt(status, [&](std::string& st) { multi_kdez(k, a, zp, st); }) ||
        !schritt(status, [&](std::string& st) { multi_kdez(k, a, cn, st); }))
        return;
    uebernehmen(k, z, a, status);
}

void gamma_kdez(rechenkontext& k, kdez&, std::string& status) { status = k.meldung(meldung::gamma); }

void pnm_kdez(rechenkontext& k, kdez&, std::int64_t, std::int64_t, std::string& status) {
    status = k.meldung(meldung::pnm);
}

void qnm_kdez(rechenkontext& k, kdez&, std::int64_t, std::int64_t, std::string& status) {
    status = k.meldung(meldung::qnm);
}

}  // namespace kalvera
