/*
 * Checks arithmetic on complex numbers kept as a mantissa pair re and im times 10^(pz/pn), from
 * the normal form through sums, products and quotients to powers, roots, modulus and angle. The
 * usual pattern is a table of cases: an operand is copied, the operation overwrites the copy and
 * sets a status, and both are compared with the row. Results too large or small for a double are
 * compared by lg_betrag and by the angle of their mantissas. The rechenkontext carries modes and
 * the record of earlier powers, so tests that depend on that record start from a fresh context.
 */
#include "quantities/kdez.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <string>

#include "pruefhilfen.h"

namespace kalvera {
namespace {

using test::code;
using test::nahe;
using test::wert;

constexpr double pi = std::numbers::pi;

// The rows pin which inputs move and which stay. A real 0.5 or 10 and an imaginary 500 keep their
// exponent, while 0.05 becomes 5 with pz -2, and 123 becomes 1.23 with pz 2, which also shrinks
// the imaginary 4 to 0.04. The exponent fraction is reduced too, 4/2 to 2/1, but a zero keeps its
// 7/3.
TEST(Normal, ReachesTheNormalFormWithoutChangingTheValue) {
    struct Fall {
        kdez ein, aus;
    } faelle[] = {
        {{0.05, 0, 0, 1}, {5, 0, -2, 1}},
        {{0.5, 0, 0, 1}, {0.5, 0, 0, 1}},
        {{123, 4, 0, 1}, {1.23, 0.04, 2, 1}},
        {{10, 0, 0, 1}, {10, 0, 0, 1}},
        {{0, 500, 0, 1}, {0, 500, 0, 1}},
        {{2, 0, 4, 2}, {2, 0, 2, 1}},
        {{-3e300, 0, 5, 1}, {-3, 0, 305, 1}},
        {{2.5e-310, 0, 0, 1}, {2.5, 0, -310, 1}},
        {{0, 0.05, 0, 1}, {0, 0.05, 0, 1}},
        {{0, 3e20, 0, 1}, {0, 3, 20, 1}},
        // Rounding noise below 10^-14 stays as it is (shown as 0, never cut away on its own).
        {{6.123e-17, 0, 0, 1}, {6.123e-17, 0, 0, 1}},
        {{0, 0, 7, 3}, {0, 0, 7, 3}},
    };
    for (const auto& f : faelle) {
        kdez z = f.ein;
        ASSERT_TRUE(Normal(z));
        EXPECT_TRUE(nahe(z.re, f.aus.re)) << f.ein.re;
        EXPECT_TRUE(nahe(z.im, f.aus.im)) << f.ein.re;
        // The exponent must match exactly: the same value with its mantissa in another decade
        // would still be equal as a number, but not in the expected form.
        EXPECT_EQ(z.pz, f.aus.pz) << f.ein.re;
        EXPECT_EQ(z.pn, f.aus.pn) << f.ein.re;
    }
}

TEST(Normal, KeepsTheBoundsWhenTheImaginaryPartDominates) {
    kdez z{1, 1e300, 0, 1};
    ASSERT_TRUE(Normal(z));
    EXPECT_EQ(z.pz, 300);
    EXPECT_TRUE(nahe(z.im, 1));
    EXPECT_LT(std::fabs(z.re), 1e-14);
    // The real part must survive as 1e-300. If it were flushed to zero, log10 would give minus
    // infinity and this check would fail, although the bound above would still hold.
    EXPECT_TRUE(nahe(std::log10(z.re) + 300, 0));
}

TEST(Normal, RefusesNonFiniteMantissasAndExponentOverflow) {
    // The last row is finite but cannot be normalised: bringing 100 down to 1 would need pz + 2,
    // and pz is already INT64_MAX.
    const kdez faelle[] = {{NAN, 0, 0, 1}, {1, INFINITY, 0, 1}, {100, 0, INT64_MAX, 1}};
    for (const auto& f : faelle) {
        kdez z = f;
        EXPECT_FALSE(Normal(z));
        // Only the exponent is compared, because a NaN mantissa is unequal even to itself.
        EXPECT_EQ(z.pz, f.pz);
    }
}

// Both numbers are reduced in place. A negative denominator hands its sign to the numerator, so
// 3/-6 gives -1/2, and a zero numerator always ends as 0/1, here from 0/7.
TEST(Bruchoptimierung, ReducesToLowestTerms) {
    struct Fall {
        std::int64_t z, n, zr, nr;
    } faelle[] = {{4, 8, 1, 2},
                  {0, 7, 0, 1},
                  {6, 3, 2, 1},
                  {-3, 6, -1, 2},
                  {12, 18, 2, 3},
                  {3, -6, -1, 2},
                  {INT64_MAX, INT64_MAX, 1, 1}};
    for (const auto& f : faelle) {
        std::int64_t z = f.z, n = f.n;
        bruchoptimierung(z, n);
        EXPECT_EQ(z, f.zr) << f.z << "/" << f.n;
        EXPECT_EQ(n, f.nr) << f.z << "/" << f.n;
    }
}

TEST(Move4, CopiesTheFourParts) {
    kdez z;
    move4(z.re, z.im, z.pz, z.pn, 1.5, -2, 7, 3);
    EXPECT_EQ(z, (kdez{1.5, -2, 7, 3}));
}

// a op b gives (re + i*im) * 10^(pz/pn), reported as a success.
struct Verknuepfung {
    kdez a, b;
    double re, im;
    std::int64_t pz, pn;
};

// The parameter type selects the overload that reports through a std::string; the Kernwege test
// selects the kdezstatus one in the same way. Each row gets its own copy and status, while the
// context is shared by the whole table.
void pruefeVerknuepfungen(void (*op)(rechenkontext&, kdez&, kdez, std::string&), const char* zeichen,
                          std::span<const Verknuepfung> faelle) {
    rechenkontext k;
    for (const auto& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.a.re << "e" << f.a.pz << zeichen << f.b.re << "e" << f.b.pz);
        kdez z = f.a;
        std::string st;
        op(k, z, f.b, st);
        EXPECT_EQ(st, kStatusOk);
        EXPECT_TRUE(nahe(z.re, f.re));
        EXPECT_TRUE(nahe(z.im, f.im));
        EXPECT_EQ(z.pz, f.pz);
        EXPECT_EQ(z.pn, f.pn);
    }
}

// The operand with the smaller exponent is rescaled to the larger: 5 and 3e-1 give 5.3 at exponent
// 0. Across a gap of 400 the smaller operand disappears from the sum, and full cancellation leaves
// mantissa 0 at the exponent 3 of its operands.
TEST(AddiKdez, AddsOnTheLargerExponent) {
    const Verknuepfung faelle[] = {
        {{5, 0, 0, 1}, {3, 0, -1, 1}, 5.3, 0, 0, 1},
        {{1, 0, 1, 1}, {2, 0, 1, 1}, 3, 0, 1, 1},
        {{1, 0, 400, 1}, {1, 0, 400, 1}, 2, 0, 400, 1},
        {{1, 0, 0, 1}, {1, 0, -400, 1}, 1, 0, 0, 1},
        {{1, 2, 0, 1}, {3, -5, 0, 1}, 4, -3, 0, 1},
        {{5, 0, 3, 1}, {-5, 0, 3, 1}, 0, 0, 3, 1},
        // A zero addend takes no part, whatever its exponent.
        {{0, 0, 0, 1}, {5, 0, -400, 1}, 5, 0, -400, 1},
        {{5, 0, -400, 1}, {0, 0, 0, 1}, 5, 0, -400, 1},
        {{0, 0, 7, 1}, {2, 0, 0, 1}, 2, 0, 0, 1},
    };
    pruefeVerknuepfungen(addi_kdez, " + ", faelle);
}

TEST(AddiKdez, FractionalExponentsAndSelfAddition) {
    rechenkontext k;
    std::string st;
    kdez z{1, 0, 1, 2};  // sqrt(10)
    addi_kdez(k, z, kdez{1, 0, 1, 3}, st);
    // The exponents 1/2 and 1/3 have no common power of ten to add on, so the test fixes only the
    // value, about 3.162 + 2.154 = 5.317, and not how it is split into mantissa and exponent.
    EXPECT_TRUE(nahe(wert(z), std::sqrt(10.0) + std::cbrt(10.0)));
    kdez x{2, 1, 5, 1};
    // The second operand is passed by value, so x can be both target and addend without being
    // overwritten halfway.
    addi_kdez(k, x, x, st);
    EXPECT_TRUE(nahe(x.re, 4));
    EXPECT_TRUE(nahe(x.im, 2));
    EXPECT_EQ(x.pz, 5);
}

// Exponents add as fractions, 1/2 + 1/3 = 5/6, and are compared exactly. The product is not
// brought back to normal form: 5e-400 times 4e-400 is expected as mantissa 20 with pz -800, not 2
// with pz -799.
TEST(MultiKdez, MultipliesMantissasAndAddsExponentsExactly) {
    const Verknuepfung faelle[] = {
        {{1, 0, 300, 1}, {1, 0, 300, 1}, 1, 0, 600, 1}, {{2, 0, 0, 1}, {0, 3, 0, 1}, 0, 6, 0, 1},
        {{1, 1, 0, 1}, {1, -1, 0, 1}, 2, 0, 0, 1},      {{5, 0, -400, 1}, {4, 0, -400, 1}, 20, 0, -800, 1},
        {{2, 0, 1, 2}, {3, 0, 1, 3}, 6, 0, 5, 6},
    };
    pruefeVerknuepfungen(multi_kdez, " * ", faelle);
}

TEST(MultiKdez, SquaresItselfAndReportsExponentOverflow) {
    rechenkontext k;
    std::string st;
    kdez x{3, 0, 2, 1};
    multi_kdez(k, x, x, st);
    EXPECT_TRUE(nahe(wert(x), 90000));
    // INT64_MAX / 2 + 1 is 2^62, the smallest exponent whose double, 2^63, no longer fits. The
    // square must therefore report 170 and leave its operand untouched.
    kdez gross{2, 0, INT64_MAX / 2 + 1, 1};
    const kdez vorher = gross;
    multi_kdez(k, gross, gross, st);
    EXPECT_EQ(code(st), "170");
    EXPECT_EQ(gross, vorher);
}

// Works on bare doubles, with no exponent, context or status. (1 + 2i)(3 - i) = 5 + 5i, and
// dividing by the same factor has to lead back to 1 + 2i.
TEST(MultiKdz, MultipliesMantissasOnly) {
    double re = 1, im = 2;
    multi_kdz(re, im, 3, -1);
    EXPECT_DOUBLE_EQ(re, 5);
    EXPECT_DOUBLE_EQ(im, 5);
    divis_kdz(re, im, 3, -1);
    EXPECT_DOUBLE_EQ(re, 1);
    EXPECT_DOUBLE_EQ(im, 2);
}

TEST(ReziprokKdez, InvertsFarBeyondTheDoubleRange) {
    rechenkontext k;
    struct Fall {
        kdez ein;
        // The expected value is given as decimal logarithm and angle, since 1/(2e-400) = 5e399
        // cannot be written as a double.
        double lg, winkel;
    } faelle[] = {
        {{4, 0, 0, 1}, std::log10(0.25), 0}, {{2, 0, -400, 1}, 400 + std::log10(0.5), 0},
        {{0, 1, 0, 1}, 0, -pi / 2},          {{-5, 0, 0, 1}, std::log10(0.2), pi},
        {{1e200, 0, 0, 1}, -200, 0},  // normalised first: no overflow of the square
    };
    for (const auto& f : faelle) {
        kdez z = f.ein;
        std::string st;
        reziprok_kdez(k, z, st);
        EXPECT_EQ(st, kStatusReziprok);
        EXPECT_TRUE(nahe(lg_betrag(z), f.lg)) << f.ein.re;
        // The row for -5 expects +pi, so the imaginary part of the result must not be a negative
        // zero: atan2 would then return -pi.
        EXPECT_TRUE(nahe(std::atan2(z.im, z.re), f.winkel)) << f.ein.re;
    }
}

TEST(ReziprokKdez, ZeroFailsOrStandsForASmallNumberInFunctionTables) {
    rechenkontext k;
    std::string st;
    kdez z{0, 0, 3, 1};
    reziprok_kdez(k, z, st);
    EXPECT_EQ(st, "150: 150rezipr");
    // A refused zero keeps its exponent 3, so the same z can serve the second call, where fidmodus
    // turns the failure into a value.
    EXPECT_EQ(z, (kdez{0, 0, 3, 1}));
    k.fidmodus = true;
    reziprok_kdez(k, z, st);
    EXPECT_EQ(code(st), "000");
    EXPECT_TRUE(nahe(wert(z), 1e5));  // 10^(genau+1), whatever exponent the zero had
    kdez kaputt{NAN, 0, 0, 1};
    reziprok_kdez(k, kaputt, st);
    EXPECT_EQ(code(st), "171");
}

TEST(DiviKdez, QuotientEqualsReciprocalThenProduct) {
    rechenkontext k;
    struct Fall {
        kdez a, b;
        // A lg of -HUGE_VAL marks a quotient of zero, for which only istnull is checked because a
        // zero has no meaningful angle. As a worked row, (1 + 2i)/(3 - 4i) = (1 + 2i)(3 + 4i)/25 =
        // -0.2 + 0.4i.
        double lg, winkel;
    } faelle[] = {
        {{6, 0, 0, 1}, {3, 0, 0, 1}, std::log10(2.0), 0},
        {{1, 2, 0, 1}, {3, -4, 0, 1}, std::log10(std::hypot(0.2, 0.4)), std::atan2(0.4, -0.2)},
        {{5, 0, -400, 1}, {2, 0, 400, 1}, std::log10(2.5) - 800, 0},
        {{2, 0, 1, 2}, {4, 0, 1, 3}, std::log10(0.5) + 1.0 / 6, 0},
        {{3, 0, 0, 1}, {0.05, 0, 0, 1}, std::log10(60.0), 0},  // divisor not in normal form
        // Reciprocals that leave the normal form.
        {{1, 1, 0, 1}, {0.2, 3, 0, 1}, std::log10(std::hypot(3.2, 2.8) / 9.04), std::atan2(-2.8, 3.2)},
        {{1, 0, 0, 1}, {0.3, 5, 1, 3}, -std::log10(std::hypot(0.3, 5.0)) - 1.0 / 3, std::atan2(-5, 0.3)},
        {{-7, 1, 3, 1}, {0, 2e20, 0, 1}, std::log10(std::hypot(7.0, 1.0) / 2) - 17, std::atan2(3.5, 0.5)},
        {{0, 0, 9, 1}, {4, 4, 0, 1}, -HUGE_VAL, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.a.re << "e" << f.a.pz << " / " << f.b.re << "e" << f.b.pz);
        kdez z = f.a;
        std::string st = kStatusReziprok;  // the status of an earlier call is replaced
        divi_kdez(k, z, f.b, st);
        EXPECT_EQ(st, kStatusOk);
        if (f.lg == -HUGE_VAL) {
            EXPECT_TRUE(istnull(z));
        } else {
            EXPECT_TRUE(nahe(lg_betrag(z), f.lg));
            EXPECT_TRUE(nahe(std::atan2(z.im, z.re), f.winkel));
        }
        kdez kehrwert = f.b, erwartet = f.a;
        std::string st2;
        reziprok_kdez(k, kehrwert, st2);
        multi_kdez(k, erwartet, kehrwert, st2);
        // Any shortcut in the division has to round exactly like the reciprocal followed by the
        // product. A formula that is equal on paper but rounds in another order fails here, even
        // if the closeness checks above pass.
        EXPECT_EQ(z, erwartet);  // the same doubles as the two steps, not just a close value
    }
    kdez x{2, 3, 5, 1};
    std::string st;
    divi_kdez(k, x, x, st);
    EXPECT_TRUE(nahe(wert(x), 1));
    EXPECT_TRUE(nahe(test::iwert(x), 0));
}

// The operations in line take the steps of the general path: the same operands written outside the
// normal form (so that the general path runs) give the same doubles.
TEST(Kernwege, InLineAndGeneralPathsGiveTheSameDoubles) {
    rechenkontext k;
    using Op = void (*)(rechenkontext&, kdez&, kdez, kdezstatus&);
    const Op ops[] = {addi_kdez, multi_kdez, divi_kdez};
    // Real parts in [1, 10) whose hundredfold is exact, so that the normal form restores them bit for bit.
    const kdez erste[] = {{2.5, 0.5, 3, 1}, {-1.25, 3.75, -4, 1}, {3.75, 0, 0, 1}};
    // Against the exponents 3, -4 and 0 of the first operands, these give gaps from 0 to 23. The
    // sums thus cover both overlapping digits and addends too small to reach the last digit of a
    // double.
    const kdez zweite[] = {{7.5, -1.25, 3, 1}, {1.5, 0, 2, 1}, {-2.5, 0.125, -2, 1},
                           {5, 2.5, -19, 1},   {1, 0, -20, 1}, {1.25, 8, 1, 1}};
    // Same value, other form: 2.5 with pz 3 becomes 250 with pz 1.
    auto ausserhalb = [](const kdez& z) { return kdez{z.re * 100, z.im * 100, z.pz - 2, 1}; };
    for (Op op : ops)
        for (const kdez& a : erste)
            for (const kdez& b : zweite) {
                SCOPED_TRACE(::testing::Message() << a.re << "e" << a.pz << " with " << b.re << "e" << b.pz);
                kdez schnell = a, allgemein1 = ausserhalb(a), allgemein2 = a;
                kdezstatus s1, s2, s3;
                op(k, schnell, b, s1);
                op(k, allgemein1, b, s2);
                // The first operand was moved out of normal form in the run before, the second is
                // moved here, so each side alone must lead to the same result.
                op(k, allgemein2, ausserhalb(b), s3);
                ASSERT_TRUE(s1.ok() && s2.ok() && s3.ok());
                EXPECT_EQ(schnell, allgemein1);
                EXPECT_EQ(schnell, allgemein2);
            }
}

// A successful operation writes no status text; a failure's text is made from its key when it is read.
TEST(Kdezstatus, TheTextIsMadeOnlyWhenRead) {
    rechenkontext k;
    int texte = 0;
    // Stands in for the lookup of message texts and counts its calls, which makes visible when a
    // text is really fetched.
    k.fehlertext = [&](const std::string& key, const std::string&, const std::string&, const std::string&) {
        ++texte;
        return "T " + key;
    };
    kdezstatus st;
    kdez z{2, 0, 0, 1};
    multi_kdez(k, z, {3, 0, 0, 1}, st);
    EXPECT_TRUE(st.ok());
    EXPECT_EQ(st.text(), "000...");
    kdez null{0, 0, 0, 1};
    reziprok_kdez(k, null, st);
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(st.schluessel(), "150rezipr");
    // Neither ok() nor schluessel() may trigger the lookup; the count rises only with text().
    EXPECT_EQ(texte, 0);
    EXPECT_EQ(st.text(), "T 150rezipr");
    EXPECT_EQ(texte, 1);
    // Every operation starts from success, with its own success text.
    reziprok_kdez(k, z, st);
    EXPECT_TRUE(st.ok());
    EXPECT_EQ(st.text(), kStatusReziprok);
    addi_kdez(k, z, z, st);
    EXPECT_EQ(st.text(), kStatusOk);
    // The text form reports the same.
    std::string text = "vorher";
    // A std::string has no later moment of reading, so this form has to fetch the failure text
    // within the call, which brings the count to 2.
    divi_kdez(k, z, null, text);
    EXPECT_EQ(text, "T 150rezipr");
    EXPECT_EQ(texte, 2);
}

// The failures come from different causes: a zero divisor gives 150, a non-finite mantissa on
// either side 171, and an exponent difference of INT64_MAX + 5 gives 170. The NaN appears only as
// divisor, because a NaN dividend could not be compared with itself afterwards.
TEST(DiviKdez, FailuresLeaveTheDividend) {
    struct Fall {
        kdez a, b;
        const char* status;
    } faelle[] = {
        {{2, 0, 0, 1}, {0, 0, 3, 1}, "150: 150rezipr"},
        {{2, 0, 0, 1}, {NAN, 0, 0, 1}, "171: 171normal"},
        {{INFINITY, 0, 0, 1}, {2, 0, 0, 1}, "171: 171normal"},
        {{1, 0, INT64_MAX, 1}, {1, 0, -5, 1}, "170: 170bruch_"},
    };
    rechenkontext k;
    for (const auto& f : faelle) {
        kdez z = f.a;
        std::string st = kStatusOk;
        divi_kdez(k, z, f.b, st);
        EXPECT_EQ(st, f.status) << f.a.re << " / " << f.b.re;
        EXPECT_EQ(z, f.a);
    }
    // Function tables divide by zero as by 10^-(genau+1).
    k.fidmodus = true;
    kdez z{2, 0, 0, 1};
    std::string st;
    divi_kdez(k, z, kdez{0, 0, 3, 1}, st);
    EXPECT_EQ(st, kStatusOk);
    EXPECT_TRUE(nahe(wert(z), 2e5));
}

TEST(GanzexpoKdez, PowersBySquaring) {
    rechenkontext k;
    struct Fall {
        kdez z;
        // The power is unsigned, so negative powers are tested with potenz_kdez instead. The row
        // with 200000 lies above 2^17 = 131072, and 0^0 is expected to be 1.
        std::uint64_t n;
        double lg, winkel;
    } faelle[] = {
        {{2, 0, 0, 1}, 5, std::log10(32.0), 0},
        {{0, 0, 0, 1}, 0, 0, 0},
        {{7, 3, 0, 1}, 0, 0, 0},
        {{1, 0, 300, 1}, 1000, 300000, 0},
        {{1, 0, 1, 1}, 200000, 200000, 0},  // beyond 17 bits
        {{0, 1, 0, 1}, 3, 0, -pi / 2},
        {{-2, 0, -400, 1}, 3, std::log10(8.0) - 1200, pi},
    };
    for (const auto& f : faelle) {
        kdez z = f.z;
        std::string st;
        ganzexpo_kdez(k, z, f.n, st);
        EXPECT_EQ(st, kStatusOk);
        EXPECT_TRUE(nahe(lg_betrag(z), f.lg)) << f.n;
        EXPECT_TRUE(nahe(std::atan2(z.im, z.re), f.winkel)) << f.n;
    }
}

// The cube root of -8 is taken at angle pi/3, giving 1 + i*sqrt(3) rather than -2. For -i the
// angle counts as 3pi/2, so its square root lies at 3pi/4, with a negative real part. A negative
// denominator is allowed: 4^(3/-2) = 1/8.
TEST(PotenzKdez, PrincipalRoots) {
    rechenkontext k;
    struct Fall {
        kdez z;
        std::int64_t p, q;
        double re, im;
    } faelle[] = {
        {{-8, 0, 0, 1}, 1, 3, 1, std::sqrt(3.0)},
        {{-1, 0, 0, 1}, 1, 2, 0, 1},
        {{0, -1, 0, 1}, 1, 2, -std::sqrt(0.5), std::sqrt(0.5)},
        {{4, 0, 0, 1}, 1, 2, 2, 0},
        {{2, 0, 0, 1}, -1, 1, 0.5, 0},
        {{4, 0, 0, 1}, 3, -2, 0.125, 0},
        {{7, 2, 5, 1}, 0, 1, 1, 0},
        {{0, 0, 0, 1}, 0, 1, 1, 0},
    };
    for (const auto& f : faelle) {
        kdez z = f.z;
        std::string st;
        potenz_kdez(k, z, f.p, f.q, st);
        EXPECT_EQ(st, kStatusOk);
        EXPECT_TRUE(nahe(wert(z), f.re)) << f.z.re << "^" << f.p << "/" << f.q;
        EXPECT_TRUE(nahe(test::iwert(z), f.im)) << f.z.re << "^" << f.p << "/" << f.q;
    }
}

TEST(PotenzKdez, HugeRationalPowersDoNotOverflow) {
    rechenkontext k;
    std::string st;
    kdez z{10, 0, 0, 1};
    potenz_kdez(k, z, 1000001, 2, st);
    EXPECT_EQ(st, kStatusOk);
    // 10^(1000001/2) is 10^500000.5, far beyond a double, so only the logarithm can be compared.
    EXPECT_TRUE(nahe(lg_betrag(z), 500000.5, 1e-12));
    kdez klein{1, 0, -400, 1};
    potenz_kdez(k, klein, 1, 2, st);
    EXPECT_TRUE(nahe(lg_betrag(klein), -200));
}

TEST(PotenzKdez, NegativePowerOfZeroFails) {
    rechenkontext k;
    std::string st;
    kdez z{0, 0, 0, 1};
    potenz_kdez(k, z, -1, 1, st);
    // The failure carries the reciprocal's key, and the base is left as it was.
    EXPECT_EQ(st, "150: 150rezipr");
    EXPECT_EQ(z, (kdez{0, 0, 0, 1}));
}

// The sign follows the numerator for these odd roots: (-8)^(1/3) = -2, but (-8)^(2/3) = 4. The
// imaginary part has to be exactly 0, not just small, so that later steps can treat the result as
// real.
TEST(PotenzKdezZweig, OddRootsOfNegativeRealsAreExactlyRealAndRecorded) {
    test::Kontext t;
    struct Fall {
        double basis;
        std::int64_t p, q;
        double re;
    } faelle[] = {{-8, 1, 3, -2},    {-8, 2, 3, 4},         {-8, 1, 5, -std::pow(8.0, 0.2)},
                  {-27, 2, 3, 9},    {-0.125, 1, 3, -0.5},  {-32, 3, 5, -8},
                  {-8, -1, 3, -0.5}, {-1e-30, 1, 3, -1e-10}};
    for (const auto& f : faelle) {
        kdez z{f.basis, 0, 0, 1};
        Normal(z);
        std::string st;
        potenz_kdez_zweig(t.k, z, f.p, f.q, st);
        EXPECT_EQ(st, kStatusOk);
        EXPECT_TRUE(nahe(wert(z), f.re, 1e-15)) << f.basis << "^" << f.p << "/" << f.q;
        EXPECT_EQ(z.im, 0) << f.basis << "^" << f.p << "/" << f.q;
    }
    // The perfect cube root is exact.
    kdez w{-8, 0, 0, 1};
    std::string st;
    potenz_kdez_zweig(t.k, w, 1, 3, st);
    EXPECT_EQ(w, (kdez{-2, 0, 0, 1}));
    // Each power is recorded with its base and exponent.
    test::Kontext r;
    // A fresh context is used so that recording starts at slot 0. Slot 1 then holds the second
    // row, (-8)^(2/3): root degree 3, base -8, and the exponent as 2 and 3 in places 4 and 5.
    for (const auto& f : {faelle[0], faelle[1], faelle[2]}) {
        kdez z{f.basis, 0, 0, 1};
        potenz_kdez_zweig(r.k, z, f.p, f.q, st);
    }
    EXPECT_EQ(r.k.pvresindex, 3);
    EXPECT_EQ(r.k.pvresults[1], 3);
    EXPECT_EQ(r.k.pvresultsbasis[1][0], -8);
    EXPECT_EQ(r.k.pvresultsbasis[1][4], 2);
    EXPECT_EQ(r.k.pvresultsbasis[1][5], 3);
}

TEST(PotenzKdezZweig, TakesTheChosenBranchAndStopsCountingAtTen) {
    test::Kontext t;
    // Entry 0 governs the first power computed in this context. With 2 stored there, the cube root
    // of -8 lands at angle 5pi/3, where 2*cos is 1 and 2*sin is -sqrt(3), instead of the real -2
    // of an untouched context.
    t.k.pvresultsci[0] = 2;
    kdez z{-8, 0, 0, 1};
    std::string st;
    potenz_kdez_zweig(t.k, z, 1, 3, st);  // angle 3pi/3 + 2pi/3
    EXPECT_TRUE(nahe(wert(z), 1));
    EXPECT_TRUE(nahe(test::iwert(z), -std::sqrt(3.0)));
    for (int i = 0; i < 11; ++i) {
        kdez w{2, 0, 0, 1};
        potenz_kdez_zweig(t.k, w, 1, 2, st);
    }
    // Twelve powers have run by now, one before the loop and eleven in it, yet the index stays at
    // 10.
    EXPECT_EQ(t.k.pvresindex, 10);
    EXPECT_EQ(t.hinweise.size(), 3u);  // the tenth to the twelfth power
    EXPECT_EQ(t.hinweise.front(), "zu viele Schachtelaufrufe >9 --> 10");
}

TEST(BetragUndArgument, ModulusAndAngleFromTheMantissas) {
    rechenkontext k;
    std::string st;
    kdez z{3, 4, 0, 1};
    abs_kdez(k, z, st);
    EXPECT_EQ(st, kStatusOk);
    EXPECT_TRUE(nahe(wert(z), 5));
    EXPECT_EQ(z.im, 0);
    kdez gross{3, 4, 400, 1};
    abs_kdez(k, gross, st);
    EXPECT_TRUE(nahe(lg_betrag(gross), 400 + std::log10(5.0)));
    EXPECT_TRUE(nahe(betrag_kdez({3, 4, 2, 1}), 500));

    struct Fall {
        kdez z;
        // The angle depends on the mantissas alone, so exponents of 500 or -400 do not matter. The
        // last row has a negative zero as imaginary part, for which plain atan2 gives -pi; the
        // expected angle is still pi.
        double winkel;
    } faelle[] = {{{-1, 0, 0, 1}, pi},   {{0, -1, 0, 1}, -pi / 2},  {{0, 0, 0, 1}, 0},
                  {{-1, 0, 500, 1}, pi}, {{1, 1, -400, 1}, pi / 4}, {{-1, -0.0, 0, 1}, pi}};
    for (const auto& f : faelle) {
        kdez w = f.z;
        arg_kdez(k, w, st);
        EXPECT_EQ(st, kStatusOk);
        EXPECT_TRUE(nahe(wert(w), f.winkel)) << f.z.re << "," << f.z.im;
    }
}

// The cut lies between 5e-16 and 5e-15, and a number that is cut loses its exponent as well. The
// comparison sign has its own tolerance: 1e-15 counts as equal to zero on either side, 2e-14 does
// not.
TEST(NullTests, CutAndSign) {
    kdez a{5, 0, -16, 1}, b{5, 0, -15, 1};
    normal_to_null(a);
    normal_to_null(b);
    EXPECT_EQ(a, (kdez{0, 0, 0, 1}));
    EXPECT_EQ(b, (kdez{5, 0, -15, 1}));
    struct Fall {
        double x;
        const char* zeichen;
    } faelle[] = {{1e-15, "="}, {-1e-15, "="}, {0, "="}, {2e-14, ">"}, {-2e-14, "<"}, {-3, "<"}};
    for (const auto& f : faelle) EXPECT_EQ(nullvergleichszeichen(f.x, 4), f.zeichen) << f.x;
}

// The exponent is rounded down, not towards zero: -7/3 splits into -3 + 2/3, so the mantissa gains
// 10^(2/3) = cbrt(100). The factor is therefore at least 1 and below 10, also for negative
// exponents.
TEST(Ganzzahlexponent, MovesOnlyTheFractionalPartIntoTheMantissa) {
    struct Fall {
        kdez ein;
        double re;
        std::int64_t pz;
    } faelle[] = {
        {{1, 0, 1, 2}, std::sqrt(10.0), 0},
        {{2, 0, 7, 2}, 2 * std::sqrt(10.0), 3},
        {{1, 0, -7, 3}, std::cbrt(100.0), -3},
        {{1, 0, -700, 3}, std::cbrt(100.0), -234},
        {{4, 0, 5, 1}, 4, 5},
    };
    for (const auto& f : faelle) {
        kdez z = f.ein;
        ganzzahlexponent(z);
        EXPECT_TRUE(nahe(z.re, f.re)) << f.ein.pz << "/" << f.ein.pn;
        EXPECT_EQ(z.pz, f.pz);
        EXPECT_EQ(z.pn, 1);
    }
}

TEST(Ganzzahlig, JudgesTheValueNotItsText) {
    struct Fall {
        kdez z;
        bool ganz;
        double zahl;
    } faelle[] = {
        {{1.5, 0, 9, 1}, true, 1.5e9}, {{2.5, 0, 0, 1}, false, 0},
        {{3, 4, 0, 1}, false, 0},      {{3.0000000000000004, 0, 0, 1}, true, 3},
        {{-5, 0, 0, 1}, true, -5},     {{2, 0, 1, 2}, false, 0},
        {{1, 0, 400, 1}, true, 0},  // whole, but beyond the range of a double
        {{0, 0, 9, 1}, true, 0},       {{-2, 2.4e-16, 0, 1}, true, -2},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(ganzzahlig(f.z), f.ganz) << f.z.re << "e" << f.z.pz;
        // A result of 0 has several meanings here: a true zero, a value that is not whole, or a
        // whole one too large for a double. Callers need ganzzahlig as well to tell them apart.
        EXPECT_EQ(ganzzahl_kdez(f.z), f.zahl) << f.z.re << "e" << f.z.pz;
    }
}

TEST(Ergebnisindex, ChoosesTheRealBranchOfAnOddRoot) {
    test::Kontext t;
    // Of the calls with index 1, only the odd degree pn = 3 with indexmodus off is moved to 2, and
    // that move is announced by a notice. Degree 2 has no real root of -8 and keeps 1.
    EXPECT_EQ(ergebnisindex(t.k, {-8, 0, 0, 3}, 1), 2);
    ASSERT_EQ(t.hinweise.size(), 1u);
    EXPECT_EQ(t.hinweise[0], "Xindex=1,NM: resnr=0,rz=-8.0000,iz=0.0000,pn=3-->2");
    EXPECT_EQ(ergebnisindex(t.k, {-8, 0, 0, 2}, 1), 1);
    t.k.indexmodus = true;
    EXPECT_EQ(ergebnisindex(t.k, {-8, 0, 0, 3}, 1), 1);
    t.k.indexmodus = false;
    // The index argument counts from 1 and the array from 0, so argument 3 reads entry 2.
    t.k.pvresultsci[2] = 3;
    EXPECT_EQ(ergebnisindex(t.k, {-8, 0, 0, 3}, 3), 3);
    EXPECT_EQ(ergebnisindex(t.k, {-8, 0, 0, 3}, 11), 1);
}

}  // namespace
}  // namespace kalvera
