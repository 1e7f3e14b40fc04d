/*
 * Checks how values become display text and how such text is tidied afterwards. Numbers enter as a
 * kdez or an element, and the settings genau and runden of the context decide how many decimals
 * appear and whether they are cut or rounded. Unit lookups go through function members of the
 * context, which the tests fill with small lambdas, so no catalogue is needed. The last tests
 * cover the helpers that work on the text alone.
 */
#include "quantities/zahltext.h"

#include <gtest/gtest.h>

#include <numbers>

#include "pruefhilfen.h"
#include "quantities/element.h"
#include "quantities/zahltextoperationen.h"

namespace kalvera {
namespace {

// Superscript characters of the calculator font, the imaginary unit and the per-mille sign.
#define HM "\xC2"  // minus
// Macros rather than constants, so that they join neighbouring literals at compile time. The codes
// do not run in sequence, so a digit's character cannot be computed by adding to H0.
#define H0 "\xBA"
#define H1 "\xB9"
#define H2 "\xB2"
#define H3 "\xB3"
#define H4 "\xBB"
#define H5 "\xBC"
#define H6 "\xBD"
#define H7 "\xBE"
#define H9 "\xC0"
#define IM "\xFF"

// A kdez {re, im, pz, pn} stands for (re + im*i) * 10^(pz/pn), so {1, 0, 1, 2} is the root of 10,
// cut to 3.1622. 9999999 is written out, while 10000001 gets a power of ten and loses its last
// digit to the cut. Exponents such as 400 lie outside the range of double, so the power must stay
// apart from the mantissa.
TEST(Pvstring, WritesValuesWithUnitPowerOfTenAndImaginaryUnit) {
    struct Fall {
        kdez z;
        const char* einheit;
        // -1 leaves the number of decimals to the context; 2 forces two places and pads 12.5 to
        // 12.50.
        int dezimalen;
        // Puts a * between the power of ten and the unit.
        bool stern;
        const char* text;
    } faelle[] = {
        {{1.2345, 0, 3, 1}, "m", -1, false, "1234.5[m]"},
        {{1.5, 0, 9, 1}, "", -1, false, "1.5*10" H9},
        {{1.5, 0, 9, 1}, "m", -1, true, "1.5*10" H9 "*[m]"},
        {{1.2345, 0, -3, 1}, "", -1, false, "1.2345*10" HM H3},
        {{3, 4, 0, 1}, "", -1, false, "(3+4" IM ")"},
        {{3, -4, 0, 1}, "", -1, false, "(3  -4" IM ")"},
        {{0, 0, 0, 1}, " kg ", -1, false, "0[kg]"},
        {{12.5, 0, 0, 1}, "", 2, false, "12.50"},
        {{-2, 0, 0, 1}, "", -1, false, "-2"},
        {{0, -2.5, 1, 1}, "", -1, false, "-25" IM},
        // The plain range includes its bounds.
        {{9.9, 0, -3, 1}, "", -1, false, "9.9*10" HM H3},
        {{2, 0, -2, 1}, "", -1, false, "0.02"},
        {{9.999999, 0, 6, 1}, "", -1, false, "9999999"},
        {{1.0000001, 0, 7, 1}, "", -1, false, "1.0000*10" H7},
        // A real part below 10^-14 beside an imaginary part is not shown.
        {{1e-16, 5, 0, 1}, "", -1, false, "5" IM},
        {{1, 0, 400, 1}, "", -1, false, "1*10" H4 H0 H0},
        {{1.5, 0, -400, 1}, "", -1, false, "1.5*10" HM H4 H0 H0},
        {{1, 0, 1234567, 1}, "", -1, false, "1*10" H1 H2 H3 H4 H5 H6 H7},
        {{1, 0, 1, 2}, "", -1, false, "3.1622"},
    };
    for (const auto& f : faelle) {
        rechenkontext k;
        EXPECT_EQ(pvstring(k, f.z.re, f.z.im, f.z.pz, f.z.pn, f.einheit, f.dezimalen, f.stern), f.text)
            << f.z.re << "e" << f.z.pz;
    }
}

// With no decimals, cutting leaves the point standing (3.) while rounding drops it (3). Rounding
// also keeps a final zero, as the 12-place row shows.
TEST(Pvstring, DecimalsFromZeroToFourteenCutOrRounded) {
    struct Fall {
        int genau;
        const char* geschnitten;
        const char* gerundet;
    } faelle[] = {
        {0, "3.", "3"},
        {1, "3.1", "3.1"},
        {2, "3.14", "3.14"},
        {3, "3.141", "3.142"},
        {4, "3.1415", "3.1416"},
        {5, "3.14159", "3.14159"},
        {6, "3.141592", "3.141593"},
        {7, "3.1415926", "3.1415927"},
        {8, "3.14159265", "3.14159265"},
        {9, "3.141592653", "3.141592654"},
        {10, "3.1415926535", "3.1415926536"},
        {11, "3.14159265358", "3.14159265359"},
        {12, "3.141592653589", "3.141592653590"},
        {13, "3.1415926535897", "3.1415926535898"},
        {14, "3.14159265358979", "3.14159265358979"},
    };
    for (const auto& f : faelle) {
        rechenkontext k;
        k.genau = f.genau;
        EXPECT_EQ(pvstring(k, std::numbers::pi, 0, 0, 1, "", -1, false), f.geschnitten) << f.genau;
        // Must follow the first check, which relies on a new context cutting.
        k.runden = true;
        EXPECT_EQ(pvstring(k, std::numbers::pi, 0, 0, 1, "", -1, false), f.gerundet) << f.genau;
    }
}

// Rounding goes by the decimal text, half away from zero: -2.675 gives -2.68, although the nearest
// double lies slightly closer to zero. A carry may run into the integer part (9.9999 becomes 10),
// and short texts are not padded.
TEST(Cut, ShortensOrRoundsTheDecimalText) {
    struct Fall {
        const char* text;
        int genau;
        bool runden;
        const char* ergebnis;
    } faelle[] = {
        {"2.99999", 2, false, "2.99"}, {"2.99999", 2, true, "3.00"}, {"-2.675", 2, true, "-2.68"},
        {"9.9999", 0, true, "10"},     {"1.5", 0, false, "1."},      {"12", 2, true, "12"},
        {"1,23456", 2, false, "1,23"}, {"0.125", 2, true, "0.13"},   {"1.2", 4, true, "1.2"},
    };
    for (const auto& f : faelle) {
        rechenkontext k;
        k.genau = f.genau;
        k.runden = f.runden;
        EXPECT_EQ(cut(k, f.text), f.ergebnis) << f.text;
    }
}

TEST(ElementToPvstring, UnitsPercentAndCurrency) {
    rechenkontext k;
    // Knows two units and leaves the element untouched for other names.
    k.dim_to_element = [](const std::string& einheit, element& e) {
        if (einheit == "km") {
            e.wert({1, 0, 3, 1});
            e.pz_m = 1;
        } else if (einheit == "s" HM H1) {
            e.pz_s = -1;
        }
    };
    k.pvdimplus = [](const std::string& einheit) {
        return einheit == "s" HM H1 ? std::string("1/s") : einheit;
    };

    element strecke;
    strecke.wert({1500, 0, 0, 1});
    strecke.pz_m = 1;
    // The call divides the unit out of the element it is given: 1500 m by 1 km leaves 1.5, and
    // pz_m drops from 1 to 0. Hence each check on strecke needs a new copy.
    element kopie = strecke;
    EXPECT_EQ(element_to_pvstring(k, kopie, -1, "km"), "1.5[km]");
    EXPECT_EQ(kopie.pz_m, 0);
    kopie = strecke;
    EXPECT_EQ(element_to_pvstring(k, kopie, -1, ""), "1500");
    element gross = strecke;
    gross.wert({1.5, 0, 12, 1});
    EXPECT_EQ(element_to_pvstring(k, gross, -1, "km"), "1.5*10" H9 "*[km]");

    element anteil;
    anteil.wert({0.5, 0, 0, 1});
    EXPECT_EQ(element_to_pvstring(k, anteil, -1, "%"), "50[%]");
    anteil.wert({0.25, 0, 0, 1});
    EXPECT_EQ(element_to_pvstring(k, anteil, -1, "\xF5"), "250[\xF5]");

    element geld;
    geld.wert({2.675, 0, 0, 1});
    geld.pz_w = 1;
    // Set only now, so the checks above run without it. An element with a currency exponent takes
    // its two decimals from here and is rounded although runden is off: 2.675 gives 2.68, where a
    // cut would give 2.67.
    k.qd_qdgenau = [](const std::string&) { return 2; };
    EXPECT_EQ(element_to_pvstring(k, geld, -1, ""), "2.68");

    element frequenz;
    frequenz.wert({2, 0, 0, 1});
    frequenz.pz_s = -1;
    // The unit is looked up as s to the minus one, but pvdimplus supplies the spelling that is
    // printed.
    EXPECT_EQ(element_to_pvstringplus(k, frequenz, -1, "s" HM H1), "2[1/s]");
}

// Without the lookup, d falls back to the four decimals of the context and 2.675 stays as it is.
// The lambda compares with EUR exactly, so d == 2 for the name with a leading blank shows that the
// blank is removed first.
TEST(KdezRunden, RoundsToTheDecimalsOfTheUnit) {
    rechenkontext k;
    kdez z{2.675, -1.005, 0, 1};
    int d = 0;
    kdez_runden(k, z, "EUR", d);
    EXPECT_EQ(d, 4);
    EXPECT_DOUBLE_EQ(z.re, 2.675);
    k.qd_qdgenau = [](const std::string& e) { return e == "EUR" ? 2 : 0; };
    kdez_runden(k, z, " EUR", d);
    EXPECT_EQ(d, 2);
    EXPECT_DOUBLE_EQ(z.re, 2.68);
    EXPECT_DOUBLE_EQ(z.im, -1.01);
    // The power of ten is multiplied in before rounding: 1.2345 * 10^2 becomes 123.45 with
    // exponent 0. Rounding the mantissa first would leave 123.
    kdez h{1.2345, 0, 2, 1};
    kdez_runden(k, h, "EUR", d);
    EXPECT_EQ(h, (kdez{123.45, 0, 0, 1}));
}

// The last two arguments are numerator and denominator of the exponent; 1 and 1 print no exponent
// at all.
TEST(Pvpotenzstring, NumberInBracketsPaddedToTheDecimals) {
    rechenkontext k;
    EXPECT_EQ(pvpotenzstring(k, 2, 0, 0, 1, 2, 3), "(2.0000)" H2 "\xC3" H3);
    EXPECT_EQ(pvpotenzstring(k, 2, 0, 0, 1, 1, 1), "(2.0000)");
}

// Digits a hair away from a short number are treated as noise: 0.99999999999999 becomes 1. A
// factor followed by a power of ten is tidied, but a product such as 15*1.0 stays as it is.
TEST(Pvstr0, TidiesValueTexts) {
    struct Fall {
        const char* ein;
        const char* aus;
    } faelle[] = {
        {"1.2500[m]", "1.25[m]"},
        {"3.000[m]", "3[m]"},
        {"1,50", "1.5"},
        {"2.50000000000001", "2.5"},
        {"2.5", "2.5"},
        {"12", "12"},
        {"1.0000000000001[m]", "1[m]"},
        {"0.99999999999999[m]", "1[m]"},
        {"1.50*10" H9 "[m]", "1.5*10" H9 "[m]"},
        {"15*1.0[m]", "15*1.0[m]"},
    };
    for (const auto& f : faelle) EXPECT_EQ(pvstr0(f.ein), f.aus) << f.ein;
}

TEST(Zahltextoperationen, TrimsAndShifts) {
    struct Fall {
        // Strings rather than pointers, because some expected texts are temporaries that end with
        // the initialiser.
        std::string ist, soll;
    } faelle[] = {
        {nanu("1200"), "12"},
        {nanu("0"), ""},
        {nanu("1.50 "), "1.5"},
        {vonu("000"), "0"},
        {vonu("0.5"), ".5"},
        {vonu(" 007"), "7"},
        {nanupu("12.50000", 0), "12.5"},
        {nanupu("12.50000", 3), "12.500"},
        {nanupu("3.", 0), "3"},
        {nanupu("3,0", 2), "3.00"},
        {nanupu("1200", 0), "12"},
        {nanupu("7", 20), "7.00000000000000"},
        {vonupu("  -0.5"), "-0.5"},
        {vonupu("000"), "0"},
        {vonupu(".25"), "0.25"},
        {vonupu("0012.5"), "12.5"},
        {punkt_nach_rechts("1.2345", 2), "123.45" + std::string(28, '0')},
        {punkt_nach_rechts("12", 2), "1200."},
        {punkt_nach_rechts("5,5", 1), "55." + std::string(30, '0')},
        {punkt_nach_links("1.5", 2), "0.01500000000000"},
        {punkt_nach_links("1.5", 0), "1.5"},
        {upperpv("sin" H2 "(x)"), "SIN" H2 "(X)"},
    };
    // nanu and nanupu strip zeros without regard to a point, so 1200 shrinks to 12. The second
    // argument of nanupu is the least number of decimals, capped at 14. Shifting a text with a
    // point to the right pads it to 30 decimals, shifting it left to 14.
    for (const auto& f : faelle) EXPECT_EQ(f.ist, f.soll);

    struct Zaehlfall {
        int ist, soll;
    } zaehlungen[] = {
        {zwischennullen_vor("1200.5"), 2}, {zwischennullen_vor("00.5"), 0},
        {zwischennullen_vor("0.5"), 0},    {zwischennullen_vor("105"), 0},
        {zwischennullen_nach("0.005"), 2}, {zwischennullen_nach("0.000"), 3},
        {zwischennullen_nach("-0.05"), 1}, {zwischennullen_nach("0.00a"), 0},
        {zwischennullen_nach("1.005"), 0},
    };
    // zwischennullen_vor counts the zeros that end the integer part, two in 1200.5.
    // zwischennullen_nach counts those right after the point, but only when the integer part is
    // zero, so 1.005 gives 0.
    for (const auto& z : zaehlungen) EXPECT_EQ(z.ist, z.soll);

    // Only the numbers of opening and closing brackets are compared, not their order, so )(
    // passes. In the last case the bracket between \xFA and \xFB is not counted, which leaves one
    // of each.
    EXPECT_FALSE(paritaet("(a(b"));
    EXPECT_TRUE(paritaet(")("));
    EXPECT_TRUE(paritaet("(a)  "));
    EXPECT_TRUE(paritaet("(a\xFA(\xFB)"));
}

}  // namespace
}  // namespace kalvera
