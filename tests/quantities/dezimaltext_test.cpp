/*
 * Holds the decimal reading, writing and rounding functions against the C library: strtod for
 * reading, snprintf for fixed and significant digits, and a slower rounding kept here as the
 * reference. Fixed tables cover known edge cases, then random inputs from constant seeds widen the
 * search. Doubles are compared through gleich by bit pattern, so a result that is merely close
 * fails.
 */
#include "quantities/dezimaltext.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "quantities/runden.h"
#include "quantities/zehnerpotenz.h"

namespace kalvera {
namespace {

// The same double, bit for bit (two NaNs count as the same).
::testing::AssertionResult gleich(double a, double b) {
    // Comparing bits instead of using == keeps 0.0 and -0.0 apart, so a sign lost from "-0" fails
    // the test. NaN needs its own check because two NaNs may differ in sign or payload.
    if ((std::isnan(a) && std::isnan(b)) ||
        std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b))
        return ::testing::AssertionSuccess();
    char t[80];
    std::snprintf(t, sizeof t, "%.17g against %.17g", a, b);
    return ::testing::AssertionFailure() << t;
}

std::string printf_f(double x, int stellen) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", stellen, x);
    return buf;
}
double printf_g(double x, int stellen) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", stellen, x);
    return std::strtod(buf, nullptr);
}

// The rounding as it went through printf and strtod before, the reference of the faster one.
double rundeHalbWegAlt(double x, int stellen) {
    if (!std::isfinite(x)) return x;
    char buf[64];
    // Going through 15 significant digits drops binary noise: 0.30000000000000004 becomes 0.3
    // before it is scaled.
    std::snprintf(buf, sizeof buf, "%.15g", x);
    const double genau = std::strtod(buf, nullptr);
    const double f = zehner::potenz(stellen);
    const double skaliert = genau * f;
    // From 2^52 upwards a double has no fractional part, so nothing is left to round.
    if (std::fabs(skaliert) >= 4503599627370496.0) return genau;
    double r = std::round(skaliert);
    const double rest = std::fabs(skaliert - std::trunc(skaliert));
    // A product that stands for a half can land just beside it. For x = 1.005 and f = 100 it is
    // 100.49999999999999, which std::round takes to 100; the rest is within 1e-9 of 0.5, so r
    // becomes 101 and the result 1.01. Above about 2.25e6 the relative term is the larger one.
    if (std::fabs(rest - 0.5) < std::max(1e-9, 2 * DBL_EPSILON * std::fabs(skaliert)))
        r = std::trunc(skaliert) + (skaliert < 0 ? -1.0 : 1.0);
    return r / f;
}

// Doubles of every kind: any bit pattern, decimal-looking values of all sizes, whole numbers, halves.
double zufallszahl(std::mt19937_64& g) {
    switch (g() % 5) {
        case 0: {
            double x;
            do x = std::bit_cast<double>(g());
            while (!std::isfinite(x));
            return x;
        }
        case 1:
            return std::uniform_real_distribution<double>(-1, 1)(g) *
                   std::pow(10.0, static_cast<int>(g() % 61) - 30);
        case 2:
            // The shift by 0 to 63 bits spreads the whole numbers over many sizes: a shift by 60
            // leaves at most 15.
            return static_cast<double>(static_cast<std::int64_t>(g() >> (g() % 64)) * ((g() & 1) ? 1 : -1));
        case 3:
            return (static_cast<double>(g() % 2000001) - 1000000) /
                       std::pow(10.0, static_cast<int>(g() % 8)) +
                   0.5;
        default:
            return static_cast<double>(g() % 100000) / 1000.0;
    }
}

// strtod sets the rule for malformed input too: "12abc" gives 12, and a text that starts with no
// number gives 0. 9007199254740993 is 2^53 + 1, midway between two doubles, and goes to the even
// one, 9007199254740992.
TEST(Dezimaltext, ReadsAsStrtodDoes) {
    for (const char* t : {"",
                          "+",
                          "-",
                          ".",
                          "+.",
                          "-.",
                          "+.5",
                          "-.5",
                          ".5",
                          "1.",
                          "+1.",
                          "-0",
                          "+0",
                          "0",
                          "00012.50",
                          "0x1p3",
                          "-0x10",
                          " 1",
                          "inf",
                          "-inf",
                          "nan",
                          "+-5",
                          "-+5",
                          "1e400",
                          "-1e400",
                          "1e-400",
                          "4.9e-324",
                          "2.2250738585072011e-308",
                          "1e",
                          "1e+",
                          "1.5e-3x",
                          "9007199254740993",
                          "0.1000000000000000055511151231257827",
                          "123456789012345678901234567890",
                          "1,5",
                          "12abc"})
        EXPECT_TRUE(gleich(dezimal_lesen(t), std::strtod(t, nullptr))) << '"' << t << '"';
    std::mt19937_64 g(24);
    for (int n = 0; n < 200000; ++n) {
        std::string t;
        switch (g() % 3) {
            case 0:
                t += '+';
                break;
            case 1:
                t += '-';
                break;
            default:
                break;
        }
        // Up to 38 digits are more than a double can hold, and the exponents from -350 to 349 run
        // past both ends of its range. Both counts can be 0, which leaves texts such as "-."
        // without a digit.
        const int ganz = static_cast<int>(g() % 20), bruch = static_cast<int>(g() % 20);
        for (int i = 0; i < ganz; ++i) t += static_cast<char>('0' + g() % 10);
        if (g() % 4 != 0) t += '.';
        for (int i = 0; i < bruch; ++i) t += static_cast<char>('0' + g() % 10);
        if (g() % 3 == 0) t += "e" + std::to_string(static_cast<int>(g() % 700) - 350);
        EXPECT_TRUE(gleich(dezimal_lesen(t), std::strtod(t.c_str(), nullptr))) << t;
    }
}

TEST(Dezimaltext, WritesAndRoundsAsPrintfDoes) {
    // With s = 14, 1e-15 scales to 0.1 and rounds to zero, while 5e-15 and 4.9999999999999e-15
    // both fall into the reference's 1e-9 window around 0.5 and do not. NaN == 0 is false, so NaN
    // must not be reported as zero.
    for (int s = 0; s <= 14; ++s)
        for (double x : {0.0, -0.0, double(NAN), double(INFINITY), 1e-15, 4.9999999999999e-15, 5e-15, 1.0})
            EXPECT_EQ(rundetZuNull(x, s), rundeHalbWegAlt(x, s) == 0) << x << " " << s;
    for (double x : {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 0.125, 1e-15, 5e-15, 1e300, -1.7976931348623157e308,
                     4.9e-324, 0.1, 2.675, 1.005, double(NAN), double(INFINITY), -double(INFINITY)})
        for (int s : {0, 1, 2, 13, 14, 15, 17}) {
            EXPECT_EQ(mit_dezimalen(x, s), printf_f(x, s)) << x << " " << s;
            // A %g precision of 0 is taken as 1 by snprintf, so significant digits are compared
            // from 1 upwards.
            if (s >= 1) {
                EXPECT_TRUE(gleich(signifikant(x, s), printf_g(x, s))) << x << " " << s;
            }
        }
    std::mt19937_64 g(2024);
    for (int n = 0; n < 100000; ++n) {
        const double x = zufallszahl(g);
        EXPECT_EQ(mit_dezimalen(x, 14), printf_f(x, 14)) << x;
        EXPECT_TRUE(gleich(signifikant(x, 15), printf_g(x, 15))) << x;
        const int s = static_cast<int>(g() % 15);
        EXPECT_TRUE(gleich(rundeHalbWeg(x, s), rundeHalbWegAlt(x, s))) << x << " " << s;
        // Near the last place's half, where the shortcut must hand over to the rounding.
        const double nahe = (g() % 2 ? 0.5 : 1.0) * std::pow(10.0, -s) *
                            (1 + (static_cast<double>(g() % 2001) - 1000) * 1e-15);
        // With s = 2 and the factor 0.5, nahe stays within about 5e-15 of 0.005. Its neighbouring
        // doubles and the negative value probe the border from both sides.
        for (double y : {x, nahe, -nahe, std::nextafter(nahe, 0.0), std::nextafter(nahe, 1.0)})
            EXPECT_EQ(rundetZuNull(y, s), rundeHalbWegAlt(y, s) == 0) << y << " " << s;
    }
}

}  // namespace
}  // namespace kalvera
