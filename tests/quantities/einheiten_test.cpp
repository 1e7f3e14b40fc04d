/*
 * Follows a unit text from parsing to conversion. dim_pruefen splits it into the factor list of
 * the context, dim_to_element multiplies an element by the scale and sets its dimension,
 * DezimalZahlpcDim reads a whole literal with its bracketed unit, and element_dimensionieren
 * expresses the result in a target unit. Base units are the gram, metre and second, so 1 N is
 * worth 1000. Failures come back as a status text whose leading code the tests compare.
 */
#include "quantities/einheiten.h"

#include <gtest/gtest.h>

#include "quantities/dimensionscodes.h"
#include "quantities/element.h"
#include "quantities/element_arithmetik.h"
#include "quantities/pruefhilfen.h"
#include "quantities/testkatalog.h"
#include "quantities/zahltext.h"

namespace kalvera {
namespace {

using test::code;
using test::nahe;

// These are separate literals because a hex escape swallows the hex digits that follow it;
// adjacent literals are joined only after their escapes are read. The same holds for "\xB0" "C",
// where C would otherwise join the escape. In exponents HM acts as the minus sign and HB as the
// fraction bar, so H1 HB H2 is 1/2.
#define H2 "\xB2"
#define H1 "\xB9"
#define HM "\xC2"
#define HB "\xC3"

// For an invalid text skala and gdp are placeholders that the loop does not read.
struct Einheitsfall {
    const char* text;
    bool gueltig;
    double skala;  // the value of 1 of the unit in base units
    const char* gdp;
};

// A prefix is raised together with its unit: km with exponent 2 is 1000^2 = 1e6, and with 1/2 it
// is sqrt(1000). On bits, k and M count in powers of 1024 just like ki and Mi, while m stays
// 0.001; kB is 8 * 1024 = 8192 bits. Ten factors are accepted and eleven are not. A leading slash
// and a trailing operator pass, two operators in a row do not.
TEST(DimPruefen, UnitTextsAreParsedAndAppliedWithTheirScaleAndDimension) {
    const Einheitsfall faelle[] = {
        {"", true, 1, ""},
        {"   ", true, 1, ""},
        {"m**2", false, 0, ""},
        {"m/*s", false, 0, ""},
        {"m/ *s", false, 0, ""},
        {"/s", true, 1, "s-1"},
        {"m/", true, 1, "m1"},
        {"m*m*m*m*m*m*m*m*m*m", true, 1, "m10"},
        {"m*m*m*m*m*m*m*m*m*m*m", false, 0, ""},
        {"kbit", true, 1024, "b1"},
        {"kibit", true, 1024, "b1"},
        {"mbit", true, 0.001, "b1"},
        {"Mbit", true, 1048576, "b1"},
        {"Mibit/s", true, 1048576, "s-1b1"},
        {"bit/kB", true, 1.0 / (8 * 1024), ""},
        {"kB", true, 8192, "b1"},
        {"km" H2, true, 1e6, "m2"},
        {"KM", false, 0, ""},
        {"Km", false, 0, ""},
        {"km/h", true, 1000 / 3600.0, "m1s-1"},
        {"kg*m" H2 "*s" HM H2, true, 1000, "m2g1s-2"},
        {"g*m" H2 "*s" HM H2, true, 1, "m2g1s-2"},
        {"N", true, 1000, "m1g1s-2"},
        {" km / h ", true, 1000 / 3600.0, "m1s-1"},
        {"m" H1 HB H2, true, 1, "m1/2"},
        {"km" H1 HB H2, true, std::sqrt(1000.0), "m1/2"},
        {"m" HM H1 HB H2, true, 1, "m-1/2"},
        {"m" HM, false, 0, ""},
        {"m" H2 H2 H2 H2 H2 H2, false, 0, ""},
        {"k\x8B", true, 1e6, "m2g1s-3A-2"},
        {"ki\x8B", true, 1e6, "m2g1s-3A-2"},
        {"km*", true, 1000, "m1"},
        {"xyz", false, 0, ""},
        {"m*xyz", false, 0, ""},
        {"\xB0"
         "C",
         true, 1, "K1"},
        {"h" H2, true, 3600.0 * 3600.0, "s2"},
    };
    // One context serves the whole table, so what one text leaves in the factor list must not
    // affect the next, also after an invalid one.
    test::Einheitenkontext t;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(dim_pruefen(t.k, f.text), f.gueltig);
        element e;
        // Starting from 1 makes the resulting value the scale of the unit itself.
        e.wert({1, 0, 0, 1});
        dim_to_element(t.k, f.text, e);
        // An invalid text does not leave the element as it was: its value becomes 0 and ident
        // marks the error.
        if (!f.gueltig) {
            EXPECT_EQ(e.ident, "GDP-Fehler");
            EXPECT_EQ(e.glzahl, 0);
            continue;
        }
        EXPECT_EQ(e.ident, "DIM");
        // The Celsius degree is left out of the scale check because its zero point is added to the
        // value, so 1 does not stay 1.
        if (std::string(f.text) !=
            "\xB0"
            "C") {
            EXPECT_TRUE(nahe(test::wert(e.wert()), f.skala, 1e-14));
        }
        EXPECT_EQ(gdp_from_element(e), f.gdp);
        EXPECT_EQ(dim_to_gdp(t.k, f.text), f.gdp);
    }
}

TEST(DimPruefen, FillsTheFactorListInTextOrder) {
    test::Einheitenkontext t;
    ASSERT_TRUE(dim_pruefen(t.k, "/km" H2 "*kibit"));
    const gdp_liste& g = t.k.gdp;
    ASSERT_EQ(g.gdp_count, 2);
    // The exponent is stored as written, 2, and the division is kept in the operator alone;
    // whoever evaluates the list has to combine both.
    EXPECT_EQ(g.gdp_op[0], '/');
    EXPECT_EQ(g.gdp_dim[0], "km");
    EXPECT_EQ(g.gdp_pz[0], 2);
    EXPECT_EQ(g.gdp_x[0], 3);
    EXPECT_EQ(g.gdp_op[1], '*');
    // km and kibit both carry the prefix exponent 3. gdp_pzbit is what marks the binary one, whose
    // factor is 1024 instead of 1000.
    EXPECT_EQ(g.gdp_x[1], 3);
    EXPECT_EQ(g.gdp_pzbit[1], 1);
    EXPECT_EQ(gdp_dimazahl("/km" H2 "*kibit"), 2);
    // The text functions count factors from 1, whereas the arrays of the list above start at 0.
    EXPECT_EQ(gdp_dima("/km" H2 "*kibit", 1), "km" H2);
    EXPECT_EQ(gdp_opvordima("/km" H2 "*kibit", 1), "/");
    EXPECT_EQ(gdp_opvordima("/km" H2 "*kibit", 2), "*");
    EXPECT_EQ(dima_dim("km" H2), "km");
    EXPECT_EQ(dima_expoa("km" H2), H2);
    EXPECT_EQ(dima_expoa("km"), "");
}

TEST(DimPruefen, WithoutACatalogueOnlyTheEmptyTextIsValid) {
    rechenkontext k;
    EXPECT_TRUE(dim_pruefen(k, ""));
    EXPECT_FALSE(dim_pruefen(k, "m"));
}

TEST(DimToElement, MultipliesTheValueAndReplacesTheDimensions) {
    test::Einheitenkontext t;
    element e;
    e.wert({72, 0, 0, 1});
    e.pz_g = 5;  // the previous dimensions do not survive
    // 72 * 1000 / 3600 gives 20. The value is scaled but the dimension is set anew, so the gram
    // exponent from before is gone.
    dim_to_element(t.k, "km/h", e);
    EXPECT_TRUE(nahe(test::wert(e.wert()), 20));
    EXPECT_EQ(e.pz_m, 1);
    EXPECT_EQ(e.pz_s, -1);
    EXPECT_EQ(e.pz_g, 0);
    EXPECT_EQ(e.eltyp, "G");
}

struct Literalfall {
    const char* text;
    const char* status;  // code of the status
    double re, im;
    int position;  // after the call
    const char* gdp;
};

// A post character ends the literal: after "5%" the position is 3 and "[m]" stays unread. A unit
// without a number counts as 1 of it. The factorial binds before the sign, so "-5!" is -120, and
// it needs a whole real number, else status 118. An unclosed bracket is left unread with status
// 000, while an invalid unit gives 119, keeps the 5 and moves past the bracket. The number refused
// with 153 leaves the position at 1.
TEST(DezimalZahlpcDim, ReadsNumbersWithPostCharacterAndUnit) {
    const Literalfall faelle[] = {
        {"5%[m]", "000", 0.05, 0, 3, ""},
        {"5[m]", "000", 5, 0, 5, "m1"},
        {"5 [m]+1", "000", 5, 0, 6, "m1"},
        {"[m]", "000", 1, 0, 4, "m1"},
        {"[km]", "000", 1000, 0, 5, "m1"},
        {"3!", "000", 6, 0, 3, ""},
        {"3.!", "000", 6, 0, 4, ""},
        {"-5!", "000", -120, 0, 4, ""},
        {"2.5!", "118", 2.5, 0, 5, ""},
        {"2\xFF!", "118", 0, 2, 4, ""},
        {"5![m]", "000", 120, 0, 3, ""},
        {"5[]", "000", 5, 0, 4, ""},
        {"5[KM]", "119", 5, 0, 6, ""},
        {"5[m", "000", 5, 0, 2, ""},
        {"72[km/h]", "000", 20, 0, 9, "m1s-1"},
        {"2\xFF[m]", "000", 0, 2, 6, "m1"},
        {"1.5\xB0", "000", 1.5 * 3.14159265358979323846 / 180, 0, 5, ""},
        {"5\xF5", "000", 0.005, 0, 3, ""},
        {"20[\xB0"
         "C]",
         "000", 293.15, 0, 7, "K1"},
        {"12345678901234567", "153", 0, 0, 1, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        test::Einheitenkontext t;
        element e;
        // Positions count from 1, so a text read to its end leaves pos at its length plus 1.
        int pos = 1;
        std::string st;
        DezimalZahlpcDim(t.k, f.text, pos, st, e);
        EXPECT_EQ(code(st), f.status) << st;
        EXPECT_EQ(pos, f.position);
        EXPECT_TRUE(nahe(test::wert(e.wert()), f.re, 1e-13));
        EXPECT_TRUE(nahe(test::iwert(e.wert()), f.im, 1e-13));
        EXPECT_EQ(gdp_from_element(e), f.gdp);
    }
}

TEST(DezimalZahlpcDim, TheInvalidUnitIsTheMessagesParameter) {
    test::Einheitenkontext t;
    std::string erhalten;
    // The callback catches the first message parameter. It must return a text that begins with the
    // three digits of the key, as code(st) is checked afterwards. The expected parameter is the
    // whole unit text, not just the unknown factor.
    t.k.fehlertext = [&](const std::string& key, const std::string& p1, const std::string&,
                         const std::string&) {
        erhalten = p1;
        return key.substr(0, 3) + ": " + key;
    };
    element e;
    int pos = 1;
    std::string st;
    NEWDezimalZahlpcDim(t.k, "5[m*furlong]", pos, st, e);
    EXPECT_EQ(code(st), "119");
    EXPECT_EQ(erhalten, "m*furlong");
}

TEST(ElementDimensionieren, ConvertsIntoTheTargetUnit) {
    test::Einheitenkontext t;
    element e;
    int pos = 1;
    std::string st;
    DezimalZahlpcDim(t.k, "72[km/h]", pos, st, e);
    // element_dimensionieren changes its element in place, so the checks work on a fresh copy of
    // e.
    element v = e;
    element_dimensionieren(t.k, v, "m/s", st);
    EXPECT_EQ(code(st), "000");
    EXPECT_TRUE(nahe(test::wert(v.wert()), 20));
    // After a conversion the element is a pure number, the quantity divided by the target unit;
    // the dimension has been used up.
    EXPECT_TRUE(dimensionslos(v));
    v = e;
    element_dimensionieren(t.k, v, "km/h", st);
    EXPECT_TRUE(nahe(test::wert(v.wert()), 72));
    v = e;
    EXPECT_EQ(element_to_pvstring(t.k, v, -1, "km/h"), "72[km/h]");
}

// Reading 20 °C adds 273.15, and the target's zero point is taken into account on the way back: 20
// * 1.8 + 32 = 68 °F. From 0 K it is -273.15 * 1.8 + 32 = -459.67 °F.
TEST(ElementDimensionieren, TemperaturesKeepTheirZeroPoint) {
    test::Einheitenkontext t;
    element celsius;
    int pos = 1;
    std::string st;
    DezimalZahlpcDim(t.k,
                     "20[\xB0"
                     "C]",
                     pos, st, celsius);
    EXPECT_TRUE(nahe(test::wert(celsius.wert()), 293.15));
    EXPECT_DOUBLE_EQ(celsius.offset, 273.15);
    element v = celsius;
    element_dimensionieren(t.k, v, "K", st);
    EXPECT_TRUE(nahe(test::wert(v.wert()), 293.15));
    v = celsius;
    element_dimensionieren(t.k, v,
                           "\xB0"
                           "C",
                           st);
    EXPECT_EQ(code(st), "000");
    EXPECT_TRUE(nahe(test::wert(v.wert()), 20, 1e-13));
    v = celsius;
    element_dimensionieren(t.k, v,
                           "\xB0"
                           "F",
                           st);
    EXPECT_TRUE(nahe(test::wert(v.wert()), 68, 1e-13));
    element kelvin;
    pos = 1;
    DezimalZahlpcDim(t.k, "0[K]", pos, st, kelvin);
    element_dimensionieren(t.k, kelvin,
                           "\xB0"
                           "F",
                           st);
    EXPECT_TRUE(nahe(test::wert(kelvin.wert()), -459.67, 1e-13));
    // A power of a temperature unit is a difference of its scale: no zero point is added.
    element quadrat;
    quadrat.wert({1, 0, 0, 1});
    dim_to_element(t.k,
                   "\xB0"
                   "C" H2,
                   quadrat);
    EXPECT_TRUE(nahe(test::wert(quadrat.wert()), 1));
    EXPECT_DOUBLE_EQ(quadrat.offset, 273.15);  // recorded all the same
}

// Status 184 stands for a target that is no valid unit, 185 for a valid one of another dimension.
// In both cases value and dimension stay as they were, so a caller can go on using the element.
TEST(ElementDimensionieren, RefusesAnInvalidTargetOrOneOfAnotherDimension) {
    test::Einheitenkontext t;
    element e;
    int pos = 1;
    std::string st;
    DezimalZahlpcDim(t.k, "5[m]", pos, st, e);
    const element vorher = e;
    element_dimensionieren(t.k, e, "furlong", st);
    EXPECT_EQ(code(st), "184");
    EXPECT_EQ(e.wert(), vorher.wert());
    element_dimensionieren(t.k, e, "s", st);
    EXPECT_EQ(code(st), "185");
    EXPECT_EQ(e.wert(), vorher.wert());
    EXPECT_EQ(e.pz_m, 1);
    // Shown in a unit it cannot be given in, the quantity keeps its base unit.
    EXPECT_EQ(element_to_pvstring(t.k, e, -1, "s"), "5[m]");
    // rad and sr do not count for the dimension.
    element winkel;
    winkel.wert({1, 0, 0, 1});
    winkel.pz_rad = 1;
    element_dimensionieren(t.k, winkel, "", st);
    EXPECT_EQ(code(st), "000");
}

TEST(Dimensionen, EqualityVardimokAndClearing) {
    test::Einheitenkontext t;
    element a, b;
    a.pz_m = b.pz_m = 1;
    a.pz_rad = 1;
    b.pz_sr = 2;
    // The two differ in rad and sr and still count as equal; the metre exponent decides.
    EXPECT_TRUE(dimensionsgleichheit(a, b));
    EXPECT_TRUE(vardimok(t.k, a, "km"));
    EXPECT_FALSE(vardimok(t.k, a, "s"));
    element n;
    EXPECT_TRUE(vardimok(t.k, n, "furlong"));  // an invalid text counts as dimensionless
    // Clearing also resets rad, which dimensionslos would not notice, and puts the denominator
    // back to 1 so that the exponent remains a valid fraction 0/1.
    dimensionen_loeschen(a);
    EXPECT_TRUE(dimensionslos(a));
    EXPECT_EQ(a.pz_rad, 0);
    EXPECT_EQ(a.pn_m, 1);
}

// Looks at the text in brackets without regard to case. kg passes and g does not, since the
// kilogram is the SI base unit. Without brackets or with empty ones nothing contradicts SI, but an
// unclosed bracket gives false even for m.
TEST(IstDimInSi, TellsSiBaseSymbols) {
    EXPECT_TRUE(ist_dim_in_si("5[kg*m/s" H2 "]"));
    EXPECT_FALSE(ist_dim_in_si("5[g]"));
    EXPECT_TRUE(ist_dim_in_si("5+3"));
    EXPECT_TRUE(ist_dim_in_si("5[]"));
    EXPECT_TRUE(ist_dim_in_si("[MOL*Cd]"));
    EXPECT_FALSE(ist_dim_in_si("5[m"));
}

TEST(Postcharfaktor, FactorsOfThePostCharacters) {
    const double grad = 3.14159265358979323846 / 180;
    EXPECT_EQ(postcharfaktor('%'), 0.01);
    EXPECT_EQ(postcharfaktor('\xF5'), 0.001);
    EXPECT_DOUBLE_EQ(postcharfaktor('\xB0'), grad);
    EXPECT_DOUBLE_EQ(postcharfaktor('\''), grad / 60);
    EXPECT_DOUBLE_EQ(postcharfaktor('"'), grad / 3600);
    // The -1 is a mark for the factorial, not a factor to multiply by. Characters without a
    // meaning here give the neutral 1.
    EXPECT_EQ(postcharfaktor('!'), -1);
    EXPECT_EQ(postcharfaktor('x'), 1);
}

}  // namespace
}  // namespace kalvera
