/*
 * Checks the functions on kdez, a complex number whose two mantissas share the decimal factor
 * 10^(pz/pn). They work in place: the argument is replaced by the result, and a status string
 * tells success from failure. References come from complex doubles, from long double where more
 * digits or range are needed, and from closed forms or recurrences. The failure cases mostly check
 * the exact status text and that the argument has survived. Some functions write a success status
 * and others leave the old one standing, so what a test puts into the status before a call
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>

#include "pruefhilfen.h"
#include "quantities/kdez_funktionen.h"

namespace kalvera {
namespace {

using test::code;
using test::iwert;
using test::nahe;
using test::wert;
using cd = std::complex<double>;

constexpr double pi = std::numbers::pi;
constexpr double ln10 = std::numbers::ln10;

using Funktion = void (*)(rechenkontext&, kdez&, std::string&);

// f and vergleich are the same function in the two number types, both applied to z. The references
// are lambdas without captures, since these convert to plain function pointers and settle which
// overload of the standard function is meant.
struct KomplexFall {
    const char* name;
    Funktion f;
    cd (*vergleich)(const cd&);
    cd z;
};

TEST(Funktionen, AgreeWithComplexDoublesInTheirRange) {
    // Rows may only hold arguments whose results fit a double: exp(700) is about 1e304, close to
    // the upper end. For ln(-1) the imaginary part of the reference is +pi.
    const KomplexFall faelle[] = {
        {"sin", sin_kdez, [](const cd& z) { return std::sin(z); }, {1, 1}},
        {"cos", cos_kdez, [](const cd& z) { return std::cos(z); }, {1, -0.5}},
        {"tan", tan_kdez, [](const cd& z) { return std::tan(z); }, {0.3, 0.2}},
        {"cot", cot_kdez, [](const cd& z) { return 1.0 / std::tan(z); }, {0.3, 0.2}},
        {"sinh", sinh_kdez, [](const cd& z) { return std::sinh(z); }, {1, 0.5}},
        {"cosh", cosh_kdez, [](const cd& z) { return std::cosh(z); }, {-1, 0.5}},
        {"tanh", tanh_kdez, [](const cd& z) { return std::tanh(z); }, {0.7, -0.2}},
        {"coth", coth_kdez, [](const cd& z) { return 1.0 / std::tanh(z); }, {1, 0}},
        {"sech", sech_kdez, [](const cd& z) { return 1.0 / std::cosh(z); }, {1, 0}},
        {"csch", csch_kdez, [](const cd& z) { return 1.0 / std::sinh(z); }, {1, 0.25}},
        {"exp", exp_kdez, [](const cd& z) { return std::exp(z); }, {-1, 1}},
        {"exp", exp_kdez, [](const cd& z) { return std::exp(z); }, {700, 0}},
        {"ln", ln_kdez, [](const cd& z) { return std::log(z); }, {-1, 0}},
        {"ln", ln_kdez, [](const cd& z) { return std::log(z); }, {0.5, -2}},
        {"lg", lg_kdez, [](const cd& z) { return std::log10(z); }, {1000, 0}},
    };
    for (const auto& f : faelle) {
        rechenkontext k;
        kdez z{f.z.real(), f.z.imag(), 0, 1};
        std::string st;
        f.f(k, z, st);
        EXPECT_EQ(code(st), "000") << f.name;
        const cd soll = f.vergleich(f.z);
        EXPECT_TRUE(nahe(wert(z), soll.real(), 1e-13)) << f.name << f.z;
        EXPECT_TRUE(nahe(iwert(z), soll.imag(), 1e-13)) << f.name << f.z;
    }
}

// The value of a kdez part in long double, also beyond the range of the doubles.
long double wertL(double mantisse, const kdez& z) {
    // Both exponent parts are converted before the division; as integers, 1/2 would become 0 and
    // the factor 1 instead of the root of 10.
    return static_cast<long double>(mantisse) *
           std::pow(10.0L, static_cast<long double>(z.pz) / static_cast<long double>(z.pn));
}

// Each part within `rel` of the reference part; a part whose reference is 0 within `rel` of the modulus.
::testing::AssertionResult naheL(const kdez& z, std::complex<long double> soll, long double rel) {
    const long double re = wertL(z.re, z), im = wertL(z.im, z), betrag = std::abs(soll);
    auto teil = [&](long double ist, long double s, const char* name) -> ::testing::AssertionResult {
        // If the whole reference is 0, the bound is 0 as well and only an exact zero passes.
        const long double grenze = rel * (s != 0 ? std::fabs(s) : betrag);
        // Written as a test for success, so that a NaN, for which every comparison is false, ends
        // up as a failure.
        if (std::fabs(ist - s) <= grenze) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " " << ist << " is not " << s << " (relative error "
                                             << std::fabs(ist - s) / (s != 0 ? std::fabs(s) : betrag) << ")";
    };
    if (auto r = teil(re, soll.real(), "real part"); !r) return r;
    return teil(im, soll.imag(), "imaginary part");
}

using cl = std::complex<long double>;

// Small arguments and small imaginary parts keep their digits; so do the reciprocal forms of the
// inverse functions for large arguments, also beyond the range of the doubles.
TEST(Funktionen, KeepTheDigitsOfSmallAndLargeArguments) {
    // The rows with 1e-400L need a long double with a wider exponent range than double; where both
    // types are the same, that literal is 0.
    constexpr long double piL = 3.141592653589793238462643383279502884L;
    // The rows hit places where the textbook formula loses everything. For sinh(1e-16) both
    // exponentials round to 1 and their difference is 0; for arccot(1e20) the difference pi/2 -
    // arctan(1e20) vanishes in double, though the answer is 1e-20. Negative arguments of arccot
    // belong to the branch between pi/2 and pi, hence pi - 1e-20 for -1e20 and pi/2 + arctan(2)
    // for -2.
    struct Fall {
        const char* name;
        Funktion f;
        kdez z;
        cl soll;
    } faelle[] = {
        {"sinh", sinh_kdez, {1e-5, 0, 0, 1}, std::sinh(cl(1e-5L))},
        {"sinh", sinh_kdez, {1e-16, 0, 0, 1}, std::sinh(cl(1e-16L))},
        {"sinh", sinh_kdez, {-3e-10, 0, 0, 1}, std::sinh(cl(-3e-10L))},
        {"sinh", sinh_kdez, {1e-6, 2e-6, 0, 1}, std::sinh(cl(1e-6L, 2e-6L))},
        {"sinh", sinh_kdez, {1, 0, -400, 1}, cl(1e-400L)},
        {"tanh", tanh_kdez, {1e-5, 0, 0, 1}, std::tanh(cl(1e-5L))},
        {"tanh", tanh_kdez, {1e-16, 0, 0, 1}, std::tanh(cl(1e-16L))},
        {"tanh", tanh_kdez, {-7e-12, 1e-13, 0, 1}, std::tanh(cl(-7e-12L, 1e-13L))},
        {"csch", csch_kdez, {1e-5, 0, 0, 1}, 1.0L / std::sinh(cl(1e-5L))},
        {"csch", csch_kdez, {1e-16, 0, 0, 1}, 1.0L / std::sinh(cl(1e-16L))},
        {"coth", coth_kdez, {1e-5, 0, 0, 1}, 1.0L / std::tanh(cl(1e-5L))},
        {"coth", coth_kdez, {1e-16, 0, 0, 1}, 1.0L / std::tanh(cl(1e-16L))},
        {"sech", sech_kdez, {1e-8, 0, 0, 1}, 1.0L / std::cosh(cl(1e-8L))},
        {"sin", sin_kdez, {1, 1e-10, 0, 1}, std::sin(cl(1, 1e-10L))},
        {"sin", sin_kdez, {0.3, -1e-7, 0, 1}, std::sin(cl(0.3L, -1e-7L))},
        {"cos", cos_kdez, {1, 1e-10, 0, 1}, std::cos(cl(1, 1e-10L))},
        {"tan", tan_kdez, {0.5, 1e-12, 0, 1}, std::tan(cl(0.5L, 1e-12L))},
        {"sin", sin_kdez, {1, 0, -18, 1}, cl(1e-18L)},
        {"sin", sin_kdez, {-2.5, 0, -20, 1}, cl(-2.5e-20L)},
        {"sin", sin_kdez, {1, 0, -400, 1}, cl(1e-400L)},
        {"tan", tan_kdez, {1, 0, -18, 1}, cl(1e-18L)},
        {"cot", cot_kdez, {1, 0, -18, 1}, cl(1e18L)},
        {"arccot", arccot_reell, {1, 0, 20, 1}, cl(std::atan(1e-20L))},
        {"arccot", arccot_reell, {5, 0, 300, 1}, cl(std::atan(2e-301L))},
        {"arccot", arccot_reell, {1, 0, 400, 1}, cl(1e-400L)},
        {"arccot", arccot_reell, {-1, 0, 20, 1}, cl(piL - 1e-20L)},
        {"arccot", arccot_reell, {-2, 0, 0, 1}, cl(piL / 2 + std::atan(2.0L))},
        {"arccot", arccot_reell, {3, 0, 0, 1}, cl(piL / 2 - std::atan(3.0L))},
        {"arcsch", arcsch_reell, {1, 0, 20, 1}, cl(std::asinh(1e-20L))},
        {"arcsch", arcsch_reell, {-3, 0, 10, 1}, cl(std::asinh(-1.0L / 3e10L))},
        {"arcsch", arcsch_reell, {1, 0, 400, 1}, cl(1e-400L)},
        {"arcsch", arcsch_reell, {1, 0, -20, 1}, cl(std::asinh(1e20L))},
        {"arcsch", arcsch_reell, {-4, 0, -12, 1}, cl(-std::asinh(2.5e11L))},
        {"arcsch", arcsch_reell, {2, 0, 0, 1}, cl(std::asinh(0.5L))},
    };
    for (const auto& f : faelle) {
        rechenkontext k;
        kdez z = f.z;
        // Needed because arccot_reell does not touch the status on success; an empty one would not
        // read as "000".
        std::string st = kStatusOk;
        f.f(k, z, st);
        EXPECT_EQ(code(st), "000") << f.name << " " << f.z.re << "e" << f.z.pz;
        // 1e-15 is only a few units in the last place of a double, so the result has to be correct
        // almost to the last digit, for each part on its own.
        EXPECT_TRUE(naheL(z, f.soll, 1e-15L)) << f.name << " " << f.z.re << "+" << f.z.im << "i e" << f.z.pz;
    }
}

TEST(Funktionen, SineOfPiIsNoiseAndTangentOfHalfPiIsLarge) {
    rechenkontext k;
    std::string st;
    // The double pi is not quite pi, so its sine is about 1.2e-16 and not 0. The test accepts that
    // remainder and does not ask for rounding to zero.
    kdez s{pi, 0, 0, 1};
    sin_kdez(k, s, st);
    EXPECT_LT(std::fabs(wert(s)), 1e-15);
    kdez t{pi / 2, 0, 0, 1};
    tan_kdez(k, t, st);
    EXPECT_EQ(st, kStatusOk);
    // For the same reason the tangent at the double pi/2 is finite. Its size is compared by
    // logarithm with the known value for that double.
    EXPECT_TRUE(nahe(lg_betrag(t), std::log10(1.633123935319537e16), 1e-10));
    // cot(0) is a true pole: it fails with the key of the reciprocal and the argument stays 0.
    kdez c{0, 0, 0, 1};
    cot_kdez(k, c, st);
    EXPECT_EQ(st, "150: 150rezipr");
    EXPECT_EQ(wert(c), 0);
}

TEST(Funktionen, SineOfANonNumberIsAFaultyCall) {
    test::Kontext t;
    kdez z{NAN, 0, 0, 1};
    std::string st;
    sin_kdez(t.k, z, st);
    // This status has no key after a colon, unlike the other failures; the explanation arrives as
    // a hint in the context instead.
    EXPECT_EQ(st, "001...");
    EXPECT_EQ(t.hinweise, std::vector<std::string>{"fehlerhafter Funktionsaufruf "});
}

TEST(Exponential, LimitsOnlyThePlainRealPart) {
    rechenkontext k;
    // The limit applies to the real part in both directions: 710 and -710 are refused, although
    // e^-710 would merely be tiny. 1000i passes because its real part is 0 and only an angle is
    // involved. The zeros in the 709 rows are fillers.
    struct Fall {
        kdez z;
        const char* code;
        double re, im;
    } faelle[] = {
        {{-1, 0, 0, 1}, "000", std::exp(-1.0), 0},
        {{1, 0, -400, 1}, "000", 1, 0},  // e^(10^-400) is 1, not a failure
        {{0, 1, 3, 1}, "000", std::cos(1000.0), std::sin(1000.0)},
        {{7.1, 0, 2, 1}, "709", 0, 0},
        {{-7.1, 0, 2, 1}, "709", 0, 0},
        {{1, 0, 400, 1}, "709", 0, 0},
    };
    for (const auto& f : faelle) {
        kdez z = f.z;
        std::string st;
        exp_kdez(k, z, st);
        EXPECT_EQ(code(st), f.code) << f.z.re << "e" << f.z.pz;
        EXPECT_TRUE(test::wertOderArgument(code(st) == "000", z, f.z, f.re, f.im)) << f.z.re << "e" << f.z.pz;
    }
}

TEST(Hyperbolisch, FailuresLeaveTheArgument) {
    rechenkontext k;
    // tanh and coth of 800 are refused as well, although their values are practically 1, so do not
    // expect them to level off for large arguments. At zero csch has a key of its own, while coth
    // reports that of the reciprocal.
    struct Fall {
        Funktion f;
        kdez z;
        const char* status;
    } faelle[] = {
        {sinh_kdez, {8, 0, 2, 1}, "709: 709funkti"}, {tanh_kdez, {8, 0, 2, 1}, "709: 709funkti"},
        {coth_kdez, {8, 0, 2, 1}, "709: 709funkti"}, {csch_kdez, {0, 0, 0, 1}, "150: 150csch"},
        {coth_kdez, {0, 0, 0, 1}, "150: 150rezipr"},
    };
    for (const auto& f : faelle) {
        kdez z = f.z;
        std::string st;
        f.f(k, z, st);
        EXPECT_EQ(st, f.status);
        EXPECT_EQ(z, f.z);
    }
}

TEST(Logarithmus, WorksBeyondTheDoubleRangeAndRefusesZero) {
    rechenkontext k;
    std::string st;
    // The logarithm is the sum of mantissa and exponent parts, so ln(2e-400) = ln 2 - 400 ln 10,
    // about -920.3, although 2e-400 itself is 0 as a double. The row with the imaginary part -0.0
    // expects +pi, where the standard complex logarithm would honour the sign of the zero and give
    // -pi.
    struct Fall {
        kdez z;
        double re, im;
    } faelle[] = {
        {{1, 0, 400, 1}, 400 * ln10, 0},
        {{2, 0, -400, 1}, std::log(2.0) - 400 * ln10, 0},
        {{-1, -0.0, 0, 1}, 0, pi},
        {{0, -3, 500, 1}, std::log(3.0) + 500 * ln10, -pi / 2},
    };
    for (const auto& f : faelle) {
        kdez z = f.z;
        ln_kdez(k, z, st);
        EXPECT_EQ(st, kStatusOk);
        EXPECT_TRUE(nahe(wert(z), f.re, 1e-13)) << f.z.pz;
        EXPECT_TRUE(nahe(iwert(z), f.im, 1e-13)) << f.z.pz;
    }
    kdez null{0, 0, 0, 1};
    ln_kdez(k, null, st);
    EXPECT_EQ(st, "172: 172ln_kdez");
    EXPECT_EQ(null, (kdez{0, 0, 0, 1}));
    // The failed call has left the zero in place, so the same variable can be reused: now it is
    // replaced by 1e-5 and the result is ln(1e-5), about -11.5.
    k.fidmodus = true;
    ln_kdez(k, null, st);
    EXPECT_EQ(st, kStatusOk);
    EXPECT_TRUE(nahe(wert(null), std::log(1e-5)));
}

// In rows that expect a failure, re and im are zeros without meaning.
struct UmkehrFall {
    Funktion f;
    kdez z;
    bool fid;
    const char* sprache;
    const char* status;  // expected status; "vorher" when a success leaves it as set
    double re, im;
};

TEST(Umkehrfunktionen, DomainsKeysAndValues) {
    // With fid set, a real argument outside the domain is moved to its edge: arcsin(2) gives pi/2,
    // and arcsec(0.5) has 1/x = 2 bounded to 1, giving 0. The language selects the function name
    // in several keys, such as arcosh for "deu" and arccosh for "eng", but the 151 key of arsech
    // stays the same for "eng". arsech_reell can return a complex value: -0.5 gives arcosh(2) +
    // pi*i. Together with arcsch_reell it writes "000..." on success, while the others leave the
    // status as it was.
    const UmkehrFall faelle[] = {
        {arcsin_reell, {0.5, 0, 0, 1}, false, "deu", "vorher", pi / 6, 0},
        {arcsin_reell, {2, 0, 0, 1}, false, "deu", "112: 112arcsin", 0, 0},
        {arcsin_reell, {2, 0, 0, 1}, true, "deu", "vorher", pi / 2, 0},
        {arcsin_reell, {0.5, 1, 0, 1}, false, "deu", "113: 113arcsin", 0, 0},
        {arccos_reell, {2, 0, 0, 1}, false, "deu", "102: 102arccos", 0, 0},
        {arccos_reell, {2, 0, 0, 1}, true, "deu", "vorher", 0, 0},
        {arctan_reell, {1, 0, 400, 1}, false, "deu", "vorher", pi / 2, 0},
        {arctan_reell, {1, 1, 0, 1}, false, "deu", "114: 114arctan", 0, 0},
        {arccot_reell, {0, 0, 0, 1}, false, "deu", "vorher", pi / 2, 0},
        {arccot_reell, {1, 1, 0, 1}, false, "deu", "104: 104arccot", 0, 0},
        {arcsec_reell, {0, 0, 0, 1}, false, "deu", "102: 102arcsec", 0, 0},
        {arcsec_reell, {2, 0, 0, 1}, false, "deu", "vorher", pi / 3, 0},
        // The function-table mode bounds 1/x: a valid argument keeps its value.
        {arcsec_reell, {2, 0, 0, 1}, true, "deu", "vorher", pi / 3, 0},
        {arcsec_reell, {0.5, 0, 0, 1}, false, "deu", "102: 102arcsec", 0, 0},
        {arcsec_reell, {0.5, 0, 0, 1}, true, "deu", "vorher", 0, 0},
        {arccsc_reell, {2, 0, 0, 1}, false, "deu", "vorher", pi / 6, 0},
        {arccsc_reell, {0.5, 0, 0, 1}, false, "deu", "112: 112arccsc", 0, 0},
        {arsinh_reell, {-2, 0, 0, 1}, false, "deu", "vorher", -std::asinh(2.0), 0},
        {arsinh_reell, {-1, 0, 10, 1}, false, "deu", "vorher", -std::asinh(1e10), 0},
        {arsinh_reell, {1, 1, 0, 1}, false, "eng", "115: 115arcsinh", 0, 0},
        {arcosh_reell, {0.5, 0, 0, 1}, false, "deu", "105: 105arcosh", 0, 0},
        {arcosh_reell, {0.5, 0, 0, 1}, false, "eng", "105: 105arccosh", 0, 0},
        {arcosh_reell, {2, 0, 0, 1}, false, "deu", "vorher", std::acosh(2.0), 0},
        {artanh_reell, {1, 0, 0, 1}, false, "deu", "116: 116artanh", 0, 0},
        {artanh_reell, {0.5, 0, 0, 1}, false, "deu", "vorher", std::atanh(0.5), 0},
        {artanh_reell, {0.5, 1, 0, 1}, false, "fra", "117: 117arctanh", 0, 0},
        {arcoth_reell, {0.5, 0, 0, 1}, false, "deu", "107: 107arcoth", 0, 0},
        {arcoth_reell, {2, 0, 0, 1}, false, "deu", "vorher", std::atanh(0.5), 0},
        {arcoth_reell, {2, 1, 0, 1}, false, "eng", "108: 108arccoth", 0, 0},
        {arsech_reell, {5, 0, -2, 1}, false, "deu", "000...", std::log((1 + std::sqrt(0.9975)) / 0.05), 0},
        {arsech_reell, {1, 0, 0, 1}, false, "deu", "000...", 0, 0},
        {arsech_reell, {-0.5, 0, 0, 1}, false, "deu", "000...", std::acosh(2.0), pi},
        {arsech_reell, {1.5, 0, 0, 1}, false, "deu", "150: 150arsech", 0, 0},
        {arsech_reell, {1.5, 0, 0, 1}, false, "eng", "150: 150arcsech", 0, 0},
        {arsech_reell, {0, 0, 0, 1}, false, "deu", "150: 150arsech", 0, 0},
        {arsech_reell, {0.5, 1, 0, 1}, false, "eng", "151: 151arsech", 0, 0},
        {arcsch_reell, {1, 0, 0, 1}, false, "deu", "000...", std::asinh(1.0), 0},
        {arcsch_reell, {-1, 0, 0, 1}, false, "deu", "000...", -std::asinh(1.0), 0},
        {arcsch_reell, {1, 0, -400, 1}, false, "deu", "000...", std::log(2.0) + 400 * ln10, 0},
        {arcsch_reell, {0, 0, 0, 1}, false, "eng", "150: 150arccsch", 0, 0},
        {arcsch_reell, {1, 1, 0, 1}, false, "deu", "151: 151arcsch", 0, 0},
    };
    for (const auto& f : faelle) {
        rechenkontext k;
        k.fidmodus = f.fid;
        k.aplsprache = f.sprache;
        kdez z = f.z;
        // A marker that no function writes; if it is still there afterwards, the call succeeded
        // without touching the status.
        std::string st = "vorher";
        f.f(k, z, st);
        EXPECT_EQ(st, f.status) << f.z.re << " fid " << f.fid;
        // Both ways of signalling success have to be accepted here, an OK status and the untouched
        // marker.
        EXPECT_TRUE(test::wertOderArgument(statusOk(st) || st == "vorher", z, f.z, f.re, f.im))
            << f.z.re << " fid " << f.fid;
    }
}

TEST(Fakultaet, KeepsTheSignAndRefusesAbove8000) {
    rechenkontext k;
    // For fractions this is the falling product, not the gamma function: 2.5 gives 2.5 * 1.5 * 0.5
    // = 1.875. A negative argument gives the product of its modulus with a minus sign, so -5 gives
    // -120. Zero must give 1 even when it carries the exponent 5. 8000 is the last whole number
    // allowed; 8001 is refused with 135.
    struct Fall {
        kdez z;
        const char* status;
        double lg, vorzeichen;
    } faelle[] = {
        {{0, 0, 0, 1}, "vorher", 0, 1},
        {{0, 0, 5, 1}, "vorher", 0, 1},
        {{5, 0, 0, 1}, "vorher", std::log10(120.0), 1},
        {{-5, 0, 0, 1}, "vorher", std::log10(120.0), -1},
        {{2.5, 0, 0, 1}, "vorher", std::log10(1.875), 1},
        {{5, 0, -2, 1}, "vorher", std::log10(0.05), 1},  // 0.05: no factor below 1
        {{8, 0, 3, 1}, "vorher", std::lgamma(8001.0) / ln10, 1},
        {{8.001, 0, 3, 1}, "135: 135fakult", 0, 0},
    };
    for (const auto& f : faelle) {
        kdez z = f.z;
        std::string st = "vorher";
        fakultaet_kdez(k, z, st);
        EXPECT_EQ(st, f.status) << f.z.re;
        if (st == "vorher") {
            // 8000! has more than 27000 digits, so results are compared by logarithm. That drops
            // the sign, which is why the next check looks at it separately.
            EXPECT_TRUE(nahe(lg_betrag(z), f.lg, 1e-12)) << f.z.re;
            EXPECT_EQ(z.re > 0 ? 1 : -1, f.vorzeichen) << f.z.re;
        } else {
            EXPECT_EQ(z, f.z);
        }
    }
}

TEST(Hypergeometrisch, PlainAndDecimalPathsAgreeWithClosedForms) {
    rechenkontext k;
    // 2F1(1, 1; 2; z) = -ln(1 - z)/z
    auto soll = [](cd z) { return -std::log(1.0 - z) / z; };
    // The full status is compared, not just the code, because the two kinds of success differ: a
    // real argument with exponent 0 ends with "000", one with the exponent -2 or an imaginary part
    // with "000...".
    struct Fall {
        kdez z;
        const char* status;
    } faelle[] = {{{0.5, 0, 0, 1}, "000"}, {{5, 0, -2, 1}, "000..."}, {{0, 0.5, 0, 1}, "000..."}};
    for (const auto& f : faelle) {
        // a is the first parameter and also receives the result, so it has to be set anew for each
        // row.
        kdez a{1, 0, 0, 1};
        std::string st;
        hypergeo_kdez(k, a, {1, 0, 0, 1}, {2, 0, 0, 1}, f.z, st, 10);
        EXPECT_EQ(st, f.status);
        // For z = 0.5 the reference is 2 ln 2, about 1.386.
        const cd s = soll({wert(f.z), iwert(f.z)});
        EXPECT_TRUE(nahe(wert(a), s.real(), 1e-12)) << f.z.re;
        EXPECT_TRUE(nahe(iwert(a), s.imag(), 1e-12)) << f.z.re;
    }
}

TEST(Legendre, FirstKind) {
    rechenkontext k;
    // Degree -1 is accepted and gives 0, while -2 fails with 167 below. For n = 2 the reference is
    // (3 * 0.25 - 1)/2 = -0.125.
    struct Fall {
        std::int64_t n;
        double x, soll;
    } faelle[] = {
        {-1, 0.3, 0},
        {0, 0.3, 1},
        {1, 0.3, 0.3},
        {2, 0.5, -0.125},
        {5, 0.3, (63 * std::pow(0.3, 5) - 70 * std::pow(0.3, 3) + 15 * 0.3) / 8},
    };
    for (const auto& f : faelle) {
        kdez z{f.x, 0, 0, 1};
        std::string st;
        pn_kdez(k, z, f.n, st);
        EXPECT_EQ(st, kStatusOk);
        EXPECT_TRUE(nahe(wert(z), f.soll)) << f.n;
    }
    kdez z{0.3, 0, 0, 1};
    std::string st;
    pn_kdez(k, z, -2, st);
    EXPECT_EQ(st, "167: 167legendr");
}

TEST(Legendre, SecondKindOutsideTheUnitCircle) {
    rechenkontext k;
    k.genau = 10;
    auto q0 = [](double x) { return std::atanh(1 / x); };
    // The closed forms all start from Q_0(x) = artanh(1/x), which is real only for |x| > 1. For x
    // = 2 this is about 0.549, so Q_1 = 2 * 0.549 - 1, about 0.099.
    struct Fall {
        std::int64_t n;
        double x, soll;
    } faelle[] = {
        {0, 2, q0(2)},
        {1, 2, 2 * q0(2) - 1},
        {2, 3, (3 * 9 - 1) / 2.0 * q0(3) - 3 * 3 / 2.0},
        {3, 5, (5 * 125 - 3 * 5) / 2.0 * q0(5) - 5 * 25 / 2.0 + 2 / 3.0},
    };
    for (const auto& f : faelle) {
        kdez z{f.x, 0, 0, 1};
        std::string st;
        qn_kdez(k, z, f.n, st);
        EXPECT_EQ(code(st), "000") << f.n;
        // The bound widens as the reference shrinks, because the closed form itself loses digits
        // by cancellation: Q_3(5), about 9.6e-5, is what remains of terms near 62.
        EXPECT_TRUE(nahe(wert(z), f.soll, 1e-9 / std::fabs(f.soll))) << f.n;
    }
    // The edge 1 is refused as well as the points inside, and the argument keeps its value.
    for (double x : {0.5, 1.0, 0.0}) {
        kdez z{x, 0, 0, 1};
        std::string st;
        qn_kdez(k, z, 1, st);
        EXPECT_EQ(st, "195: 195qn_kdez") << x;
        EXPECT_EQ(wert(z), x);
    }
}

TEST(Legendre, SecondKindOfHighDegreeKeepsTheRecurrence) {
    // (2n+1)! is far beyond the double range here; (n+1) Q_{n+1} = (2n+1) x Q_n - n Q_{n-1}.
    rechenkontext k;
    k.genau = 12;
    const std::int64_t n = 100;
    kdez q[3];
    // Fills q with Q_99, Q_100 and Q_101 at x = 2, so q[1] is the Q_n of the recurrence.
    for (int i = 0; i < 3; ++i) {
        q[i] = {2, 0, 0, 1};
        std::string st;
        qn_kdez(k, q[i], n - 1 + i, st);
        ASSERT_EQ(code(st), "000");
    }
    const double lg = lg_betrag(q[1]);
    // Guards the purpose of the test: the values must be really tiny, or the handling of the
    // decimal exponent would not be put to work.
    EXPECT_LT(lg, -30);
    // The three values scaled to the decade of Q_n.
    auto s = [lg](const kdez& z) { return z.re * std::pow(10.0, static_cast<double>(z.pz) - lg); };
    // With n = 100 and x = 2 the factors are 101, 201 * 2 and 100. The right side is a difference
    // of terms about fifteen times its size, so the bound is looser than the precision asked for
    // in genau.
    EXPECT_TRUE(nahe(101 * s(q[2]), 201 * 2 * s(q[1]) - 100 * s(q[0]), 1e-8));
}

TEST(NichtVerfuegbar, GammaAndAssociatedLegendreFunctionsFail) {
    rechenkontext k;
    kdez z{2.5, 0, 0, 1};
    // Each call replaces the status, even the failure of the call before it, so every result must
    // be checked before the next call. None of the three changes z.
    std::string st = kStatusOk;
    gamma_kdez(k, z, st);
    EXPECT_EQ(st, "173: 173gamma");
    pnm_kdez(k, z, 2, 1, st);
    EXPECT_EQ(st, "176: 176pnm_kdez");
    qnm_kdez(k, z, 2, 1, st);
    EXPECT_EQ(st, "194: 194qnm_kdez");
    EXPECT_EQ(z, (kdez{2.5, 0, 0, 1}));
}

}  // namespace
}  // namespace kalvera
