#include "quantities/kdez.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>

#include "quantities/bruchrechnung.h"
#include "quantities/rechenkontext.h"
#include "quantities/zehnerpotenz.h"

namespace kalvera {
namespace {

// Below this magnitude a leading mantissa part is moved into the exponent even where the normal form
// would allow it to stay small: two such parts multiplied must not underflow.
constexpr double kKlein = 1e-17;

bool istZehnerbereich(double a) { return a >= 0.1 && a <= 10.0; }

}  // namespace

void move4(double& a, double& b, std::int64_t& c, std::int64_t& d, double w, double x, std::int64_t y,
           std::int64_t z) {
    a = w;
    b = x;
    c = y;
    d = z;
}

void bruchoptimierung(std::int64_t& zaehler, std::int64_t& nenner) {
    std::int64_t z, n;
    if (nenner != 0 && bruch::kuerzen(zaehler, nenner, z, n)) {
        zaehler = z;
        nenner = n;
    }
}

bool detail::normal_schritte(kdez& z) {
    const double a = std::fabs(z.re), b = std::fabs(z.im);
    if (!std::isfinite(z.re) || !std::isfinite(z.im) || z.pn == 0) return false;

    int d = 0;
    bool reellFuehrt = true;
    if (a == 0 && b == 0) {
        d = 0;
    } else if (a >= 1e-15 * b) {
        // The real part leads: into [1, 10] unless it is already in [0.1, 10] or negligibly small.
        if (!istZehnerbereich(a) && !(a >= kKlein && a < 1e-14)) d = zehner::dekade(a);
    } else {
        // The real part is negligible beside the imaginary part, which keeps its digits unless it is
        // very large or very small.
        reellFuehrt = false;
        if (!(a < 1e-14 && b >= kKlein && b < 1e15)) d = zehner::dekade(b);
    }
    double re = z.re, im = z.im;
    if (d != 0) {
        re = zehner::mal(re, -d);
        im = zehner::mal(im, -d);
        if (std::fabs(reellFuehrt ? re : im) > 10.0) {
            re /= 10.0;
            im /= 10.0;
            ++d;
        }
    }
    std::int64_t pz = z.pz, pn = z.pn;
    if ((d != 0 || pn != 1) && !bruch::summe(z.pz, z.pn, d, 1, pz, pn)) return false;
    z = {re, im, pz, pn};
    return true;
}

void addi_kdez(rechenkontext& k, kdez& z1, kdez z2, std::string& status) {
    status = kStatusOk;
    // A zero addend takes no part: its exponent would otherwise decide the scale of the sum.
    if (istnull(z2)) return;
    if (istnull(z1)) {
        z1 = z2;
        return;
    }
    kdez a = z1, b = z2;
    if (!Normal(a) || !Normal(b)) {
        status = k.meldung(meldung::normal);
        return;
    }
    // The addend with the larger exponent keeps it; equal exponents keep the second one's.
    const bool ersterGroesser = bruch::vergleich(a.pz, a.pn, b.pz, b.pn) > 0;
    const kdez& g = ersterGroesser ? a : b;
    const kdez& s = ersterGroesser ? b : a;
    double re, im;
    if (g.pn == 1 && s.pn == 1) {
        const bruch::i128 diff = static_cast<bruch::i128>(s.pz) - g.pz;  // <= 0
        const std::int64_t dk = diff < -100000 ? -100000 : static_cast<std::int64_t>(diff);
        re = g.re + zehner::mal(s.re, dk);
        im = g.im + zehner::mal(s.im, dk);
    } else {
        const bruch::i128 zaehler =
            static_cast<bruch::i128>(s.pz) * g.pn - static_cast<bruch::i128>(g.pz) * s.pn;
        const long double diff = static_cast<long double>(zaehler) / (static_cast<long double>(s.pn) * g.pn);
        const double ganz = static_cast<double>(std::floor(diff));
        const double faktor = std::pow(10.0, static_cast<double>(diff - ganz));
        const std::int64_t dk = ganz < -100000 ? -100000 : static_cast<std::int64_t>(ganz);
        re = g.re + zehner::mal(s.re * faktor, dk);
        im = g.im + zehner::mal(s.im * faktor, dk);
    }
    z1 = {re, im, g.pz, g.pn};
}

void multi_kdez(rechenkontext& k, kdez& z1, kdez z2, std::string& status) {
    status = kStatusOk;
    kdez a = z1;
    if (!Normal(z2) || !Normal(a)) {
        status = k.meldung(meldung::normal);
        return;
    }
    std::int64_t pz, pn;
    if (!bruch::summe(a.pz, a.pn, z2.pz, z2.pn, pz, pn)) {
        status = k.meldung(meldung::bruch);
        return;
    }
    z1 = {a.re * z2.re - a.im * z2.im, a.re * z2.im + a.im * z2.re, pz, pn};
}

void multi_kdz(double& re1, double& im1, double re2, double im2) {
    const double re = re1 * re2 - im1 * im2;
    im1 = re1 * im2 + im1 * re2;
    re1 = re;
}

void divis_kdz(double& re1, double& im1, double re2, double im2) {
    const double d = re2 * re2 + im2 * im2;
    const double re = (re1 * re2 + im1 * im2) / d;
    im1 = (im1 * re2 - re1 * im2) / d;
    re1 = re;
}

void reziprok_kdez(rechenkontext& k, kdez& z, std::string& status) {
    status = kStatusReziprok;
    kdez c = z;
    if (!Normal(c)) {
        status = k.meldung(meldung::normal);
        return;
    }
    double n = std::max(std::fabs(c.re), std::fabs(c.im));
    if (n == 0 && k.fidmodus) {
        // Poles of a function table or graph: zero stands for 10^-(genau+1).
        c = {zehner::potenz(-(k.genau + 1)), 0, 0, 1};
        n = c.re;
    }
    if (n == 0) {
        status = k.meldung(meldung::rezipr);
        return;
    }
    const double d = c.re * c.re + c.im * c.im;
    z = {c.re / d, c.im == 0 ? 0.0 : -c.im / d, -c.pz, c.pn};
}

void ganzexpo_kdez(rechenkontext& k, kdez& z, std::uint64_t n, std::string& status) {
    status = kStatusOk;
    kdez ergebnis{1, 0, 0, 1};
    kdez f = z;
    std::string st;
    while (n != 0) {
        if (n & 1) {
            multi_kdez(k, ergebnis, f, st);
            if (!statusOk(st)) {
                status = st;
                return;
            }
        }
        n >>= 1;
        if (n != 0) {
            multi_kdez(k, f, f, st);
            if (!statusOk(st)) {
                status = st;
                return;
            }
        }
    }
    z = ergebnis;
}

namespace {

void potenz(rechenkontext& k, kdez& z, std::int64_t p, std::int64_t q, std::string& status, bool zweig) {
    status = kStatusOk;
    if (q == 0) {
        status = k.meldung(meldung::bruch);
        return;
    }
    const std::int64_t a = p < 0 ? -p : p;
    const std::int64_t b = q < 0 ? -q : q;
    const bool negativ = p != 0 && ((p < 0) != (q < 0));
    kdez c = z;
    if (!Normal(c)) {
        status = k.meldung(meldung::normal);
        return;
    }
    if (p == 0) {
        z = {1, 0, 0, 1};
        return;
    }
    std::string st;
    if (b == 1) {
        ganzexpo_kdez(k, c, static_cast<std::uint64_t>(a), st);
        if (!statusOk(st)) {
            status = st;
            return;
        }
    } else {
        std::int64_t ez, en;
        if (!bruch::produkt(c.pz, c.pn, a, b, ez, en)) {
            status = k.meldung(meldung::bruch);
            return;
        }
        const double r2 = c.re * c.re + c.im * c.im;
        if (r2 == 0) {
            c = {0, 0, ez, en};
        } else if (!zweig && a == 1 && b == 2) {
            // Square root: the library root, turned into the upper half-plane where the base angle in
            // [0, 2pi) halved lies.
            std::complex<double> w = std::sqrt(std::complex<double>(c.re, c.im == 0 ? 0.0 : c.im));
            if (w.imag() < 0) w = -w;
            c = {w.real(), w.imag(), ez, en};
        } else {
            constexpr double pi = std::numbers::pi;
            double phi = std::atan2(c.im == 0 ? 0.0 : c.im, c.re);
            if (phi < 0) phi += 2 * pi;
            if (zweig && c.im == 0 && c.re < 0 && (b % 2) == 1) phi += static_cast<double>(b - 1) * pi;
            const double hoch = static_cast<double>(a) / (2.0 * static_cast<double>(b));
            double rho = std::pow(r2, hoch);
            if (!std::isnormal(rho)) {
                // rho = (r^2)^(a/2b) lies beyond the double range: its decade goes into the exponent.
                const double lgrho = std::log10(r2) * hoch;
                const double dek = std::floor(lgrho);
                if (std::fabs(dek) > 9e18 ||
                    !bruch::summe(ez, en, static_cast<std::int64_t>(dek), 1, ez, en)) {
                    status = k.meldung(meldung::bruch);
                    return;
                }
                rho = std::pow(10.0, lgrho - dek);
            }
            double theta = phi * static_cast<double>(a) / static_cast<double>(b);
            if (zweig) {
                int index = k.pvresindex + 1;
                if (index > 9) {
                    index = 10;
                    k.hinweis("zu viele Schachtelaufrufe >9 --> 10", 0.1);
                }
                k.pvresindex = index;
                k.pvresults[index - 1] = b;
                k.pvresultsbasis[index - 1] = {c.re,
                                               c.im,
                                               static_cast<double>(c.pz),
                                               static_cast<double>(c.pn),
                                               static_cast<double>(p),
                                               static_cast<double>(q),
                                               rho,
                                               static_cast<double>(ez),
                                               static_cast<double>(en),
                                               theta};
                std::int64_t ast = k.pvresultsci[index - 1];
                if (ast == 0) ast = 1;
                theta += 2 * pi * static_cast<double>(ast - 1) / static_cast<double>(b);
            }
            c = {rho * std::cos(theta), rho * std::sin(theta), ez, en};
        }
    }
    if (negativ) {
        reziprok_kdez(k, c, st);
        if (!statusOk(st)) {
            status = st;
            return;
        }
    }
    if (!Normal(c)) {
        status = k.meldung(meldung::normal);
        return;
    }
    z = c;
}

}  // namespace

void potenz_kdez(rechenkontext& k, kdez& z, std::int64_t p, std::int64_t q, std::string& status) {
    potenz(k, z, p, q, status, false);
}

void potenz_kdez_zweig(rechenkontext& k, kdez& z, std::int64_t p, std::int64_t q, std::string& status) {
    potenz(k, z, p, q, status, true);
}

double plainwert(double m, std::int64_t pz, std::int64_t pn) {
    if (pn < 0) {
        pz = -pz;
        pn = -pn;
    }
    return zehner::mal_bruch(m, pz, pn);
}

double betrag_kdez(const kdez& z) { return plainwert(std::hypot(z.re, z.im), z.pz, z.pn); }

double lg_betrag(const kdez& z) {
    return std::log10(std::hypot(z.re, z.im)) + static_cast<double>(z.pz) / static_cast<double>(z.pn);
}

bool istnull(const kdez& z) { return z.re == 0 && z.im == 0; }

void abs_kdez(rechenkontext& k, kdez& z, std::string& status) {
    status = kStatusOk;
    kdez w = z;
    std::string st;
    multi_kdez(k, w, kdez{z.re, -z.im, z.pz, z.pn}, st);
    if (statusOk(st)) potenz_kdez(k, w, 1, 2, st);
    if (!statusOk(st)) {
        status = st;
        return;
    }
    w.im = 0;
    z = w;
}

void arg_kdez(rechenkontext& k, kdez& z, std::string& status) {
    (void)k;
    status = kStatusOk;
    // The scale 10^(pz/pn) is positive: the mantissa has the number's angle, whatever its range.
    const double winkel = istnull(z) ? 0.0 : std::atan2(z.im == 0 ? 0.0 : z.im, z.re);
    z = {winkel, 0, 0, 1};
    Normal(z);
}

void normal_to_null(kdez& z) {
    std::int64_t pz = z.pz, pn = z.pn;
    if (pn < 0) {
        pz = -pz;
        pn = -pn;
    }
    if (bruch::vergleich(pz, pn, -15, 1) < 0) z = {0, 0, 0, 1};
}

std::string nullvergleichszeichen(double x, int) {
    if (std::fabs(x) < 1e-14) return "=";
    return x < 0 ? "<" : ">";
}

void ganzzahlexponent(kdez& z) {
    if (z.pn == 1 || z.pn == 0) return;
    if (z.pn < 0) {
        z.pz = -z.pz;
        z.pn = -z.pn;
    }
    // Floor division: only the fractional part of the exponent moves into the mantissa.
    std::int64_t ganz = z.pz / z.pn, rest = z.pz % z.pn;
    if (rest < 0) {
        --ganz;
        rest += z.pn;
    }
    if (rest != 0) {
        const double f = std::pow(10.0, static_cast<double>(rest) / static_cast<double>(z.pn));
        z.re *= f;
        z.im *= f;
    }
    z.pz = ganz;
    z.pn = 1;
}

bool ganzzahlig(const kdez& z) {
    if (istnull(z)) return true;
    const double e = static_cast<double>(z.pz) / static_cast<double>(z.pn);
    const double lgx = z.re == 0 ? -HUGE_VAL : std::log10(std::fabs(z.re)) + e;
    if (z.im != 0) {
        const double lgy = std::log10(std::fabs(z.im)) + e;
        if (lgy > -14 + std::max(0.0, lgx)) return false;
    }
    if (lgx >= 16) return true;  // beyond 16 digits every double is a whole number
    if (lgx < -15) return true;  // within the tolerance of 0
    const double x = plainwert(z.re, z.pz, z.pn);
    return std::fabs(x - std::round(x)) <= 1e-14 * std::max(1.0, std::fabs(x));
}

double ganzzahl_kdez(const kdez& z) {
    if (!ganzzahlig(z)) return 0;
    const double x = plainwert(z.re, z.pz, z.pn);
    return std::isfinite(x) ? std::round(x) : 0;
}

std::int64_t ergebnisindex(rechenkontext& k, const kdez& z, int index) {
    if (index < 1 || index > 10) return 1;
    std::int64_t ast = k.pvresultsci[index - 1];
    if (ast == 0) ast = 1;
    if (!k.indexmodus && ast == 1 && k.resultatnr == 0 && z.im == 0 && (z.pn % 2) != 0) {
        ast = (z.pn + 1) / 2;
        char buf[200];
        std::snprintf(buf, sizeof buf, "Xindex=%d,NM: resnr=%d,rz=%.4f,iz=%.4f,pn=%lld-->%lld", index,
                      k.resultatnr, z.re, z.im, static_cast<long long>(z.pn), static_cast<long long>(ast));
        k.hinweis(buf, 2);
    }
    return ast;
}

}  // namespace kalvera
