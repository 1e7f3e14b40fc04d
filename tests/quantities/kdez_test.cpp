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
    EXPECT_TRUE(nahe(std::log10(z.re) + 300, 0));
}

TEST(Normal, RefusesNonFiniteMantissasAndExponentOverflow) {
    const kdez faelle[] = {{NAN, 0, 0, 1}, {1, INFINITY, 0, 1}, {100, 0, INT64_MAX, 1}};
    for (const auto& f : faelle) {
        kdez z = f;
        EXPECT_FALSE(Normal(z));
        EXPECT_EQ(z.pz, f.pz);
    }
}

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
    EXPECT_TRUE(nahe(wert(z), std::sqrt(10.0) + std::cbrt(10.0)));
    kdez x{2, 1, 5, 1};
    addi_kdez(k, x, x, st);
    EXPECT_TRUE(nahe(x.re, 4));
    EXPECT_TRUE(nahe(x.im, 2));
    EXPECT_EQ(x.pz, 5);
}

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
    kdez gross{2, 0, INT64_MAX / 2 + 1, 1};
    const kdez vorher = gross;
    multi_kdez(k, gross, gross, st);
    EXPECT_EQ(code(st), "170");
    EXPECT_EQ(gross, vorher);
}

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
        EXPECT_TRUE(nahe(std::atan2(z.im, z.re), f.winkel)) << f.ein.re;
    }
}

TEST(ReziprokKdez, ZeroFailsOrStandsForASmallNumberInFunctionTables) {
    rechenkontext k;
    std::string st;
    kdez z{0, 0, 3, 1};
    reziprok_kdez(k, z, st);
    EXPECT_EQ(st, "150: 150rezipr");
    EXPECT_EQ(z, (kdez{0, 0, 3, 1}));
    k.fidmodus = true;
    reziprok_kdez(k, z, st);
    EXPECT_EQ(code(st), "000");
    EXPECT_TRUE(nahe(wert(z), 1e5));  // 10^(genau+1), whatever exponent the zero had
    kdez kaputt{NAN, 0, 0, 1};
    reziprok_kdez(k, kaputt, st);
    EXPECT_EQ(code(st), "171");
}

TEST(GanzexpoKdez, PowersBySquaring) {
    rechenkontext k;
    struct Fall {
        kdez z;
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
    EXPECT_EQ(st, "150: 150rezipr");
    EXPECT_EQ(z, (kdez{0, 0, 0, 1}));
}

TEST(PotenzKdezZweig, OddRootsOfNegativeRealsStayRealAndAreRecorded) {
    test::Kontext t;
    struct Fall {
        std::int64_t p, q;
        double re;
    } faelle[] = {{1, 3, -2}, {2, 3, 4}, {1, 5, -std::pow(8.0, 0.2)}};
    for (const auto& f : faelle) {
        kdez z{-8, 0, 0, 1};
        std::string st;
        potenz_kdez_zweig(t.k, z, f.p, f.q, st);
        EXPECT_TRUE(nahe(wert(z), f.re)) << f.p << "/" << f.q;
        EXPECT_LT(std::fabs(test::iwert(z)), 1e-14);
    }
    EXPECT_EQ(t.k.pvresindex, 3);
    EXPECT_EQ(t.k.pvresults[1], 3);
    EXPECT_EQ(t.k.pvresultsbasis[1][0], -8);
    EXPECT_EQ(t.k.pvresultsbasis[1][4], 2);
    EXPECT_EQ(t.k.pvresultsbasis[1][5], 3);
}

TEST(PotenzKdezZweig, TakesTheChosenBranchAndStopsCountingAtTen) {
    test::Kontext t;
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
        EXPECT_EQ(ganzzahl_kdez(f.z), f.zahl) << f.z.re << "e" << f.z.pz;
    }
}

TEST(Ergebnisindex, ChoosesTheRealBranchOfAnOddRoot) {
    test::Kontext t;
    EXPECT_EQ(ergebnisindex(t.k, {-8, 0, 0, 3}, 1), 2);
    ASSERT_EQ(t.hinweise.size(), 1u);
    EXPECT_EQ(t.hinweise[0], "Xindex=1,NM: resnr=0,rz=-8.0000,iz=0.0000,pn=3-->2");
    EXPECT_EQ(ergebnisindex(t.k, {-8, 0, 0, 2}, 1), 1);
    t.k.indexmodus = true;
    EXPECT_EQ(ergebnisindex(t.k, {-8, 0, 0, 3}, 1), 1);
    t.k.indexmodus = false;
    t.k.pvresultsci[2] = 3;
    EXPECT_EQ(ergebnisindex(t.k, {-8, 0, 0, 3}, 3), 3);
    EXPECT_EQ(ergebnisindex(t.k, {-8, 0, 0, 3}, 11), 1);
}

}  // namespace
}  // namespace kalvera
