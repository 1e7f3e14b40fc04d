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

// z1/n1 + z2/n2 with the common case of whole exponents kept inline.
inline bool exponentensumme(std::int64_t z1, std::int64_t n1, std::int64_t z2, std::int64_t n2,
                            std::int64_t& z, std::int64_t& n) {
    if (n1 == 1 && n2 == 1) {
        if (!bruch::plus(z1, z2, z)) return false;
        n = 1;
        return true;
    }
    return bruch::summe(z1, n1, z2, n2, z, n);
}

// `gekuerzt`: the exponent fraction is known to be reduced with a positive denominator, so that adding
// whole decades keeps it reduced.
inline bool normalform(kdez& z, bool gekuerzt) {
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
        // Dividing by the exact power of ten gives the correctly rounded mantissa.
        if (d >= 1 && d <= zehner::detail::kNahGrenze) {
            const double teiler = zehner::detail::nah(d);
            re /= teiler;
            im /= teiler;
        } else {
            re = zehner::mal(re, -d);
            im = zehner::mal(im, -d);
        }
        if (std::fabs(reellFuehrt ? re : im) > 10.0) {
            re /= 10.0;
            im /= 10.0;
            ++d;
        }
    }
    std::int64_t pz = z.pz, pn = z.pn;
    if (pn == 1 || gekuerzt) {
        std::int64_t dekaden;
        if (d != 0 && !(bruch::mal(d, pn, dekaden) && bruch::plus(pz, dekaden, pz))) return false;
    } else if (!bruch::summe(z.pz, z.pn, d, 1, pz, pn)) {
        return false;
    }
    z = {re, im, pz, pn};
    return true;
}

// Normal() with its steps inlined.
inline bool normalisieren(kdez& z) {
    const double a = std::fabs(z.re), b = std::fabs(z.im);
    if (z.pn == 1 && a >= 0.1 && a <= 10.0 && b <= 1e15 * a) return true;
    return normalform(z, false);
}

// The same for a number whose exponent fraction is known to be reduced with a positive denominator (as
// every result of the kernel's exponent arithmetic is): the mantissa alone decides.
inline bool normalisieren_gekuerzt(kdez& z) { return detail::normalImBereich(z) || normalform(z, true); }

// Kernel steps report a failure by its message key, success by nullptr.
using Fehler = const std::string*;

inline kdezstatus gemeldet(const rechenkontext& k, Fehler f) {
    kdezstatus status;
    if (f) status.fehler(k, *f);
    return status;
}

// z2 in normal form with a reduced exponent fraction.
inline Fehler produkt_normal(kdez& z1, const kdez& z2) {
    kdez a = z1;
    if (!normalisieren(a)) return &meldung::normal;
    std::int64_t pz, pn;
    if (!exponentensumme(a.pz, a.pn, z2.pz, z2.pn, pz, pn)) return &meldung::bruch;
    z1 = {a.re * z2.re - a.im * z2.im, a.re * z2.im + a.im * z2.re, pz, pn};
    return nullptr;
}

inline Fehler produkt(kdez& z1, kdez z2) {
    if (!normalisieren(z2)) return &meldung::normal;
    return produkt_normal(z1, z2);
}

// The reciprocal of z, whose exponent fraction is then reduced with a positive denominator.
inline Fehler kehrwert(const rechenkontext& k, kdez& z) {
    kdez c = z;
    if (!normalisieren(c)) return &meldung::normal;
    double n = std::max(std::fabs(c.re), std::fabs(c.im));
    if (n == 0 && k.fidmodus) {
        // Poles of a function table or graph: zero stands for 10^-(genau+1).
        c = {zehner::potenz(-(k.genau + 1)), 0, 0, 1};
        n = c.re;
    }
    if (n == 0) return &meldung::rezipr;
    if (c.pz == INT64_MIN) return &meldung::bruch;
    const double d = c.re * c.re + c.im * c.im;
    const double re = c.re / d, im = -c.im / d;
    z = {re, c.im == 0 ? 0.0 : im, -c.pz, c.pn};
    return nullptr;
}

}  // namespace

std::string kdezstatus::text() const {
    if (kontext_ != nullptr) return kontext_->meldung(text_);
    return std::string(schluessel());
}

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

bool detail::normal_schritte(kdez& z) { return normalform(z, false); }

kdezstatus detail::summe_allgemein(rechenkontext& k, kdez& z1, double re2, double im2, std::int64_t pz2,
                                   std::int64_t pn2) {
    kdezstatus status;
    const kdez z2{re2, im2, pz2, pn2};
    // A zero addend takes no part: its exponent would otherwise decide the scale of the sum.
    if (istnull(z2)) return status;
    if (istnull(z1)) {
        z1 = z2;
        return status;
    }
    kdez a = z1, b = z2;
    if (!normalisieren(a) || !normalisieren(b)) {
        status.fehler(k, meldung::normal);
        return status;
    }
    // The addend with the larger exponent keeps it; equal exponents keep the second one's.
    const bool ersterGroesser = bruch::vergleich(a.pz, a.pn, b.pz, b.pn) > 0;
    const kdez& g = ersterGroesser ? a : b;
    const kdez& s = ersterGroesser ? b : a;
    // The smaller addend moves by the exponent difference, whole decades at most 100000 (far below the
    // last digit of the larger one); a fractional difference goes into a factor below 10.
    constexpr std::int64_t kWeit = 100000;
    double faktor = 1;
    std::int64_t dk;
    if (g.pn == 1 && s.pn == 1) {
        // g.pz - s.pz >= 0 lies below 2^64: unsigned arithmetic gives it exactly.
        const std::uint64_t abstand = static_cast<std::uint64_t>(g.pz) - static_cast<std::uint64_t>(s.pz);
        dk = abstand > static_cast<std::uint64_t>(kWeit) ? -kWeit : -static_cast<std::int64_t>(abstand);
    } else {
        // Each exponent as its whole part (floor) and a remainder in [0, 1).
        auto zerlegt = [](const kdez& z, std::int64_t& ganz, double& rest) {
            ganz = z.pz / z.pn;
            std::int64_t r = z.pz % z.pn;
            if (r < 0) {
                --ganz;
                r += z.pn;
            }
            rest = static_cast<double>(r) / static_cast<double>(z.pn);
        };
        std::int64_t gg, sg;
        double gr, sr;
        zerlegt(g, gg, gr);
        zerlegt(s, sg, sr);
        const std::uint64_t abstand = static_cast<std::uint64_t>(gg) - static_cast<std::uint64_t>(sg);
        double bruchteil = sr - gr;  // in (-1, 1)
        dk = abstand > static_cast<std::uint64_t>(kWeit) ? -kWeit : -static_cast<std::int64_t>(abstand);
        if (bruchteil < 0) {
            bruchteil += 1;
            --dk;
        }
        faktor = std::pow(10.0, bruchteil);
    }
    const double re = g.re + zehner::mal(s.re * faktor, dk);
    const double im = g.im + zehner::mal(s.im * faktor, dk);
    z1 = {re, im, g.pz, g.pn};
    return status;
}

void addi_kdez(rechenkontext& k, kdez& z1, kdez z2, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { addi_kdez(k, z1, z2, s); });
}

kdezstatus detail::produkt_allgemein(rechenkontext& k, kdez& z1, double re2, double im2, std::int64_t pz2,
                                     std::int64_t pn2) {
    return gemeldet(k, produkt(z1, {re2, im2, pz2, pn2}));
}

void multi_kdez(rechenkontext& k, kdez& z1, kdez z2, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { multi_kdez(k, z1, z2, s); });
}

kdezstatus detail::quotient_allgemein(rechenkontext& k, kdez& z1, double re2, double im2, std::int64_t pz2,
                                      std::int64_t pn2) {
    kdez z2{re2, im2, pz2, pn2};
    Fehler f = kehrwert(k, z2);
    if (!f) f = normalisieren_gekuerzt(z2) ? produkt_normal(z1, z2) : &meldung::normal;
    return gemeldet(k, f);
}

void divi_kdez(rechenkontext& k, kdez& z1, kdez z2, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { divi_kdez(k, z1, z2, s); });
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

void reziprok_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    status = gemeldet(k, kehrwert(k, z));
    if (status.ok()) status.setzen(detail::kReziprok);
}

void reziprok_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { reziprok_kdez(k, z, s); });
}

namespace {

// z^n by squaring.
Fehler ganzpotenz(kdez& z, std::uint64_t n) {
    kdez ergebnis{1, 0, 0, 1};
    kdez f = z;
    while (n != 0) {
        if (n & 1) {
            if (Fehler fehler = produkt(ergebnis, f)) return fehler;
        }
        n >>= 1;
        if (n != 0) {
            if (Fehler fehler = produkt(f, f)) return fehler;
        }
    }
    z = ergebnis;
    return nullptr;
}

}  // namespace

void ganzexpo_kdez(rechenkontext& k, kdez& z, std::uint64_t n, kdezstatus& status) {
    status = gemeldet(k, ganzpotenz(z, n));
}

void ganzexpo_kdez(rechenkontext& k, kdez& z, std::uint64_t n, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { ganzexpo_kdez(k, z, n, s); });
}

namespace {

// The principal square root of a mantissa, turned into the upper half-plane where the base angle in
// [0, 2pi) halved lies. Mantissa parts stay far inside the double range (|re| <= 10, |im| <= 10^16), so
// the modulus needs no scaling: sqrt((|re| + |z|) / 2) and the other part from it without cancellation.
inline std::complex<double> hauptwurzel(double re, double im) {
    if (im == 0) im = 0.0;  // -0 counts as an angle of 0
    const double betrag = std::sqrt(re * re + im * im);
    const double t = std::sqrt((std::fabs(re) + betrag) * 0.5);
    double wr, wi;
    if (re >= 0) {
        wr = t;
        wi = im / (2 * t);
    } else {
        wr = std::fabs(im) / (2 * t);
        wi = im < 0 ? -t : t;
    }
    if (wi < 0) return {-wr, -wi};
    return {wr, wi};
}

// The exponent fraction of a square root, at once for a whole exponent (half of an even one, an odd one
// over 2).
inline bool halberExponent(const kdez& c, std::int64_t& ez, std::int64_t& en) {
    if (c.pn != 1) return bruch::produkt(c.pz, c.pn, 1, 2, ez, en);
    const bool gerade = c.pz % 2 == 0;
    ez = gerade ? c.pz / 2 : c.pz;
    en = gerade ? 1 : 2;
    return true;
}

// z^(1/2), the most frequent power, on a short path of its own.
Fehler quadratwurzel(kdez& z) {
    kdez c = z;
    if (!normalisieren(c)) return &meldung::normal;
    std::int64_t ez, en;
    if (!halberExponent(c, ez, en)) return &meldung::bruch;
    std::complex<double> w;
    if (c.re * c.re + c.im * c.im != 0) w = hauptwurzel(c.re, c.im);
    kdez r{w.real(), w.imag(), ez, en};
    if (!normalisieren_gekuerzt(r)) return &meldung::normal;
    z = r;
    return nullptr;
}

Fehler potenz(rechenkontext& k, kdez& z, std::int64_t p, std::int64_t q, bool zweig) {
    if (q == 0) return &meldung::bruch;
    const std::int64_t a = p < 0 ? -p : p;
    const std::int64_t b = q < 0 ? -q : q;
    const bool negativ = p != 0 && ((p < 0) != (q < 0));
    kdez c = z;
    if (!normalisieren(c)) return &meldung::normal;
    if (p == 0) {
        z = {1, 0, 0, 1};
        return nullptr;
    }
    // From here on the exponent fraction of c is reduced with a positive denominator.
    if (b == 1) {
        if (Fehler f = ganzpotenz(c, static_cast<std::uint64_t>(a))) return f;
    } else {
        std::int64_t ez, en;
        if (!(a == 1 && b == 2 ? halberExponent(c, ez, en) : bruch::produkt(c.pz, c.pn, a, b, ez, en)))
            return &meldung::bruch;
        const double r2 = c.re * c.re + c.im * c.im;
        if (r2 == 0) {
            c = {0, 0, ez, en};
        } else if (!zweig && a == 1 && b == 2) {
            const std::complex<double> w = hauptwurzel(c.re, c.im);
            c = {w.real(), w.imag(), ez, en};
        } else {
            constexpr double pi = std::numbers::pi;
            double phi = std::atan2(c.im == 0 ? 0.0 : c.im, c.re);
            if (phi < 0) phi += 2 * pi;
            // An odd root of a negative real: the real root lies on the first branch.
            const bool reell = zweig && c.im == 0 && c.re < 0 && (b % 2) == 1;
            if (reell) phi += static_cast<double>(b - 1) * pi;
            const double hoch = static_cast<double>(a) / (2.0 * static_cast<double>(b));
            double rho = std::pow(r2, hoch);
            if (reell) {
                // From |re| itself, so that perfect powers stay exact: (-8)^(1/3) is -2.
                const double basis = -c.re;
                rho = a == 1 && b == 3 ? std::cbrt(basis)
                                       : std::pow(basis, static_cast<double>(a) / static_cast<double>(b));
            }
            if (!std::isnormal(rho)) {
                // rho = (r^2)^(a/2b) lies beyond the double range: its decade goes into the exponent.
                const double lgrho = std::log10(r2) * hoch;
                const double dek = std::floor(lgrho);
                if (std::fabs(dek) > 9e18 || !bruch::summe(ez, en, static_cast<std::int64_t>(dek), 1, ez, en))
                    return &meldung::bruch;
                rho = std::pow(10.0, lgrho - dek);
            }
            double theta = phi * static_cast<double>(a) / static_cast<double>(b);
            std::int64_t ast = 1;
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
                ast = k.pvresultsci[index - 1];
                if (ast == 0) ast = 1;
                theta += 2 * pi * static_cast<double>(ast - 1) / static_cast<double>(b);
            }
            // On the real branch the angle is a multiple of pi: the sign of the power, no rounding noise.
            if (reell && ast == 1)
                c = {a % 2 == 1 ? -rho : rho, 0, ez, en};
            else
                c = {rho * std::cos(theta), rho * std::sin(theta), ez, en};
        }
    }
    if (negativ) {
        if (Fehler f = kehrwert(k, c)) return f;
    }
    if (!normalisieren_gekuerzt(c)) return &meldung::normal;
    z = c;
    return nullptr;
}

}  // namespace

void potenz_kdez(rechenkontext& k, kdez& z, std::int64_t p, std::int64_t q, kdezstatus& status) {
    status = gemeldet(k, p == 1 && q == 2 ? quadratwurzel(z) : potenz(k, z, p, q, false));
}

void potenz_kdez(rechenkontext& k, kdez& z, std::int64_t p, std::int64_t q, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { potenz_kdez(k, z, p, q, s); });
}

void potenz_kdez_zweig(rechenkontext& k, kdez& z, std::int64_t p, std::int64_t q, kdezstatus& status) {
    status = gemeldet(k, potenz(k, z, p, q, true));
}

void potenz_kdez_zweig(rechenkontext& k, kdez& z, std::int64_t p, std::int64_t q, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { potenz_kdez_zweig(k, z, p, q, s); });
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

void abs_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    status = {};
    kdez w = z;
    multi_kdez(k, w, kdez{z.re, -z.im, z.pz, z.pn}, status);
    if (status.ok()) potenz_kdez(k, w, 1, 2, status);
    if (!status.ok()) return;
    w.im = 0;
    z = w;
}

void abs_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { abs_kdez(k, z, s); });
}

void arg_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { arg_kdez(k, z, s); });
}

void arg_kdez(rechenkontext&, kdez& z, kdezstatus& status) {
    status = {};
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
