#pragma once
// Complex decimal numbers: a complex double mantissa and an exact rational power of ten,
// value (re + i*im) * 10^(pz/pn). The exponent is kept apart so that products and powers never leave
// the range of the mantissa's doubles.

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "quantities/bruchrechnung.h"
#include "quantities/kdez_status.h"
#include "quantities/zehnerpotenz.h"

namespace kalvera {

struct rechenkontext;

struct kdez {
    double re = 0;
    double im = 0;
    std::int64_t pz = 0;
    std::int64_t pn = 1;
    bool operator==(const kdez&) const = default;
};

// Status texts of the kernel; failures come from the context's message function.
inline const std::string kStatusOk{detail::kOk};
inline const std::string kStatusReziprok{detail::kReziprok};
inline bool statusOk(const std::string& status) {
    return status.size() >= 3 && status[0] == '0' && status[1] == '0' && status[2] == '0';
}

// Message keys of the kernel.
namespace meldung {
inline const std::string rezipr = "150rezipr";  // reciprocal of zero
inline const std::string bruch = "170bruch_";   // exponent fraction beyond the 64-bit range
inline const std::string normal = "171normal";  // mantissa not a finite number
}  // namespace meldung

void move4(double& a, double& b, std::int64_t& c, std::int64_t& d, double w, double x, std::int64_t y,
           std::int64_t z);
// Reduces numerator/denominator to lowest terms; 0/n becomes 0/1; the sign goes to the numerator.
void bruchoptimierung(std::int64_t& zaehler, std::int64_t& nenner);

// Normal form: value unchanged, |re| <= 10, a real part below 1 in magnitude at least 0.1 or below
// 10^-14, fraction reduced. False (number unchanged) when a mantissa part is not finite or the exponent
// would leave the 64-bit range.
namespace detail {
bool normal_schritte(kdez& z);
// A quick test that a number is in normal form with a whole exponent, as most numbers are: |re| in
// [0.1, 10] and |im| at most 10^13 (which is certainly below 10^15 |re|), as unsigned comparisons of the
// bit patterns, which order non-negative doubles as their values and NaN above all. A normal number with
// a larger imaginary part fails it and takes the general path.
inline bool istNormal(const kdez& z) {
    constexpr std::uint64_t ohneVorzeichen = ~(std::uint64_t{1} << 63);
    constexpr std::uint64_t unten = std::bit_cast<std::uint64_t>(0.1),
                            oben = std::bit_cast<std::uint64_t>(10.0),
                            imGrenze = std::bit_cast<std::uint64_t>(1e13);
    const std::uint64_t a = std::bit_cast<std::uint64_t>(z.re) & ohneVorzeichen,
                        b = std::bit_cast<std::uint64_t>(z.im) & ohneVorzeichen;
    return ((a - unten <= oben - unten) & (b <= imGrenze)) && z.pn == 1;
}
// The normal form in line, with the steps and roundings of Normal(), for a number whose exponent
// fraction is reduced with a positive denominator and whose real part leads and lies within 22 decades
// of 1; false (the number unchanged) for every other number.
inline bool normalImBereich(kdez& z) {
    const double a = std::fabs(z.re), b = std::fabs(z.im);
    if ((a >= 0.1) & (a <= 10.0) & (b <= 1e15 * a)) return true;
    if (!((a >= 1e-15 * b) & (a >= 1e-14) & (a < 1e22))) return false;
    int d = zehner::dekade(a);
    double re = z.re, im = z.im;
    if (d > 0) {
        const double teiler = zehner::detail::nah(d);
        re /= teiler;
        im /= teiler;
    } else if (d < 0) {
        const double faktor = zehner::detail::nah(-d);
        re *= faktor;
        im *= faktor;
    }
    if (std::fabs(re) > 10.0) {
        re /= 10.0;
        im /= 10.0;
        ++d;
    }
    // Whole decades added to a reduced fraction keep it reduced.
    std::int64_t dekaden, pz;
    if (!bruch::mal(d, z.pn, dekaden) || !bruch::plus(z.pz, dekaden, pz)) return false;
    z = kdez{re, im, pz, z.pn};
    return true;
}
// The general paths of addi_kdez, multi_kdez and divi_kdez; the second operand comes in its parts and
// the status goes out as the value, so that the callers in line keep both in registers.
kdezstatus summe_allgemein(rechenkontext& k, kdez& z1, double re2, double im2, std::int64_t pz2,
                           std::int64_t pn2);
kdezstatus produkt_allgemein(rechenkontext& k, kdez& z1, double re2, double im2, std::int64_t pz2,
                             std::int64_t pn2);
kdezstatus quotient_allgemein(rechenkontext& k, kdez& z1, double re2, double im2, std::int64_t pz2,
                              std::int64_t pn2);
}  // namespace detail
inline bool Normal(kdez& z) { return detail::istNormal(z) || detail::normal_schritte(z); }

// Each operation comes twice: with a kdezstatus (the evaluator's form, which writes no text) and with
// the status as its text. Sums, products and quotients of two numbers in normal form with whole
// exponents are the frequent case and are computed in line; every other case takes the general path.

// The addend with the larger exponent keeps it (equal exponents keep the second one's); the other one
// moves by the difference, divided by the exact power of ten.
inline void addi_kdez(rechenkontext& k, kdez& z1, kdez z2, kdezstatus& status) {
    status = {};
    if (detail::istNormal(z1) && detail::istNormal(z2)) {
        const bool ersterGroesser = z1.pz > z2.pz;
        const auto p1 = static_cast<std::uint64_t>(z1.pz), p2 = static_cast<std::uint64_t>(z2.pz);
        // The difference of the exponents lies below 2^64: unsigned arithmetic gives it exactly.
        const std::uint64_t abstand = ersterGroesser ? p1 - p2 : p2 - p1;
        if (abstand <= static_cast<std::uint64_t>(zehner::detail::kNahGrenze)) {
            // Dividing by 10^0 = 1 is exact: no branch for equal exponents.
            const double teiler = zehner::detail::nah(static_cast<int>(abstand));
            if (ersterGroesser)
                z1 = kdez{z1.re + z2.re / teiler, z1.im + z2.im / teiler, z1.pz, 1};
            else
                z1 = kdez{z2.re + z1.re / teiler, z2.im + z1.im / teiler, z2.pz, 1};
            return;
        }
    }
    status = detail::summe_allgemein(k, z1, z2.re, z2.im, z2.pz, z2.pn);
}
void addi_kdez(rechenkontext& k, kdez& z1, kdez z2, std::string& status);

inline void multi_kdez(rechenkontext& k, kdez& z1, kdez z2, kdezstatus& status) {
    status = {};
    std::int64_t pz;
    if (detail::istNormal(z1) && detail::istNormal(z2) && bruch::plus(z1.pz, z2.pz, pz)) {
        z1 = kdez{z1.re * z2.re - z1.im * z2.im, z1.re * z2.im + z1.im * z2.re, pz, 1};
        return;
    }
    status = detail::produkt_allgemein(k, z1, z2.re, z2.im, z2.pz, z2.pn);
}
void multi_kdez(rechenkontext& k, kdez& z1, kdez z2, std::string& status);

// z1 / z2 in one step, with the result and status of reziprok_kdez on z2 and then multi_kdez; on a
// failure z1 is left as it was.
inline void divi_kdez(rechenkontext& k, kdez& z1, kdez z2, kdezstatus& status) {
    status = {};
    if (detail::istNormal(z1) && detail::istNormal(z2) && z2.pz != INT64_MIN) {
        const double d = z2.re * z2.re + z2.im * z2.im;
        kdez r{z2.re / d, z2.im == 0 ? 0.0 : -z2.im / d, -z2.pz, 1};
        std::int64_t pz;
        if (detail::normalImBereich(r) && bruch::plus(z1.pz, r.pz, pz)) {
            z1 = kdez{z1.re * r.re - z1.im * r.im, z1.re * r.im + z1.im * r.re, pz, 1};
            return;
        }
    }
    status = detail::quotient_allgemein(k, z1, z2.re, z2.im, z2.pz, z2.pn);
}
void divi_kdez(rechenkontext& k, kdez& z1, kdez z2, std::string& status);
void multi_kdz(double& re1, double& im1, double re2, double im2);
void divis_kdz(double& re1, double& im1, double re2, double im2);
// Its success text is "000 reziprok_kdez...".
void reziprok_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void reziprok_kdez(rechenkontext& k, kdez& z, std::string& status);
// z^n by squaring; the result is not put into normal form.
void ganzexpo_kdez(rechenkontext& k, kdez& z, std::uint64_t n, kdezstatus& status);
void ganzexpo_kdez(rechenkontext& k, kdez& z, std::uint64_t n, std::string& status);
// z^(p/q), principal root (the base angle taken in [0, 2pi) times the power).
void potenz_kdez(rechenkontext& k, kdez& z, std::int64_t p, std::int64_t q, kdezstatus& status);
void potenz_kdez(rechenkontext& k, kdez& z, std::int64_t p, std::int64_t q, std::string& status);
// The same for quantity powers: an odd root of a negative real is the real root, exactly real, and each
// fractional power is recorded in the context's root-branch record, whose branch choice it applies.
void potenz_kdez_zweig(rechenkontext& k, kdez& z, std::int64_t p, std::int64_t q, kdezstatus& status);
void potenz_kdez_zweig(rechenkontext& k, kdez& z, std::int64_t p, std::int64_t q, std::string& status);

double betrag_kdez(const kdez& z);
void abs_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void abs_kdez(rechenkontext& k, kdez& z, std::string& status);
void arg_kdez(rechenkontext& k, kdez& z, kdezstatus& status);
void arg_kdez(rechenkontext& k, kdez& z, std::string& status);
void normal_to_null(kdez& z);
// "=", "<" or ">" for x against zero with a tolerance of 14 decimals; the precision is not used.
std::string nullvergleichszeichen(double x, int precision = 14);
// Makes the decimal exponent whole: its fractional part moves into the mantissa.
void ganzzahlexponent(kdez& z);
// Whole-number tests on the value (real, within 14 decimals of a whole number).
bool ganzzahlig(const kdez& z);
double ganzzahl_kdez(const kdez& z);
std::int64_t ergebnisindex(rechenkontext& k, const kdez& z, int index);

// Plain double value of a mantissa part: m * 10^(pz/pn) (infinite or 0 beyond the double range).
double plainwert(double m, std::int64_t pz, std::int64_t pn);
// log10 of |z|, exact in the exponent; -infinity for zero.
double lg_betrag(const kdez& z);
bool istnull(const kdez& z);

}  // namespace kalvera
