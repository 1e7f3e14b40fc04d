/*
 * Computes elementary and special functions of kdez numbers: circular and hyperbolic functions,
 * exponential and logarithms, inverse functions for real arguments, the factorial, the
 * hypergeometric series and the Legendre functions of integer degree. Most values pass through
 * plain doubles and the standard library, while very small or very large arguments stay in kdez
 * arithmetic, where the separate power of ten cannot overflow a double. A result is built in a
 * local number and replaces the argument only when its steps have succeeded; cot_kdez is the
 * exception, as it works in place on the tangent. The context supplies the failure messages, the
 * function-table mode, the language and the precision. The forms with a string status at the end
 * wrap those with a kdezstatus.
 */
#include "quantities/kdez_funktionen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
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

// The exponent fraction is untouched, so a normal form stays one. A zero imaginary part turns into
// -0.0, which still compares equal to 0 in the tests for real arguments.
kdez negiert(const kdez& z) { return {-z.re, -z.im, z.pz, z.pn}; }

// Below this magnitude sin z, tan z, sinh z, tanh z, atan z and asinh z equal z to the last digit
// (their next terms are below z^3/3, less than 10^-18 of z), also far beyond the range of the doubles.
constexpr double kLgKlein = -9;
// Zero and non-finite mantissas answer false and take the caller's general path. The decade test
// only rules out; the logarithm decides. For (9 + 9i)*10^-10 the decade sum is -10 and passes, but
// |z| is 1.27*10^-9 with logarithm -8.9, so the number is not small.
bool klein(const kdez& z) {
    const double m = std::max(std::fabs(z.re), std::fabs(z.im));
    if (m == 0 || !std::isfinite(m)) return false;
    // |z| >= m * 10^(pz/pn) >= 10^(decade of m + pz/pn): most arguments are ruled out without a logarithm.
    const double exponent = static_cast<double>(z.pz) / static_cast<double>(z.pn);
    if (zehner::dekade(m) + exponent >= kLgKlein) return false;
    return lg_betrag(z) < kLgKlein;
}

// Stores r in z when it is a finite number in normal form; otherwise the failure status.
bool uebernehmen(rechenkontext& k, kdez& z, kdez r, kdezstatus& status) {
    // r is a copy, so a caller may pass z itself as the new value. A failure leaves z as it was,
    // and a success does not write to status, so a text already placed there survives.
    if (!Normal(r)) {
        status.fehler(k, meldung::normal);
        return false;
    }
    z = r;
    return true;
}

// Hands a failing step's status on.
bool weiter(const kdezstatus& schritt, kdezstatus& status) {
    // A good step leaves status alone. In a chain of "if (weiter(st, status))" lines a failed step
    // keeps its result in st, so each later line sees the same failure and skips its work without
    // an early return.
    if (schritt.ok()) return true;
    status = schritt;
    return false;
}

// Both texts of a pair carry the same leading number and differ only in the spelling of the
// function name.
const char* nachSprache(const rechenkontext& k, const char* deutsch, const char* sonst) {
    return k.aplsprache == "deu" ? deutsch : sonst;
}

// The plain value of a real argument, or the failure status for a complex one.
bool reellesArgument(rechenkontext& k, const kdez& z, const char* schluesselKomplex, double& x,
                     kdezstatus& status) {
    // The test is exact: the smallest imaginary remainder makes the argument complex. The value x
    // may be infinite or 0 when the exponent leaves the double range, and callers have to cope
    // with both.
    if (z.im != 0) {
        status.fehler(k, schluesselKomplex);
        return false;
    }
    x = plainwert(z.re, z.pz, z.pn);
    return true;
}

// Result of a function computed in double precision (exponent 0/1, no normal form).
void reellesErgebnis(rechenkontext& k, kdez& z, double wert, kdezstatus& status) {
    // Infinity and NaN from the library function end here as a failure, with z unchanged. A stored
    // result is exactly real, so it can be the argument of another real function.
    if (!std::isfinite(wert)) {
        status.fehler(k, meldung::normal);
        return;
    }
    z = {wert, 0, 0, 1};
}

// In the function-table mode 1.5 becomes 1 and -3 becomes -1, so the later domain test passes. NaN
// compares false, goes through unchanged and is refused by that test.
double imFidmodusBegrenzt(const rechenkontext& k, double x) {
    if (k.fidmodus && std::fabs(x) > 1) return x < 0 ? -1.0 : 1.0;
    return x;
}

// False with the message `ausserhalb` when the argument lies outside the function's domain.
bool imDefinitionsbereich(rechenkontext& k, bool drin, const char* ausserhalb, kdezstatus& status) {
    // Returning the condition lets callers use the call as their own test. Comparisons with NaN
    // are false, so a NaN argument counts as outside.
    if (!drin) status.fehler(k, ausserhalb);
    return drin;
}

// The argument of acos or asin for a real z: its value, or with `kehrwert` 1/value, bounded in the
// function-table mode; outside [-1, 1] the failure status.
bool arcusArgument(rechenkontext& k, const kdez& z, const char* komplex, const char* ausserhalb,
                   bool kehrwert, double& innen, kdezstatus& status) {
    double x;
    if (!reellesArgument(k, z, komplex, x, status)) return false;
    if (!kehrwert)
        innen = imFidmodusBegrenzt(k, x);
    else
        innen = x == 0 ? HUGE_VAL : imFidmodusBegrenzt(k, 1 / x);
    return imDefinitionsbereich(k, std::fabs(innen) <= 1, ausserhalb, status);
}

// A hyperbolic function of z from the library's complex function, which keeps the digits of small
// arguments that a difference of exponentials loses. The real part is limited as the exponential's.
template <class F>
bool hyperbolisch(rechenkontext& k, const kdez& z, F f, kdez& r, kdezstatus& status) {
    const double x = plainwert(z.re, z.pz, z.pn), y = plainwert(z.im, z.pz, z.pn);
    // e^709 is about 8.2*10^307, just inside the double range, while e^710 overflows. The negated
    // comparison also turns away NaN, which "> 709" would let pass.
    if (!(std::fabs(x) <= 709)) {
        status.fehler(k, meldung::funkti);
        return false;
    }
    const std::complex<double> w = f(std::complex<double>(x, y));
    // r is not yet in normal form and its parts may still be non-finite, for instance for an
    // infinite y; the callers' closing steps have to deal with that.
    r = {w.real(), w.imag(), 0, 1};
    return true;
}

bool sinhWert(rechenkontext& k, const kdez& z, kdez& r, kdezstatus& status) {
    // Returning z itself keeps its exponent: 3*10^-400 would have the plain value 0 and lose its
    // digits in the library call.
    if (klein(z)) {
        r = z;
        return true;
    }
    return hyperbolisch(
        k, z, [](const std::complex<double>& w) { return std::sinh(w); }, r, status);
}

bool coshWert(rechenkontext& k, const kdez& z, kdez& r, kdezstatus& status) {
    // No shortcut for small arguments is needed here: a value that underflows to 0 gives cosh 0 =
    // 1, which is right to the last digit.
    return hyperbolisch(
        k, z, [](const std::complex<double>& w) { return std::cosh(w); }, r, status);
}

bool tanhWert(rechenkontext& k, const kdez& z, kdez& r, kdezstatus& status) {
    if (klein(z)) {
        r = z;
        return true;
    }
    // A zero hyperbolic cosine is a pole.
    kdez c;
    // The cosine also does the range check, so a real part beyond 709 in magnitude fails here
    // before tanh is computed.
    if (!coshWert(k, z, c, status)) return false;
    if (istnull(c)) {
        status.fehler(k, meldung::rezipr);
        return false;
    }
    return hyperbolisch(
        k, z, [](const std::complex<double>& w) { return std::tanh(w); }, r, status);
}

// The reciprocal of a function value r, stored in z.
void kehrwertUebernehmen(rechenkontext& k, kdez& z, kdez r, kdezstatus& status) {
    // r comes by value, so cot_kdez can pass the same number as source and target. A zero r fails
    // in reziprok_kdez, and z is then not written.
    kdezstatus st;
    reziprok_kdez(k, r, st);
    if (weiter(st, status)) uebernehmen(k, z, r, status);
}

// sin z and cos z from the plain parts, in normal form and cut to zero when only noise is left; a
// small argument is its own sine.
bool sinusWert(rechenkontext& k, const kdez& z, bool kosinus, kdez& r, kdezstatus& status) {
    // The shortcut holds for the sine only, as the cosine of a small argument is near 1. The flag
    // is needed again at the end, where the cut to zero must not touch such a value.
    const bool eigenerWert = !kosinus && klein(z);
    if (eigenerWert) {
        r = z;
    } else {
        const double x = plainwert(z.re, z.pz, z.pn), y = plainwert(z.im, z.pz, z.pn);
        // cosh y and sinh y from the library: the imaginary part keeps its digits for small y.
        const double ch = std::cosh(y), sh = std::sinh(y);
        // With z = x + iy these are sin z = sin x cosh y + i cos x sinh y and cos z = cos x cosh y
        // - i sin x sinh y. A large |y| overflows cosh y to infinity, and the Normal() below turns
        // that into a failure.
        r = kosinus ? kdez{std::cos(x) * ch, -std::sin(x) * sh, 0, 1}
                    : kdez{std::sin(x) * ch, std::cos(x) * sh, 0, 1};
    }
    if (!Normal(r)) {
        status.fehler(k, meldung::normal);
        return false;
    }
    // The sine of the double nearest pi comes out near 1.2*10^-16 instead of 0, a rounding
    // residue. A small argument returned as its own sine is a real value of that size or less and
    // would be lost by the cut.
    if (!eigenerWert) normal_to_null(r);
    return true;
}

}  // namespace

void sin_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    status = {};
    // A NaN mantissa is reported to the user through the context and gets its own code instead of
    // the normal-form message; z is left as it is. cos_kdez has no such step and relies on the
    // check in sinusWert.
    if (std::isnan(z.re) || std::isnan(z.im)) {
        k.hinweis("fehlerhafter Funktionsaufruf ", 2);
        status.setzen("001...");
        return;
    }
    kdez r;
    if (sinusWert(k, z, false, r, status)) z = r;
}

void cos_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    status = {};
    kdez r;
    if (sinusWert(k, z, true, r, status)) z = r;
}

void tan_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    status = {};
    // Sine and cosine each need the original argument, so both work on copies, and z changes only
    // in the last step.
    kdez s = z, c = z;
    kdezstatus st;
    sin_kdez(k, s, st);
    if (!weiter(st, status)) return;
    cos_kdez(k, c, st);
    if (!weiter(st, status)) return;
    // The pole depends on a cosine of exactly zero. At pi/2 the computed one is about 6.1*10^-17,
    // and without the cut its reciprocal would pass as a tangent near 1.6*10^16 instead of failing
    // in reziprok_kdez.
    normal_to_null(c);
    reziprok_kdez(k, c, st);
    if (!weiter(st, status)) return;
    multi_kdez(k, s, c, st);
    if (!weiter(st, status)) return;
    uebernehmen(k, z, s, status);
}

void cot_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    // On success z now holds the tangent, and the argument is gone. If the tangent fails, z still
    // has the argument.
    tan_kdez(k, z, status);
    if (!status.ok()) return;
    // A zero tangent fails here and stays in z.
    kehrwertUebernehmen(k, z, z, status);
}

void exp_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    status = {};
    // For a negative real part e^-z is computed and inverted at the end: z = -2 gives e^2 = 7.389
    // and then 0.1353. A direct e^-709 is about 1.2*10^-308, a subnormal double with fewer digits,
    // while the reciprocal in kdez arithmetic keeps them.
    const bool negativ = z.re < 0;
    const kdez w = negativ ? negiert(z) : z;
    const double x = plainwert(w.re, w.pz, w.pn), y = plainwert(w.im, w.pz, w.pn);
    // Only the real part limits the exponential; a tiny argument has x = 0 and gives 1.
    if (!(std::fabs(x) <= 709)) {
        status.fehler(k, meldung::funkti);
        return;
    }
    const double ex = std::exp(x);
    kdez r = y == 0 ? kdez{ex, 0, 0, 1} : kdez{ex * std::cos(y), ex * std::sin(y), 0, 1};
    // The reciprocal below gets a number in normal form, and an infinite or NaN part, such as from
    // an infinite y, stops here.
    if (!Normal(r)) {
        status.fehler(k, meldung::normal);
        return;
    }
    if (negativ) {
        kdezstatus st;
        reziprok_kdez(k, r, st);
        if (!weiter(st, status)) return;
    }
    z = r;
}

void sinh_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    status = {};
    kdez r;
    if (sinhWert(k, z, r, status)) uebernehmen(k, z, r, status);
}

void cosh_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    status = {};
    kdez r;
    if (coshWert(k, z, r, status)) uebernehmen(k, z, r, status);
}

// The status is that of the reciprocal.
void sech_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    status = {};
    kdez r;
    if (!coshWert(k, z, r, status)) return;
    // This writes straight into status rather than into a local one, so the success text of
    // reziprok_kdez reaches the caller; uebernehmen changes it only on a failure.
    reziprok_kdez(k, r, status);
    if (status.ok()) uebernehmen(k, z, r, status);
}

void csch_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    status = {};
    // Caught before the computation so that the message names this function; otherwise the general
    // one for the reciprocal of zero would appear.
    if (istnull(z)) {
        status.fehler(k, meldung::csch);
        return;
    }
    kdez r;
    if (sinhWert(k, z, r, status)) kehrwertUebernehmen(k, z, r, status);
}

void tanh_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    status = {};
    kdez r;
    if (tanhWert(k, z, r, status)) uebernehmen(k, z, r, status);
}

void coth_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    status = {};
    kdez r;
    // An argument of zero has the tangent value 0 and fails in the reciprocal, with z kept.
    if (tanhWert(k, z, r, status)) kehrwertUebernehmen(k, z, r, status);
}

void ln_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    status = {};
    if (istnull(z)) {
        if (!k.fidmodus) {
            status.fehler(k, meldung::ln_null);
            return;
        }
        // The function-table mode replaces ln 0 by the logarithm of 10^-(genau+1). With genau = 10
        // that is -11 * 2.302585 = -25.33.
        uebernehmen(k, z, {-(k.genau + 1) * kLn10, 0, 0, 1}, status);
        return;
    }
    // The mantissa of the normal form is of moderate size, and the power of ten enters as a
    // summand: 2*10^3 gives ln 2 + 3 ln 10 = 0.693 + 6.908 = 7.601. Working on a copy keeps z
    // intact if normalising fails.
    kdez c = z;
    if (!Normal(c)) {
        status.fehler(k, meldung::normal);
        return;
    }
    // ln|z| from mantissa and exponent: no square of the plain value that could leave the double range.
    const double lnBetrag =
        std::log(std::hypot(c.re, c.im)) + static_cast<double>(static_cast<long double>(c.pz) / c.pn * kLn10);
    // The explicit 0.0 replaces a possible -0.0, for which atan2 would return -pi on the negative
    // real axis. So ln(-1) is +i*pi, and arsech_reell relies on this for negative quotients.
    uebernehmen(k, z, {lnBetrag, std::atan2(c.im == 0 ? 0.0 : c.im, c.re), 0, 1}, status);
}

void lg_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    kdez r = z;
    ln_kdez(k, r, status);
    if (!status.ok()) return;
    // Both parts are divided and the exponent is carried over, since ln_kdez delivers a normal
    // form. For 10^10 the logarithm is 2.3026*10^1, and the quotient 1*10^1 is the wanted 10.
    uebernehmen(k, z, {r.re / kLn10, r.im / kLn10, r.pz, r.pn}, status);
}

void arcsin_reell(rechenkontext& k, kdez& z, kdezstatus& status) {
    double x;
    // The two keys are for a complex argument and for one outside [-1, 1]. As in the other inverse
    // functions up to arcoth_reell, a success leaves status untouched, so a caller that reads it
    // afterwards must pass a cleared one.
    if (arcusArgument(k, z, "113arcsin", "112arcsin", false, x, status))
        reellesErgebnis(k, z, std::asin(x), status);
}

void arccos_reell(rechenkontext& k, kdez& z, kdezstatus& status) {
    double x;
    if (arcusArgument(k, z, "103arccos", "102arccos", false, x, status))
        reellesErgebnis(k, z, std::acos(x), status);
}

void arctan_reell(rechenkontext& k, kdez& z, kdezstatus& status) {
    double x;
    if (!reellesArgument(k, z, "114arctan", x, status)) return;
    // An argument beyond the double range arrives as infinity, for which atan still returns a
    // finite pi/2 with the sign of x.
    reellesErgebnis(k, z, std::atan(x), status);
}

void arccot_reell(rechenkontext& k, kdez& z, kdezstatus& status) {
    double x;
    if (!reellesArgument(k, z, "104arccot", x, status)) return;
    // Zero has to be settled before the reciprocal, which would fail although arccot 0 is pi/2.
    if (istnull(z)) {
        reellesErgebnis(k, z, kPi / 2, status);
        return;
    }
    // atan(1/x), which keeps the digits that pi/2 - atan x loses for large x; the values lie in (0, pi).
    kdez r = z;
    kdezstatus st;
    reziprok_kdez(k, r, st);
    if (!weiter(st, status)) return;
    // For large positive x the result is 1/x itself and keeps its exponent, even for x = 10^400.
    // Negative x cannot use this, as its values lie near pi.
    if (z.re > 0 && klein(r)) {
        uebernehmen(k, z, r, status);
        return;
    }
    const double atanKehrwert = std::atan(plainwert(r.re, r.pz, r.pn));
    // Adding pi for negative x makes the function continuous through 0: x = -1 gives atan(-1) + pi
    // = 3pi/4, where atan alone would give -pi/4.
    reellesErgebnis(k, z, z.re > 0 ? atanKehrwert : kPi + atanKehrwert, status);
}

// The function-table mode bounds the argument of acos and asin, which is 1/x here.
void arcsec_reell(rechenkontext& k, kdez& z, kdezstatus& status) {
    double innen;
    // For x = 2 this is acos(0.5) = 1.047. An infinite x has the reciprocal 0 and gives pi/2.
    if (arcusArgument(k, z, "103arcsec", "102arcsec", true, innen, status))
        reellesErgebnis(k, z, std::acos(innen), status);
}

void arccsc_reell(rechenkontext& k, kdez& z, kdezstatus& status) {
    double innen;
    if (arcusArgument(k, z, "113arccsc", "112arccsc", true, innen, status))
        reellesErgebnis(k, z, std::asin(innen), status);
}

void arsinh_reell(rechenkontext& k, kdez& z, kdezstatus& status) {
    double x;
    if (!reellesArgument(k, z, nachSprache(k, "115arsinh", "115arcsinh"), x, status)) return;
    // asinh keeps the odd symmetry that ln(x + sqrt(x^2 + 1)) loses for negative x.
    reellesErgebnis(k, z, std::asinh(x), status);
}

void arcosh_reell(rechenkontext& k, kdez& z, kdezstatus& status) {
    double x;
    if (!reellesArgument(k, z, nachSprache(k, "106arcosh", "106arccosh"), x, status)) return;
    // The argument is not bounded in the function-table mode here, so a value below 1 fails in
    // that mode as well.
    if (imDefinitionsbereich(k, x >= 1, nachSprache(k, "105arcosh", "105arccosh"), status))
        reellesErgebnis(k, z, std::acosh(x), status);
}

void artanh_reell(rechenkontext& k, kdez& z, kdezstatus& status) {
    double x;
    if (!reellesArgument(k, z, nachSprache(k, "117artanh", "117arctanh"), x, status)) return;
    // The ends -1 and 1 are excluded because atanh is infinite there.
    if (imDefinitionsbereich(k, std::fabs(x) < 1, nachSprache(k, "116artanh", "116arctanh"), status))
        reellesErgebnis(k, z, std::atanh(x), status);
}

void arcoth_reell(rechenkontext& k, kdez& z, kdezstatus& status) {
    double x;
    if (!reellesArgument(k, z, nachSprache(k, "108arcoth", "108arccoth"), x, status)) return;
    // The strict test keeps 1/x inside (-1, 1) and excludes a zero x before the division. For x =
    // 2 the result is atanh(0.5) = 0.549.
    if (imDefinitionsbereich(k, std::fabs(x) > 1, nachSprache(k, "107arcoth", "107arccoth"), status))
        reellesErgebnis(k, z, std::atanh(1 / x), status);
}

void arsech_reell(rechenkontext& k, kdez& z, kdezstatus& status) {
    status = {};
    if (z.im != 0) {
        status.fehler(k, "151arsech");
        return;
    }
    // The logarithm first sorts out magnitudes above 10, also those beyond the double range. The
    // finer test below rounds to 14 decimals, so that 1 + 10^-15 still counts as 1. Only the
    // magnitude is tested: a negative x passes and gets the imaginary part pi from ln_kdez.
    bool ausserhalb = istnull(z) || lg_betrag(z) > 1;
    if (!ausserhalb) {
        const double x = std::fabs(plainwert(z.re, z.pz, z.pn));
        ausserhalb = rundeHalbWeg(x, 14) > 1;
    }
    if (ausserhalb) {
        status.fehler(k, nachSprache(k, "150arsech", "150arcsech"));
        return;
    }
    // ln((1 + sqrt(1 - x^2)) / x) in kdez arithmetic.
    kdez q = z, kehrwert = z;
    kdezstatus st;
    // Traced for x = 0.6: the square 0.36 is negated, adding 1 gives 0.64, the root is 0.8, adding
    // 1 gives 1.8, times 1/0.6 gives 3, and ln 3 = 1.0986 is the result. After a failure in any
    // step the remaining ones are skipped and z stays.
    multi_kdez(k, q, z, st);
    if (weiter(st, status)) {
        q = negiert(q);
        addi_kdez(k, q, kEins, st);
    }
    if (weiter(st, status)) potenz_kdez(k, q, 1, 2, st);
    if (weiter(st, status)) addi_kdez(k, q, kEins, st);
    if (weiter(st, status)) reziprok_kdez(k, kehrwert, st);
    if (weiter(st, status)) multi_kdez(k, q, kehrwert, st);
    if (weiter(st, status)) ln_kdez(k, q, st);
    if (weiter(st, status)) uebernehmen(k, z, q, status);
}

void arcsch_reell(rechenkontext& k, kdez& z, kdezstatus& status) {
    status = {};
    if (z.im != 0) {
        status.fehler(k, nachSprache(k, "151arcsch", "151arccsch"));
        return;
    }
    if (istnull(z)) {
        status.fehler(k, nachSprache(k, "150arcsch", "150arccsch"));
        return;
    }
    // asinh(1/x), which keeps the digits that ln((1 + sqrt(1 + x^2)) / x) loses for large x. The
    // reciprocal is taken in kdez arithmetic, so that arguments beyond the range of the doubles work.
    kdez r = z;
    kdezstatus st;
    reziprok_kdez(k, r, st);
    if (!weiter(st, status)) return;
    // A reciprocal below 10^-9 is its own asinh, and r still has its exponent where the plain
    // value might be 0.
    if (klein(r)) {
        uebernehmen(k, z, r, status);
        return;
    }
    // Here |1/x| is below 10^9, so the plain value is well within the doubles and the library
    // function can be used directly.
    if (lg_betrag(r) < 9) {
        const double w = std::asinh(plainwert(r.re, r.pz, r.pn));
        if (!std::isfinite(w)) {
            status.fehler(k, meldung::normal);
            return;
        }
        uebernehmen(k, z, {w, 0, 0, 1}, status);
        return;
    }
    // For |1/x| above 10^9, asinh(1/x) is ln(2|1/x|) with the sign of x to the last digit.
    const bool negativ = r.re < 0;
    // Doubling the mantissa and keeping the exponent never forms the plain value: x = 10^-400
    // gives ln(2*10^400) = 0.693 + 921.034 = 921.727. The magnitude goes into the logarithm and
    // the sign is put back afterwards, as asinh is odd.
    kdez q{std::fabs(r.re) * 2, 0, r.pz, r.pn};
    ln_kdez(k, q, st);
    if (!weiter(st, status)) return;
    uebernehmen(k, z, negativ ? negiert(q) : q, status);
}

void fakultaet_kdez(rechenkontext& k, kdez& z, kdezstatus& status) {
    // n from the value: a whole number held as 8.001*10^3 must not become 8000.999...
    double n = std::fabs(plainwert(z.re, z.pz, z.pn));
    if (std::isfinite(n) && ganzzahlig(z)) n = std::round(n);
    double t = n - 1;
    // The limit bounds the loop below to fewer than 8000 products: n = 8000 is accepted, 8001 is
    // not. Written as a negation, it also refuses NaN; an infinite n fails as well.
    if (!(t < 8000)) {
        status.fehler(k, meldung::fakult);
        return;
    }
    kdez c = z;
    // 0! is 1. The exponent has to be reset along with the mantissa, since a zero stored as 0*10^5
    // would otherwise become 10^5.
    if (c.re == 0) {
        c.re = 1;
        if (c.im == 0) c.pz = 0, c.pn = 1;
    } else {
        kdezstatus st;
        // c starts as z itself, so the factors begin at n - 1: 5 gives 5*4*3*2*1 = 120. The
        // factors come from the magnitude while c keeps the sign, so -3 gives -6. The product may
        // go far beyond the double range because c carries its power of ten separately.
        for (; t > 0; t -= 1) {
            multi_kdez(k, c, {t, 0, 0, 1}, st);
            if (!weiter(st, status)) return;
        }
    }
    z = c;
}

void hypergeo_kdez(rechenkontext& k, kdez& a, kdez b, kdez c, kdez z, kdezstatus& status, int dezimalen) {
    // The bound is five decimals finer than the requested precision: 10 decimals stop at terms
    // below 10^-15. Requests outside 1 to 13 use 10^-19. It is compared with the term itself, not
    // with its ratio to the sum.
    const double eps = dezimalen >= 1 && dezimalen <= 13 ? zehner::potenz(-(dezimalen + 5)) : 1e-19;
    const bool plain =
        a.im == 0 && b.im == 0 && c.im == 0 && z.im == 0 && a.pz == 0 && b.pz == 0 && c.pz == 0 && z.pz == 0;
    // Real parameters with exponent zero are summed in doubles, much cheaper than the kdez loop
    // below; 10^(0/pn) is 1 for any valid denominator, so pn needs no test.
    if (plain) {
        const double A = a.re, B = b.re, C = c.re, Z = z.re;
        double t = A * B * Z / C, summe = 1 + t;
        for (int n = 1; n <= 1000000; ++n) {
            // Each term follows from the one before by (A+n)(B+n)Z / ((C+n)(n+1)). With A = B = 1,
            // C = 2, Z = 0.5 the sum starts 1 + 0.25, and n = 1 gives 0.25*2*2*0.5/(3*2) = 0.0833.
            // When A or B is a negative whole number a factor becomes 0 and the series ends by
            // itself.
            t = t * (A + n) * (B + n) * Z / ((C + n) * (n + 1));
            if (std::fabs(t) < eps) break;
            summe += t;
        }
        // A zero denominator C + n shows up only here, as an infinite or NaN sum; a itself is not
        // changed until this has been checked.
        if (!std::isfinite(summe)) {
            status.fehler(k, meldung::normal);
            return;
        }
        a = {summe, 0, 0, 1};
        status = {};
        status.setzen("000");
        return;
    }

    kdezstatus st;
    auto ok = [&] { return weiter(st, status); };
    // t1 = a*b*z/c
    kdez t = a, kc = c;
    multi_kdez(k, t, b, st);
    if (ok()) multi_kdez(k, t, z, st);
    if (ok()) reziprok_kdez(k, kc, st);
    if (ok()) multi_kdez(k, t, kc, st);
    kdez summe = t;
    if (ok()) addi_kdez(k, summe, kEins, st);
    if (!ok()) return;
    // Holds the status of the latest addition to the sum. At the break below st belongs to a
    // product, so it cannot serve as the status of the result.
    kdezstatus letzter = st;
    using uhr = std::chrono::steady_clock;
    // The steady clock measures the running time, as it does not jump when the system time is set.
    const auto beginn = uhr::now();
    long long letzteMeldung = -1;
    for (int n = 1; n <= 100000; ++n) {
        const kdez kn{static_cast<double>(n), 0, 0, 1};
        kdez an = a, bn = b, cn = c;
        const kdez n1{static_cast<double>(n + 1), 0, 0, 1};
        // an and bn collect the numerator (a+n)(b+n)z, cn the denominator (c+n)(n+1), whose
        // reciprocal fails if c + n is zero. Fresh copies in each round keep a, b and c at their
        // starting values, and t carries the term forward.
        addi_kdez(k, an, kn, st);
        if (ok()) addi_kdez(k, bn, kn, st);
        if (ok()) addi_kdez(k, cn, kn, st);
        if (ok()) multi_kdez(k, an, bn, st);
        if (ok()) multi_kdez(k, an, z, st);
        if (ok()) multi_kdez(k, cn, n1, st);
        if (ok()) reziprok_kdez(k, cn, st);
        if (ok()) multi_kdez(k, t, an, st);
        if (ok()) multi_kdez(k, t, cn, st);
        if (!ok()) return;
        if (betrag_kdez(t) < eps) break;
        addi_kdez(k, summe, t, st);
        if (!ok()) return;
        letzter = st;
        // The clock is read only every 1024 terms, and nothing is shown during the first five
        // seconds.
        if ((n & 1023) == 0 && uhr::now() - beginn > std::chrono::seconds(5)) {
            const long long sek = std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
            // A message appears only in seconds divisible by five, and letzteMeldung prevents
            // repeats within the same second. The percentage refers to the 100000 terms of the
            // loop: n = 51200 shows 51%.
            if (sek % 5 == 0 && sek != letzteMeldung) {
                letzteMeldung = sek;
                char buf[32];
                std::snprintf(buf, sizeof buf, "Zyklus:%5d%%", n / 1000);
                k.hinweis(buf, 0);
            }
        }
    }
    a = summe;
    status = letzter;
}

void pn_kdez(rechenkontext& k, kdez& z, std::int64_t n, kdezstatus& status) {
    status = {};
    if (n < -1) {
        status.fehler(k, meldung::pn_grad);
        return;
    }
    // Degrees -1 and 0 are the fixed values 0 and 1 and do not depend on z. For degree 1 the loop
    // below does not run and z itself is the result.
    if (n == -1) {
        z = {0, 0, 0, 1};
        return;
    }
    if (n == 0) {
        z = kEins;
        return;
    }
    kdez vor = kEins, p = z;
    kdezstatus st;
    // At the start of each round vor is the polynomial of degree i - 1 and p that of degree i; the
    // recurrence P(i+1) = ((2i+1) z P(i) - i P(i-1)) / (i+1) gives the next. For n = 2 and z = 0.5
    // the factors are 1.5 and -0.5, so 0.5*0.5*1.5 - 0.5 = -0.125.
    for (std::int64_t i = 1; i < n; ++i) {
        const double c1 = static_cast<double>(2 * i + 1) / static_cast<double>(i + 1);
        const double c2 = -static_cast<double>(i) / static_cast<double>(i + 1);
        kdez neu = p, rest = vor;
        multi_kdez(k, neu, z, st);
        if (weiter(st, status)) multi_kdez(k, neu, {c1, 0, 0, 1}, st);
        if (weiter(st, status)) multi_kdez(k, rest, {c2, 0, 0, 1}, st);
        if (weiter(st, status)) addi_kdez(k, neu, rest, st);
        if (!weiter(st, status)) return;
        vor = p;
        p = neu;
    }
    uebernehmen(k, z, p, status);
}

void qn_kdez(rechenkontext& k, kdez& z, std::int64_t n, kdezstatus& status) {
    status = {};
    if (n < 0) {
        status.fehler(k, meldung::pn_grad);
        return;
    }
    // The series in 1/z^2 converges only outside the unit circle.
    if (!(lg_betrag(z) > 0)) {
        status.fehler(k, meldung::qn_bereich);
        return;
    }
    const double nd = static_cast<double>(n);
    // a is a parameter of the series and, after hypergeo_kdez, its sum; the remaining factors are
    // multiplied onto it.
    kdez a{(1 + nd) / 2, 0, 0, 1};
    const kdez b{nd / 2 + 1, 0, 0, 1}, c{nd + 1.5, 0, 0, 1};
    kdez u = z;
    // c_n = 2^n (n!)^2 / (2n+1)! through the logarithm of the gamma function, kept as a kdez.
    const double lgcn = (nd * std::numbers::ln2 + 2 * std::lgamma(nd + 1) - std::lgamma(2 * nd + 2)) / kLn10;
    // The whole part of the logarithm becomes the exponent and the rest the mantissa, so cn does
    // not underflow for high degrees. For n = 1 the factor is 1/3 with logarithm -0.477: floor -1
    // and 10^0.523 = 3.33 give 3.33*10^-1.
    const double dek = std::floor(lgcn);
    const kdez cn{std::pow(10.0, lgcn - dek), 0, static_cast<std::int64_t>(dek), 1};
    kdez zp = z;
    kdezstatus st;
    multi_kdez(k, u, z, st);
    if (weiter(st, status)) reziprok_kdez(k, u, st);
    if (!weiter(st, status)) return;
    if (!Normal(u)) {
        status.fehler(k, meldung::normal);
        return;
    }
    // The result is cn * z^-(n+1) * F(a, b; c; 1/z^2). For n = 0 and z = 2 the series gives
    // 1.0986, the power 0.5 and cn 1, together 0.5493 = atanh(1/2).
    hypergeo_kdez(k, a, b, c, u, st, k.genau);
    if (weiter(st, status)) potenz_kdez(k, zp, -(n + 1), 1, st);
    if (weiter(st, status)) multi_kdez(k, a, zp, st);
    if (weiter(st, status)) multi_kdez(k, a, cn, st);
    if (weiter(st, status)) uebernehmen(k, z, a, status);
}

void gamma_kdez(rechenkontext& k, kdez&, kdezstatus& status) { status.fehler(k, meldung::gamma); }

void pnm_kdez(rechenkontext& k, kdez&, std::int64_t, std::int64_t, kdezstatus& status) {
    status.fehler(k, meldung::pnm);
}

void qnm_kdez(rechenkontext& k, kdez&, std::int64_t, std::int64_t, kdezstatus& status) {
    status.fehler(k, meldung::qnm);
}

// The forms with the status as its text.

void sin_kdez(rechenkontext& k, kdez& z, std::string& status) {
    // The lambda's kdezstatus parameter selects the overload that computes; with the string it
    // would call itself again. The same holds for the wrappers that follow.
    mitStatustext(status, [&](kdezstatus& s) { sin_kdez(k, z, s); });
}

void cos_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { cos_kdez(k, z, s); });
}

void tan_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { tan_kdez(k, z, s); });
}

void cot_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { cot_kdez(k, z, s); });
}

void sinh_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { sinh_kdez(k, z, s); });
}

void cosh_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { cosh_kdez(k, z, s); });
}

void tanh_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { tanh_kdez(k, z, s); });
}

void coth_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { coth_kdez(k, z, s); });
}

void sech_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { sech_kdez(k, z, s); });
}

void csch_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { csch_kdez(k, z, s); });
}

void exp_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { exp_kdez(k, z, s); });
}

void ln_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { ln_kdez(k, z, s); });
}

void lg_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { lg_kdez(k, z, s); });
}

void arcsin_reell(rechenkontext& k, kdez& z, std::string& status) {
    // mitFehlertext is used for the functions that write their status only on a failure,
    // mitStatustext for those that set it on success too. A function that changes between these
    // habits needs the other wrapper.
    mitFehlertext(status, [&](kdezstatus& s) { arcsin_reell(k, z, s); });
}

void arccos_reell(rechenkontext& k, kdez& z, std::string& status) {
    mitFehlertext(status, [&](kdezstatus& s) { arccos_reell(k, z, s); });
}

void arctan_reell(rechenkontext& k, kdez& z, std::string& status) {
    mitFehlertext(status, [&](kdezstatus& s) { arctan_reell(k, z, s); });
}

void arccot_reell(rechenkontext& k, kdez& z, std::string& status) {
    mitFehlertext(status, [&](kdezstatus& s) { arccot_reell(k, z, s); });
}

void arcsec_reell(rechenkontext& k, kdez& z, std::string& status) {
    mitFehlertext(status, [&](kdezstatus& s) { arcsec_reell(k, z, s); });
}

void arccsc_reell(rechenkontext& k, kdez& z, std::string& status) {
    mitFehlertext(status, [&](kdezstatus& s) { arccsc_reell(k, z, s); });
}

void arsinh_reell(rechenkontext& k, kdez& z, std::string& status) {
    mitFehlertext(status, [&](kdezstatus& s) { arsinh_reell(k, z, s); });
}

void arcosh_reell(rechenkontext& k, kdez& z, std::string& status) {
    mitFehlertext(status, [&](kdezstatus& s) { arcosh_reell(k, z, s); });
}

void artanh_reell(rechenkontext& k, kdez& z, std::string& status) {
    mitFehlertext(status, [&](kdezstatus& s) { artanh_reell(k, z, s); });
}

void arcoth_reell(rechenkontext& k, kdez& z, std::string& status) {
    mitFehlertext(status, [&](kdezstatus& s) { arcoth_reell(k, z, s); });
}

void arsech_reell(rechenkontext& k, kdez& z, std::string& status) {
    // Unlike the inverse functions above, this one and arcsch_reell clear their status at the
    // start, hence the other wrapper.
    mitStatustext(status, [&](kdezstatus& s) { arsech_reell(k, z, s); });
}

void arcsch_reell(rechenkontext& k, kdez& z, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { arcsch_reell(k, z, s); });
}

void fakultaet_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitFehlertext(status, [&](kdezstatus& s) { fakultaet_kdez(k, z, s); });
}

void hypergeo_kdez(rechenkontext& k, kdez& a, kdez b, kdez c, kdez z, std::string& status, int dezimalen) {
    mitStatustext(status, [&](kdezstatus& s) { hypergeo_kdez(k, a, b, c, z, s, dezimalen); });
}

void pn_kdez(rechenkontext& k, kdez& z, std::int64_t n, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { pn_kdez(k, z, n, s); });
}

void qn_kdez(rechenkontext& k, kdez& z, std::int64_t n, std::string& status) {
    mitStatustext(status, [&](kdezstatus& s) { qn_kdez(k, z, n, s); });
}

void gamma_kdez(rechenkontext& k, kdez& z, std::string& status) {
    mitFehlertext(status, [&](kdezstatus& s) { gamma_kdez(k, z, s); });
}

void pnm_kdez(rechenkontext& k, kdez& z, std::int64_t n, std::int64_t m, std::string& status) {
    mitFehlertext(status, [&](kdezstatus& s) { pnm_kdez(k, z, n, m, s); });
}

void qnm_kdez(rechenkontext& k, kdez& z, std::int64_t n, std::int64_t m, std::string& status) {
    mitFehlertext(status, [&](kdezstatus& s) { qnm_kdez(k, z, n, m, s); });
}

}  // namespace kalvera
