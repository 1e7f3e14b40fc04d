/*
 * Copies calculation elements and answers questions about variable texts of the form "name[unit]":
 * where the name ends, whether it may be used, how often it occurs. The name functions work on
 * byte strings alone and share no state; varid cuts the unit off for varcount. The currency test
 * is the one step that needs the calculation context, because it applies the unit text to a
 * scratch element.
 */
#include "quantities/variablen.h"

#include "quantities/einheiten.h"
#include "quantities/element.h"
#include "quantities/hochzahl.h"
#include "quantities/indexvariablen.h"
#include "quantities/schrift.h"

namespace kalvera {
namespace {

std::string getrimmt(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool wurzelzeichen(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 197 && u <= 207;
}

bool tabellenoperator(char c) { return c == '?' || c == '\xF3' || c == '\xF4' || c == '@'; }

// The position of a "[" after the first character that a "]" follows; npos when there is none.
std::size_t einheitsklammer(const std::string& t) {
    // The search starts at the second character, so a "[" in first place never opens a unit.
    const auto auf = t.find('[', 1);
    if (auf == std::string::npos || t.find(']', auf) == std::string::npos) return std::string::npos;
    return auf;
}

}  // namespace

void element_to_element(const element& quelle, element& ziel) {
    ziel.eltyp = quelle.eltyp;
    ziel.ident = quelle.ident;
    ziel.ft = quelle.ft;
    ziel.wert(quelle.wert());
    ziel.offset = quelle.offset;
    // Each entry of the table holds two member pointers, so the loop copies the exponent pair of
    // every listed dimension without naming it.
    for (const auto& d : dimensionen) {
        ziel.*d.pz = quelle.*d.pz;
        ziel.*d.pn = quelle.*d.pn;
    }
    ziel.pvgdp = quelle.pvgdp;
    ziel.kommentar = quelle.kommentar;
}

void v_to_var_dim(const std::string& text, std::string& name, std::string& einheit) {
    const auto auf = text.find('[');
    const auto zu = auf == std::string::npos ? std::string::npos : text.find(']', auf);
    // "x[m]" gives "x" and "m". Empty brackets fail this test, so "x[]" stays whole as the name
    // and the unit is cleared.
    if (zu != std::string::npos && zu > auf + 1) {
        name = text.substr(0, auf);
        einheit = text.substr(auf + 1, zu - auf - 1);
        return;
    }
    // For a blank text find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves an empty
    // name.
    name = text.substr(0, text.find_last_not_of(' ') + 1);
    einheit.clear();
}

std::string varid(const std::string& text) { return getrimmt(text.substr(0, text.find('['))); }

int varcount(const std::string& text, const std::string& ausdruck) {
    const std::string n = varid(text);
    if (n.empty()) return 0;
    int z = 0;
    // The search resumes one character after each hit, so overlapping hits count: "aa" occurs
    // twice in "aaa". Hits inside longer names count too, and counting stops at 128.
    for (auto p = ausdruck.find(n); p != std::string::npos && z < 128; p = ausdruck.find(n, p + 1)) ++z;
    return z;
}

bool varbezok(const std::string& name) {
    if (name.empty()) return false;
    const char a = name[0];
    if ((a >= '0' && a <= '9') || std::string("+-*/()[").find(a) != std::string::npos || istHochzeichen(a) ||
        wurzelzeichen(a) || tabellenoperator(a))
        return false;
    const auto klammer = einheitsklammer(name);
    const std::size_t ende = klammer == std::string::npos ? name.size() : klammer;
    // Between the special brackets operators and superscripts are allowed in a name; a name may
    // open with such a bracket, so the first character sets the state.
    bool spezial = a == schrift::spezialauf;
    for (std::size_t i = 1; i < ende; ++i) {
        const char c = name[i];
        if (c == schrift::spezialauf) spezial = true;
        if (c == schrift::spezialzu) spezial = false;
        if (spezial) continue;
        if (std::string("+-*/()]").find(c) != std::string::npos || istHochzeichen(c) || wurzelzeichen(c) ||
            tabellenoperator(c))
            return false;
    }
    return true;
}

bool varbereich(const variable& erste, const variable& zweite) {
    if (zweite.glzahl == 0) return false;
    // Comparing quotients makes 1/2 and 2/4 equal; neither denominator may be 0.
    const long double e1 = static_cast<long double>(erste.glexpz) / erste.glexpn;
    const long double e2 = static_cast<long double>(zweite.glexpz) / zweite.glexpn;
    if (e2 > e1) return true;
    if (e2 == e1) return erste.glzahl > zweite.glzahl;
    return false;
}

bool va_ist_index(const std::string& name) {
    const std::string n = getrimmt(name);
    // An empty or blank name has no character that fails, so it returns true.
    for (char c : n)
        if (!istIndexzeichen(c)) return false;
    return true;
}

bool variable_ist_waehrung(rechenkontext& k, const variable& v) {
    if (getrimmt(v.dim).empty()) return false;
    element e;
    // The element starts as a plain 1 with exponent 0/1, so what the currency test sees comes from
    // the unit.
    e.wert({1, 0, 0, 1});
    dim_to_element(k, getrimmt(v.dim), e);
    return e.ident == "DIM" && element_ist_waehrung(e);
}

std::string waehrungszeichen() { return "\xFD"; }

}  // namespace kalvera
