#pragma once
// Complex decimal numbers: a complex double mantissa and an exact rational power of ten,
// value (re + i*im) * 10^(pz/pn). The exponent is kept apart so that products and powers never leave
// the range of the mantissa's doubles.

#include <cstdint>
#include <string>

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
inline const std::string kStatusOk = "000...";
inline const std::string kStatusReziprok = "000 reziprok_kdez...";
inline bool statusOk(const std::string& status) { return status.compare(0, 3, "000") == 0; }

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
}  // namespace detail
inline bool Normal(kdez& z) {
    // Most numbers are in normal form already.
    const double a = z.re < 0 ? -z.re : z.re, b = z.im < 0 ? -z.im : z.im;
    if (z.pn == 1 && a >= 0.1 && a <= 10.0 && b <= 1e15 * a) return true;
    return detail::normal_schritte(z);
}

void addi_kdez(rechenkontext& k, kdez& z1, kdez z2, std::string& status);
void multi_kdez(rechenkontext& k, kdez& z1, kdez z2, std::string& status);
void multi_kdz(double& re1, double& im1, double re2, double im2);
void divis_kdz(double& re1, double& im1, double re2, double im2);
void reziprok_kdez(rechenkontext& k, kdez& z, std::string& status);
// z^n by squaring; the result is not put into normal form.
void ganzexpo_kdez(rechenkontext& k, kdez& z, std::uint64_t n, std::string& status);
// z^(p/q), principal root (the base angle taken in [0, 2pi) times the power).
void potenz_kdez(rechenkontext& k, kdez& z, std::int64_t p, std::int64_t q, std::string& status);
// The same for quantity powers: odd roots of negative reals stay real, and each fractional power is
// recorded in the context's root-branch record, whose branch choice it applies.
void potenz_kdez_zweig(rechenkontext& k, kdez& z, std::int64_t p, std::int64_t q, std::string& status);

double betrag_kdez(const kdez& z);
void abs_kdez(rechenkontext& k, kdez& z, std::string& status);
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
