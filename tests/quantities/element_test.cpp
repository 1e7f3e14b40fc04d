/*
 * Exercises element, a quantity made of a complex value and one exponent fraction pz/pn per
 * dimension, together with the arithmetic on it. The operations write their result into the
 * element passed in and report through a status string whose first three characters are the code,
 * "000" for success. Many cases therefore check two things: the result on success, and what the
 * element still holds after a refusal. Dimensions follow the value: products add the exponents,
 * powers multiply them, and sums and comparisons demand that they agree.
 */
#include "quantities/element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "pruefhilfen.h"
#include "quantities/element_arithmetik.h"
#include "quantities/kdez_funktionen.h"

namespace kalvera {
namespace {

using test::code;
using test::nahe;
using test::wert;

// Sets only the numerators of m and s; the denominators keep the 1 that a new element starts with,
// so pz_m = 2 means square metres.
element groesse(double re, std::int64_t pz_m = 0, std::int64_t pz_s = 0, double im = 0) {
    element e;
    e.wert({re, im, 0, 1});
    e.pz_m = pz_m;
    e.pz_s = pz_s;
    return e;
}

TEST(Element, NewAndReinitialisedElementsAreZero) {
    element e("Ausdruck");
    EXPECT_EQ(e.ident, "Ausdruck");
    EXPECT_EQ(e.ft, "000 Nullelement");
    EXPECT_EQ(e.eltyp, "G");
    EXPECT_EQ(e.wert(), (kdez{0, 0, 0, 1}));
    for (const auto& d : dimensionen) {
        EXPECT_EQ(e.*d.pz, 0) << d.name;
        EXPECT_EQ(e.*d.pn, 1) << d.name;
    }
    // Every field checked below first gets a value other than its default, so a field that Init()
    // forgets shows up as a failure.
    e.wert({3, 1, 2, 3});
    e.pz_k = 2;
    e.pn_k = 3;
    e.eltyp = "L";
    e.kommentar = "Lichtgeschwindigkeit";
    e.bezrtf = "c";
    e.wiki = "Licht";
    e.offset = 273.15;
    e.ft = "101 Fehler";
    e.pvgdp = "m";
    e.kommrtf = "{\\rtf1 c}";
    e.i_d = "A1";
    for (const auto& d : dimensionen) {
        e.*d.pz = 4;
        e.*d.pn = 5;
    }
    e.Init();
    // ft is compared with that of a fresh element instead of a fixed text, so Init() and the
    // constructor must agree on it.
    const element frisch;
    EXPECT_EQ(e.ft, frisch.ft);
    for (const auto& d : dimensionen) {
        EXPECT_EQ(e.*d.pz, 0) << d.name;
        EXPECT_EQ(e.*d.pn, 1) << d.name;
    }
    EXPECT_TRUE(e.pvgdp.empty() && e.kommrtf.empty() && e.i_d.empty());
    EXPECT_EQ(e.ident, "");
    EXPECT_EQ(e.wert(), (kdez{0, 0, 0, 1}));
    EXPECT_EQ(e.pz_k, 0);
    EXPECT_EQ(e.pn_k, 1);
    EXPECT_EQ(e.eltyp, "G");
    EXPECT_EQ(e.offset, 0);
    EXPECT_TRUE(e.kommentar.empty() && e.bezrtf.empty() && e.wiki.empty());
}

TEST(Element, DimensionTestsAndBaseUnitText) {
    rechenkontext k;
    k.w = "EUR";
    element e;
    e.pz_g = 1;
    e.pz_m = 2;
    e.pz_s = -2;
    // The last argument chooses the spelling: true gives raised bytes, false gives plain digits
    // such as "s-2".
    EXPECT_EQ(element_to_gdpex(k, e, true), "g*m\xB2*s\xC2\xB2");
    EXPECT_EQ(element_to_gdpex(k, e, false), "g*m2*s-2");
    e.pz_w = 1;
    // The currency dimension prints the text held in k.w and comes first. A denominator other than
    // 1 is written out, so 1/2 on A becomes "A1/2".
    e.pz_a = 1;
    e.pn_a = 2;
    EXPECT_EQ(element_to_gdpex(k, e, false), "EUR*g*m2*A1/2*s-2");
    EXPECT_FALSE(dimensionslos(e));

    // rad and sr do not count as dimensions, so this element equals a plain number in the
    // dimension test.
    element winkel;
    winkel.pz_rad = 1;
    winkel.pz_sr = 1;
    EXPECT_TRUE(dimensionslos(winkel));
    EXPECT_TRUE(dimensionsgleichheit(winkel, element{}));
    // Both numerators of m are 1 and only the denominators differ, 1/2 against 1/1. A comparison
    // of numerators alone would wrongly call them equal.
    element halb;
    halb.pz_m = 1;
    halb.pn_m = 2;
    EXPECT_FALSE(dimensionsgleichheit(halb, groesse(1, 1)));

    element geld;
    // A currency needs the exponent 1 on w and nothing else: a further m to the -1 or the square
    // of w already disqualifies it.
    geld.pz_w = 1;
    EXPECT_TRUE(element_ist_waehrung(geld));
    geld.pz_m = -1;
    EXPECT_FALSE(element_ist_waehrung(geld));
    geld.pz_m = 0;
    geld.pz_w = 2;
    EXPECT_FALSE(element_ist_waehrung(geld));
}

TEST(Element, DimensionExponentHelpers) {
    std::int64_t z, n;
    // Multiplying quantities adds their exponents: 1/2 + 1/3 = 5/6.
    ASSERT_TRUE(dimprodukt(z, n, 1, 2, 1, 3));
    EXPECT_EQ(z, 5);
    EXPECT_EQ(n, 6);
    // The result matches 3/1 times -2/3, which is -2/1 in lowest terms.
    ASSERT_TRUE(dimexponent(z, n, 3, 1, -1, 2, 3));
    EXPECT_EQ(z, -2);
    EXPECT_EQ(n, 1);
    // INT64_MAX + 1 does not fit, and the false return is how the caller learns of it; z and n
    // must not be used then.
    EXPECT_FALSE(dimprodukt(z, n, INT64_MAX, 1, 1, 1));
}

TEST(AddiElemente, EqualDimensionsOnly) {
    rechenkontext k;
    // With unlike dimensions (5 m + 3 s) the code is 101 and the left value stays 5.
    struct Fall {
        element a, b;
        const char* code;
        double wert;
    } faelle[] = {
        {groesse(5, 1), groesse(3, 1), "000", 8},
        {groesse(5, 1), groesse(3, 0, 1), "101", 5},
        {[] {
             // An angle may be added to a plain number: 2 rad + 3 gives 5, and the loop checks
             // that the rad exponent is gone afterwards.
             element e = groesse(2);
             e.pz_rad = 1;
             return e;
         }(),
         groesse(3), "000", 5},
        {groesse(1),
         [] {
             // A logical right operand gives 101, yet here the sum 1 + 1 = 2 is still written. A
             // caller must look at the status, since the value alone does not show the refusal.
             element e = groesse(1);
             e.eltyp = "L";
             return e;
         }(),
         "101", 2},
    };
    for (const auto& f : faelle) {
        element e = f.a;
        std::string st;
        addi_elemente(k, e, f.b, st);
        EXPECT_EQ(code(st), f.code);
        EXPECT_TRUE(nahe(wert(e.wert()), f.wert));
        EXPECT_EQ(e.pz_rad, 0);
    }
    // The order of the operands matters: with the logical element on the left the sum succeeds and
    // the result turns into the ordinary type "G".
    element logisch = groesse(1);
    logisch.eltyp = "L";
    std::string st;
    addi_elemente(k, logisch, groesse(2), st);
    EXPECT_EQ(st, kStatusOk);
    EXPECT_EQ(logisch.eltyp, "G");
    // The same object is target and operand. The sum must be 4 + 4 = 8, so the operand may not be
    // read after it has been partly overwritten.
    element x = groesse(4, 1);
    addi_elemente(k, x, x, st);
    EXPECT_TRUE(nahe(wert(x.wert()), 8));
}

TEST(MultiElemente, AddsDimensionExponents) {
    rechenkontext k;
    std::string st;
    element e = groesse(2, 1);
    multi_elemente(k, e, groesse(3, 0, -1), st);
    EXPECT_EQ(st, kStatusOk);
    EXPECT_TRUE(nahe(wert(e.wert()), 6));
    EXPECT_EQ(e.pz_m, 1);
    EXPECT_EQ(e.pz_s, -1);
    EXPECT_EQ(e.pvgdp, "m*s\xC2\xB9");

    // Exponents are reduced after adding: 1/2 + 1/2 must be stored as 1/1, otherwise pvgdp would
    // not read "m". Target and operand are again the same object.
    element wurzel = groesse(3);
    wurzel.pz_m = 1;
    wurzel.pn_m = 2;
    multi_elemente(k, wurzel, wurzel, st);
    EXPECT_TRUE(nahe(wert(wurzel.wert()), 9));
    EXPECT_EQ(wurzel.pz_m, 1);
    EXPECT_EQ(wurzel.pn_m, 1);
    EXPECT_EQ(wurzel.pvgdp, "m");

    // Doubling INT64_MAX overflows the exponent of k. The product is refused with 170 and that
    // exponent keeps its old value.
    element riesig = groesse(1);
    riesig.pz_k = INT64_MAX;
    const element vorher = riesig;
    multi_elemente(k, riesig, riesig, st);
    EXPECT_EQ(code(st), "170");
    EXPECT_EQ(riesig.pz_k, vorher.pz_k);
}

TEST(ReziprokElement, NegatesDimensionsAndRefusesZero) {
    test::Kontext t;
    std::string st;
    element e = groesse(4, 2);
    reziprok_element(t.k, e, st);
    // Success has a status text of its own here, so a caller comparing with kStatusOk would take
    // it for a failure.
    EXPECT_EQ(st, kStatusReziprok);
    EXPECT_TRUE(nahe(wert(e.wert()), 0.25));
    EXPECT_EQ(e.pz_m, -2);
    EXPECT_EQ(e.pvgdp, "m\xC2\xB2");

    // 1/0 is refused and the dimension is not negated either, so the element can be passed on to
    // the next call as it was.
    element null = groesse(0, 1);
    reziprok_element(t.k, null, st);
    EXPECT_EQ(st, "150: 150rezipr");
    EXPECT_EQ(null.pz_m, 1);
    // In this mode zero is replaced by 1e-5 before the division, which gives 1e5 instead of a
    // failure.
    t.k.fidmodus = true;
    reziprok_element(t.k, null, st);
    EXPECT_TRUE(nahe(wert(null.wert()), 1e5));

    element raumwinkel = groesse(2);
    raumwinkel.pz_rad = 1;
    raumwinkel.pz_sr = 1;
    reziprok_element(t.k, raumwinkel, st);
    EXPECT_EQ(raumwinkel.pz_rad, -1);
    // The whole list is compared, so this also proves that the earlier calls in this test left no
    // hint. Only the sr exponent causes one; rad is negated silently.
    EXPECT_EQ(t.hinweise, std::vector<std::string>{"sr wird nicht normalisiert in reziprok_element "});
}

// The power p/q travels in the decimal exponent fields of the value, where potenz_element takes it
// from. Read as an ordinary number this element would be 10^(p/q), not p/q.
element hoch(std::int64_t p, std::int64_t q) {
    element x;
    x.wert({1, 0, p, q});
    return x;
}

TEST(PotenzElement, RaisesValueAndDimensions) {
    // One context serves all rows because pvresindex counts across calls and is checked after the
    // loop.
    rechenkontext k;
    // Value and dimension are raised together: (-8 m^3)^(1/3) = -2 m, and (9 m)^(-1/2) = 1/3 with
    // m^(-1/2), stored as -1 over 2. The power 0 leaves the exponent 0 over 1.
    struct Fall {
        element e;
        element x;
        double wert;
        std::int64_t pz_m, pn_m;
    } faelle[] = {
        {groesse(-8, 3), hoch(1, 3), -2, 1, 1},       {groesse(4, 2), hoch(1, 2), 2, 1, 1},
        {groesse(2, 1), hoch(-2, 1), 0.25, -2, 1},    {groesse(7, 1), hoch(0, 1), 1, 0, 1},
        {groesse(9, 1), hoch(-1, 2), 1.0 / 3, -1, 2},
    };
    for (const auto& f : faelle) {
        element e = f.e;
        std::string st;
        potenz_element(k, e, f.x, st);
        EXPECT_EQ(st, kStatusOk);
        EXPECT_TRUE(nahe(wert(e.wert()), f.wert)) << f.e.glzahl;
        EXPECT_EQ(e.pz_m, f.pz_m) << f.e.glzahl;
        EXPECT_EQ(e.pn_m, f.pn_m) << f.e.glzahl;
    }
    EXPECT_EQ(k.pvresindex, 3);  // the three fractional powers
    // A negative power of zero fails with the key of the reciprocal, and the dimension stays as it
    // was.
    element null = groesse(0, 1);
    std::string st;
    potenz_element(k, null, hoch(-1, 1), st);
    EXPECT_EQ(st, "150: 150rezipr");
    EXPECT_EQ(null.pz_m, 1);
}

// An odd root of a negative quantity is real, so a function that takes only real arguments accepts it.
TEST(PotenzElement, OddRootOfANegativeQuantityIsExactlyReal) {
    rechenkontext k;
    std::string st;
    element e = groesse(-0.125);
    potenz_element(k, e, hoch(1, 3), st);
    ASSERT_EQ(st, kStatusOk);
    // The imaginary part must be exactly 0, not merely small, because arcsin_reell refuses an
    // argument that has one. Here the root is -0.5, whose arcsine is -pi/6.
    EXPECT_EQ(e.iglzahl, 0);
    kdez w = e.wert();
    // arcsin_reell leaves the status alone on success, so it has to be set before the call.
    st = kStatusOk;
    arcsin_reell(k, w, st);
    EXPECT_EQ(st, kStatusOk);
    EXPECT_TRUE(nahe(wert(w), -std::numbers::pi / 6, 1e-15));

    // The root is taken with its sign and then squared: -27 gives -3 and then 9, while m^3 becomes
    // m^2.
    element volumen = groesse(-27, 3);
    potenz_element(k, volumen, hoch(2, 3), st);
    EXPECT_EQ(st, kStatusOk);
    EXPECT_EQ(volumen.iglzahl, 0);
    EXPECT_TRUE(nahe(wert(volumen.wert()), 9, 1e-15));
    EXPECT_EQ(volumen.pz_m, 2);
}

// A plain number re + im*i times 10^pz; with pz = 400 it lies outside the range of the doubles.
element zahlwert(double re, std::int64_t pz = 0, double im = 0) {
    element e;
    e.wert({re, im, pz, 1});
    return e;
}

TEST(VglElemente, RelationsTolerancesAndDimensions) {
    // genau sets how many digits must agree: with 4, 1 equals 1.00004 but not 1.0001. With 0 there
    // is still a small tolerance, as 3 and 3 + 1e-15 are different doubles and yet count as equal.
    // Values with exponents of 400 or -400 must be ordered without being turned into doubles. An
    // ordering of complex operands fails with 182.
    struct Fall {
        const char* op;
        element a, b;
        int genau;
        const char* code;
        double wahr;
    } faelle[] = {
        {"<", zahlwert(-5), zahlwert(-3), 4, "000", 1},
        {">", zahlwert(5), zahlwert(0), 4, "000", 1},
        {">", zahlwert(0), zahlwert(-5), 4, "000", 1},
        {"<", zahlwert(-3), zahlwert(-5), 4, "000", 0},
        {"=", zahlwert(3), zahlwert(3 + 1e-15), 0, "000", 1},
        {"=", zahlwert(3), zahlwert(3.00000000000001), 14, "000", 1},
        {"=", zahlwert(1), zahlwert(1.00004), 4, "000", 1},
        {"=", zahlwert(1), zahlwert(1.0001), 4, "000", 0},
        {"<>", zahlwert(2), zahlwert(3), 4, "000", 1},
        {"==", zahlwert(2), zahlwert(3), 4, "000", 0},
        {"<=", zahlwert(2), zahlwert(2), 4, "000", 1},
        {">=", zahlwert(-2), zahlwert(3), 4, "000", 0},
        {"<", zahlwert(2, 400), zahlwert(3, 400), 4, "000", 1},
        {"<", zahlwert(-1, -400), zahlwert(1, -400), 4, "000", 1},
        // Tiny quantities are compared relative to their size, not against 10^-14.
        {"=", groesse(1e-15, 1), groesse(2e-15, 1), 4, "000", 0},
        {"<", groesse(1e-15, 1), groesse(2e-15, 1), 4, "000", 1},
        // Different dimensions are a failure even for equal values.
        {"=", groesse(5, 1), groesse(5, 0, 1), 4, "101", 0},
        {"<", groesse(5, 1), groesse(6, 0, 1), 4, "101", 0},
        {"<", zahlwert(1, 0, 1), zahlwert(2), 4, "182", 0},
    };
    for (const auto& f : faelle) {
        rechenkontext k;
        k.genau = f.genau;
        element erg("Ergebnis");
        std::string st;
        vgl_elemente(k, f.op, erg, f.a, f.b, st);
        EXPECT_EQ(code(st), f.code) << f.a.glzahl << f.op << f.b.glzahl;
        // A failed comparison still yields a logical element, with the value 0. That looks just
        // like a plain "false", so ft carries the status to tell the two apart.
        EXPECT_EQ(erg.glzahl, f.wahr) << f.a.glzahl << f.op << f.b.glzahl;
        EXPECT_EQ(erg.eltyp, "L");
        EXPECT_EQ(erg.ft, st);
        EXPECT_EQ(erg.ident, "Ergebnis");
    }
    EXPECT_EQ(vglzeichen(), "<=>");
}

TEST(VglElemente, LogicalSecondOperandFailsUnlessEqual) {
    rechenkontext k;
    // Logical operands compare successfully if they are equal; true against false gives 101
    // instead of the answer 0.
    element wahr = zahlwert(1), falsch = zahlwert(0);
    wahr.eltyp = falsch.eltyp = "L";
    element erg;
    std::string st;
    vgl_elemente(k, "=", erg, wahr, wahr, st);
    EXPECT_EQ(code(st), "000");
    EXPECT_EQ(erg.glzahl, 1);
    vgl_elemente(k, "=", erg, wahr, falsch, st);
    EXPECT_EQ(code(st), "101");
}

TEST(ElementDimensionieren, ExpressesTheValueInAUnit) {
    rechenkontext k;
    // The unit is looked up through this hook. It knows only km, as 10^3 m, and leaves the element
    // untouched for any other text.
    k.dim_to_element = [](const std::string& einheit, element& e) {
        if (einheit == "km") {
            e.wert({1, 0, 3, 1});
            e.pz_m = 1;
        }
    };
    element e = groesse(1500, 1);
    std::string st;
    element_dimensionieren(k, e, "km", st);
    EXPECT_EQ(st, kStatusOk);
    // The value is divided by that of the unit, 1500/1000 = 1.5, and the exponents are subtracted,
    // so m cancels to 0.
    EXPECT_TRUE(nahe(wert(e.wert()), 1.5));
    EXPECT_EQ(e.pz_m, 0);
    // An empty unit leaves the dimension in place; the value reads 1.5 times 10^3.
    element n = groesse(1500, 1);
    element_dimensionieren(k, n, "", st);
    EXPECT_EQ(n.wert(), (kdez{1.5, 0, 3, 1}));
    EXPECT_EQ(n.pz_m, 1);
}

}  // namespace
}  // namespace kalvera
