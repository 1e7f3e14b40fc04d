/*
 * Turns short unit descriptions into the rows a catalogue is built from. qd() widens each
 * description to a full row, testeinheiten() collects them, and testkatalog() hands these, the
 * prefixed rows derived from them, the quantities and the constants to einheitenkatalog::bauen.
 * Tests that need a calculation context create an Einheitenkontext and use its k. Nothing is
 * cached here, so each call of testkatalog() runs the whole build again.
 */
#pragma once
// A small unit catalogue in memory for the unit tests: a few units of each kind, built by the same rebuild
// that fills the prefixed-unit table.

#include <initializer_list>
#include <memory>
#include <string>

#include "quantities/einheiten.h"
#include "quantities/einheitenkatalog.h"
#include "quantities/rechenkontext.h"

namespace kalvera::test {

// Dimension indexes in the order of the exponents.
enum dim { M = 0, G, S, A, K, MOL, CD, RAD, SR, W, X };

// Entries are filled by position, so the order of the members matters. glzahl and glexpz form one
// factor, glzahl * 10^glexpz, to the base units: the hour's 3.6 and 3 give 3600 s. The base mass
// is the gram, which is why the newton carries exponent 3.
struct einheitsangabe {
    std::string symbol, name, nameeng;
    double glzahl;
    std::int64_t glexpz;
    std::initializer_list<std::pair<int, std::int64_t>> dims;
    std::initializer_list<int> praefixe;  // allowed powers
    bool binaer = false;
    bool anzeige = false;
    // Given in the base unit, already scaled: for Fahrenheit 459.67 * 5/9 = 255.37 K, so 32
    // degrees come to 17.78 + 255.37 = 273.15 K.
    double offset = 0;
    int genau = 0;
};

inline qd_zeile qd(std::int64_t satznr, const einheitsangabe& a) {
    qd_zeile q;
    q.satznr = satznr;
    q.qdim = a.symbol;
    q.qdimbez = q.qdbpl = a.name;
    q.qdimbezeng = q.qdbpleng = a.nameeng;
    q.glzahl = a.glzahl;
    q.glexpz = a.glexpz;
    for (auto [d, z] : a.dims) q.pz[d] = z;
    // The signed power is no valid subscript itself, so praefixindex turns it into the slot of its
    // flag.
    for (int p : a.praefixe) q.x[praefixindex(p)] = true;
    q.binpraefix = a.binaer;
    q.qdim_gdp = a.anzeige;
    q.offset = a.offset;
    q.qdgenau = a.genau;
    q.wiki_deu = a.name;
    q.wiki_eng = a.nameeng;
    return q;
}

inline std::vector<qd_zeile> testeinheiten() {
    const std::initializer_list<int> alle = {1,  -1,  2,  -2,  3,  -3,  6,  -6,  9,  -9,
                                             12, -12, 15, -15, 18, -18, 21, -21, 24, -24};
    // An initializer_list does not own its elements, so alle must stay alive as long as the
    // entries that use it. The degree sign stands in a literal of its own because C and F are hex
    // digits and would be read as part of the escape.
    const einheitsangabe angaben[] = {
        {"m", "Meter", "metre", 1, 0, {{M, 1}}, alle, false, true},
        {"g", "Gramm", "gram", 1, 0, {{G, 1}}, alle, false, true},
        {"s", "Sekunde", "second", 1, 0, {{S, 1}}, {3, -3, -6}, false, true},
        {"h", "Stunde", "hour", 3.6, 3, {{S, 1}}, {}},
        {"A", "Ampere", "ampere", 1, 0, {{A, 1}}, {3, -3}, false, true},
        {"K", "Kelvin", "kelvin", 1, 0, {{K, 1}}, {-3}, false, true},
        {"\xB0"
         "C",
         "Grad Celsius",
         "degree Celsius",
         1,
         0,
         {{K, 1}},
         {},
         false,
         false,
         273.15},
        {"\xB0"
         "F",
         "Grad Fahrenheit",
         "degree Fahrenheit",
         5.0 / 9.0,
         0,
         {{K, 1}},
         {},
         false,
         false,
         459.67 * 5.0 / 9.0},
        {"N", "Newton", "newton", 1, 3, {{M, 1}, {G, 1}, {S, -2}}, {3, 6}, false, true},
        {"J", "Joule", "joule", 1, 3, {{M, 2}, {G, 1}, {S, -2}}, {3, 6}, false, true},
        {"\x8B", "Ohm", "ohm", 1, 3, {{M, 2}, {G, 1}, {S, -3}, {A, -2}}, {3, 6}, true, true},
        {"bit", "Bit", "bit", 1, 0, {{X, 1}}, {3, -3, 6}, true, true},
        {"B", "Byte", "byte", 8, 0, {{X, 1}}, {3, 6}, true},
        {"EUR", "Euro", "euro", 1, 0, {{W, 1}}, {}, false, true, 0, 2},
        {"USD", "US-Dollar", "US dollar", 0.9, 0, {{W, 1}}, {}, false, false, 0, 2},
        {"rad", "Radiant", "radian", 1, 0, {{RAD, 1}}, {-3}},
    };
    std::vector<qd_zeile> r;
    std::int64_t n = 0;
    // Record numbers follow the table order from 1 (m is 1, g is 2), so an entry inserted in the
    // middle renumbers those after it.
    for (const auto& a : angaben) r.push_back(qd(++n, a));
    return r;
}

inline std::vector<qg_zeile> testgroessen() {
    return {{"m1", "m", "Länge", "length", "Länge", "Length"},
            {"", "", "Zahl", "number", "Zahl", "Number"},
            {"m1s-1", "m/s", "Geschwindigkeit", "speed", "Geschwindigkeit", "Speed"},
            {"w1", "EUR", "Währung", "currency", "Währung", "Currency"}};
}

inline std::vector<qc_zeile> testkonstanten() {
    qc_zeile c;
    c.satznr = 1;
    c.con = "c\xF8";
    c.glzahl = 2.99792458;
    c.glexpz = 8;
    c.dim = "m/s";
    c.bezrtf = "Lichtgeschwindigkeit";
    c.wiki_deu = "Lichtgeschwindigkeit";
    c.wiki_eng = "Speed_of_light";
    qc_zeile falsch;
    falsch.satznr = 2;
    falsch.con = "false\xF8";
    falsch.pvtyp = "L";
    qc_zeile g;
    g.satznr = 3;
    g.con = "gn\xF8";
    g.glzahl = 9.80665;
    g.dim = "m/s\xB2";
    qc_zeile kaputt;
    kaputt.satznr = 4;
    // Its unit is in none of the rows of testeinheiten(), which gives tests a constant whose unit
    // cannot be found.
    kaputt.con = "kaputt";
    kaputt.glzahl = 1;
    kaputt.dim = "furlong";
    return {c, falsch, g, kaputt};
}

inline std::shared_ptr<const einheitenkatalog> testkatalog() {
    // Kept in a variable so that the prefixed rows and the catalogue come from the same unit rows.
    const auto qd = testeinheiten();
    return einheitenkatalog::bauen(qd, qdp_bilden(qd).zeilen, testgroessen(), testkonstanten());
}

// A context with the small catalogue plugged in.
struct Einheitenkontext {
    rechenkontext k;
    Einheitenkontext() { einheiten_anschliessen(k, testkatalog()); }
};

}  // namespace kalvera::test
