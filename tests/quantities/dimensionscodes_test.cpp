/*
 * Checks the translations between an element's base-unit exponents, the compact dimension code
 * such as "m2g1s-2", and what a user sees: display unit, prefix, quantity name, unit name and
 * article link. A test fills an element or passes a code or unit text, together with the context
 * t.k of its own Einheitenkontext. That context carries the language and the second-language
 * flags, so after an assignment to it the later expectations in the same test depend on the new
 * setting.
 */
#include "quantities/dimensionscodes.h"

#include <gtest/gtest.h>

#include "quantities/element.h"
#include "quantities/pruefhilfen.h"
#include "quantities/testkatalog.h"

namespace kalvera {
namespace {

using test::nahe;

// The code puts m before g, writes an exponent of 1 and leaves out units with exponent 0, while
// the base-unit text puts g first and omits the 1. The last argument of element_to_gdpex chooses
// between raised characters and plain digits.
TEST(Dimensionscodes, CodesAndBaseUnitTexts) {
    test::Einheitenkontext t;
    element energie;
    energie.pz_m = 2;
    energie.pz_g = 1;
    energie.pz_s = -2;
    EXPECT_EQ(gdp_from_element(energie), "m2g1s-2");
    EXPECT_EQ(element_to_gdpex(t.k, energie, true), "g*m\xB2*s\xC2\xB2");
    EXPECT_EQ(element_to_gdpex(t.k, energie, false), "g*m2*s-2");
    element wurzel;
    // An exponent is the fraction pz/pn, here 1/2 for the square root of a metre.
    wurzel.pz_m = 1;
    wurzel.pn_m = 2;
    EXPECT_EQ(gdp_from_element(wurzel), "m1/2");
    EXPECT_EQ(gdp_from_element(element{}), "");
    EXPECT_EQ(dim_to_gdp(t.k, "m/s\xB2"), "m1s-2");
    // An unknown unit and a blank text both give "", so the result alone does not tell an invalid
    // unit from a dimensionless one.
    EXPECT_EQ(dim_to_gdp(t.k, "furlong"), "");
    EXPECT_EQ(dim_to_gdp(t.k, "  "), "");
    // The base-unit text reads back as the same dimension.
    EXPECT_EQ(dim_to_gdp(t.k, element_to_gdpex(t.k, energie, true)), "m2g1s-2");
    // The display unit of a code, else the base-unit text.
    EXPECT_EQ(gdpex_from_element(t.k, energie), "J");
    element beschl;
    beschl.pz_m = 1;
    beschl.pz_s = -2;
    EXPECT_EQ(gdpex_from_element(t.k, beschl), "m*s\xC2\xB2");
}

TEST(Dimensionscodes, LettersOfTheCode) {
    // Unit symbols are counted, not letters: "mol1cd1" holds two. An exponent asked for a unit
    // that does not occur is 0.
    EXPECT_EQ(sie_in_gdp("m1s-2"), 2);
    EXPECT_EQ(sie_in_gdp("m2g1s-2A-1"), 4);
    EXPECT_EQ(sie_in_gdp("mol1cd1"), 2);
    EXPECT_EQ(expo_g_in_gdp("m2g1s-2"), 1);
    EXPECT_EQ(expo_g_in_gdp("m1"), 0);
    EXPECT_EQ(expo_g_in_gdp("g-12"), -12);
    EXPECT_EQ(expo_dim_in_gdp("s", "m1s-2"), -2);
    EXPECT_EQ(expo_dim_in_gdp("A", "m2g1s-3A-2"), -2);
    EXPECT_FALSE(gdpzustandswechsel(' '));
    EXPECT_FALSE(gdpzustandswechsel('a'));
    EXPECT_FALSE(gdpzustandswechsel('Z'));
    EXPECT_TRUE(gdpzustandswechsel('*'));
    EXPECT_TRUE(gdpzustandswechsel(0xB2));
}

// The value put in is re * 10^(pz/pn) in base units; mantisse and expz are what must remain once
// the chosen unit has taken its share of the exponent.
struct Anzeigefall {
    double re;
    std::int64_t pz, pn;
    std::int64_t gdp_m, gdp_g, gdp_s;
    const char* einheit;
    double mantisse;  // of the value in the chosen unit
    std::int64_t expz;
};

// The value is first brought to a mantissa from 1 to below 10, so 150e2 and 0.15e5 both become
// 1.5e4 m. The prefix k takes 3 of the exponent 4, leaving 1.5e1 km. Past the largest and smallest
// prefix the remainder grows: 2e-30 m is 2e-6 ym.
TEST(DimFromGdp, ThePrefixFollowsTheValuesExponent) {
    const Anzeigefall faelle[] = {
        {1.5, 4, 1, 1, 0, 0, "km", 1.5, 1},   // 15 km
        {0.15, 5, 1, 1, 0, 0, "km", 1.5, 1},  // the same value on another path
        {150, 2, 1, 1, 0, 0, "km", 1.5, 1},
        {5, -1, 1, 1, 0, 0, "cm", 5, 1},  // 50 cm
        {5, 0, 1, 1, 0, 0, "m", 5, 0},
        {3, 25, 1, 1, 0, 0, "Ym", 3, 1},
        {2, -30, 1, 1, 0, 0, "ym", 2, -6},
        {5, 1, 2, 1, 0, 0, "m", 5, 1},        // a fractional exponent: no prefix
        {5, 0, 1, 1, 1, -2, "N", 5, -3},      // no prefix below 0: the exponent stays
        {1.2, 6, 1, 1, 1, -2, "kN", 1.2, 0},  // 1.2e6 g m s-2 is 1.2e3 N
    };
    test::Einheitenkontext t;
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.re) + "e" + std::to_string(f.pz) + " " + f.einheit);
        element v;
        v.wert({f.re, 0, f.pz, f.pn});
        v.pz_m = f.gdp_m;
        v.pz_g = f.gdp_g;
        v.pz_s = f.gdp_s;
        std::string einheit, name;
        dim_from_gdp(t.k, v, einheit, gdp_from_element(v), name);
        EXPECT_EQ(einheit, f.einheit);
        // With a fractional exponent just the value as a whole is compared: 5 * 10^(1/2) is about
        // 15.81, however it is split into mantissa and exponent.
        if (f.pn == 1) {
            EXPECT_TRUE(nahe(v.glzahl, f.mantisse, 1e-14));
            EXPECT_EQ(v.expz, f.expz);
        } else {
            EXPECT_TRUE(nahe(test::wert(v.wert()), f.re * std::pow(10.0, double(f.pz) / f.pn)));
        }
    }
}

TEST(DimFromGdp, LogicalValuesAndCodesWithoutDisplayUnit) {
    test::Einheitenkontext t;
    element l;
    l.eltyp = "L";
    l.wert({1, 0, 0, 1});
    // The "x" is a marker: it must survive both calls, since neither a logical value nor a code
    // without a display unit may overwrite the unit text.
    std::string einheit = "x", name;
    dim_from_gdp(t.k, l, einheit, "", name);
    EXPECT_EQ(name, "logischer Wert");
    EXPECT_EQ(einheit, "x");
    element v;
    v.wert({7, 0, 0, 1});
    dim_from_gdp(t.k, v, einheit, "m1s-1", name);
    EXPECT_EQ(einheit, "x");
    EXPECT_EQ(v.glzahl, 7);
}

TEST(Groessennamen, ByCodeUnitTextAndLanguage) {
    test::Einheitenkontext t;
    EXPECT_EQ(gdptype(t.k, ""), "Zahl");
    EXPECT_EQ(gdptype(t.k, "m1"), "Länge");
    EXPECT_EQ(gdptype(t.k, "g1"), "?");
    EXPECT_EQ(gdpanzahl(t.k, "m1"), 1);
    EXPECT_EQ(gdpanzahl(t.k, "g1"), 0);
    EXPECT_EQ(getg_from_dim(t.k, "km/h"), "Geschwindigkeit");
    EXPECT_EQ(getg_from_dim(t.k, "s"), "?");
    // With a language other than German the names come out in English, here for "fra".
    t.k.aplsprache = "fra";
    EXPECT_EQ(gdptype(t.k, "m1"), "length");
    EXPECT_EQ(getg_from_dim(t.k, "m/s"), "speed");
    EXPECT_EQ(gdptype2(t.k, "m1"), "length");
    // The flag switches the second name to German while the main language stays "fra". Passing 2
    // to getg_from_dim asks for that second name as well.
    t.k.pv_deu2 = true;
    EXPECT_EQ(gdptype2(t.k, "m1"), "Länge");
    EXPECT_EQ(getg_from_dim(t.k, "m/s", 2), "Geschwindigkeit");
}

TEST(Einheitennamen, WithPrefixPluralAndSecondLanguage) {
    test::Einheitenkontext t;
    EXPECT_EQ(get_qdimbez(t.k, "km", false, "1"), "Kilometer");
    t.k.pv_eng2 = true;
    // The second name is added in brackets, introduced by the text given as the last argument.
    EXPECT_EQ(get_qdimbez(t.k, "km", true, "2"), "Kilometer (2 in kilometre)");
    t.k.aplsprache = "eng";
    EXPECT_EQ(get_qdimbez(t.k, "k\x8B", false, "1"), "kilohm");
    t.k.aplsprache = "ita";
    // A known unit has no name in this language and gives "", whereas an unknown one still comes
    // back as its own text in square brackets.
    EXPECT_EQ(get_qdimbez(t.k, "km", false, "1"), "");
    EXPECT_EQ(get_qdimbez(t.k, "furlong", false, "1"), "[furlong]");
}

TEST(Einheitenlinks, ArticleOfAUnitTextOrOfThePrefixes) {
    test::Einheitenkontext t;
    EXPECT_EQ(geturl_from_dim(t.k, "m"), "http://de.wikipedia.org/wiki/Meter");
    EXPECT_EQ(geturl_from_dim(t.k, "km"), "http://de.wikipedia.org/wiki/Meter");
    EXPECT_EQ(geturl_from_dim(t.k, "m/s"), "http://de.wikipedia.org/wiki/Geschwindigkeit");
    // A text that is no unit leads to the article on prefixes, be it a real prefix like "k" or an
    // unknown word like "furlong".
    EXPECT_EQ(geturl_from_dim(t.k, "k"),
              "http://de.wikipedia.org/wiki/Vors%C3%A4tze_f%C3%BCr_Ma%C3%9Feinheiten");
    t.k.aplsprache = "eng";
    EXPECT_EQ(geturl_from_dim(t.k, "furlong"), "http://en.wikipedia.org/wiki/SI_prefix");
    EXPECT_EQ(geturl_from_dim(t.k, "m/s"), "http://en.wikipedia.org/wiki/Speed");
    // A filled last argument wins over the one before it; it is trimmed and its inner space is
    // encoded. When it is empty, the other text is used, and its single-byte umlaut goes out as
    // two UTF-8 bytes.
    EXPECT_EQ(wiki(t.k, "x", " Grad Celsius "), "http://en.wikipedia.org/wiki/Grad%20Celsius");
    t.k.aplsprache = "deu";
    EXPECT_EQ(wiki(t.k, "L\xE4nge", ""), "http://de.wikipedia.org/wiki/L%C3%A4nge");
}

TEST(QdQdgenau, DecimalsOfAUnitOrTheUsers) {
    test::Einheitenkontext t;
    t.k.genau = 6;
    // EUR brings its own two decimals; an unknown or empty unit falls back to the 6 set in
    // k.genau.
    EXPECT_EQ(qd_qdgenau(t.k, "EUR"), 2);
    EXPECT_EQ(qd_qdgenau(t.k, "furlong"), 6);
    EXPECT_EQ(qd_qdgenau(t.k, ""), 6);
}

}  // namespace
}  // namespace kalvera
