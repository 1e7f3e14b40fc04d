/*
 * Translates between unit texts, dimension codes, display units and the names and links that the
 * catalogue holds for them. A unit text is first turned into an element holding the value 1, and
 * the exponents of that element are then written as a code such as "m1s-2". The code is the key
 * under which the catalogue finds the display unit and the quantity. Without a catalogue the
 * lookups fall back to a "?", a default or an empty text.
 */
#include "quantities/dimensionscodes.h"

#include <cmath>
#include <cstdlib>

#include "quantities/einheiten.h"
#include "quantities/element.h"
#include "quantities/rechenhilfen.h"
#include "quantities/rechenkontext.h"

namespace kalvera {
namespace {

// The order must match that of `dimensionen`, since pzpn_to_gdp and gdp_from_element pair letter
// and exponent by index alone.
constexpr const char* codebuchstaben[dimensionszahl] = {"m",   "g",  "s", "A", "K", "mol", "cd",
                                                        "rad", "sr", "w", "b", "y", "z"};

std::string getrimmt(std::string_view s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

// Lowers ASCII letters only, so Latin-1 bytes such as the micro sign pass unchanged whatever the
// locale.
std::string klein(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool deutsch(const rechenkontext& k) { return k.aplsprache == "deu"; }

// The number written behind the first occurrence of `was` in the code: up to six digits or "-".
int exponentHinter(const std::string& was, const std::string& gdp) {
    // Both texts are lowered, so "A" and "a" name the same dimension. In "m1s-2" the search for
    // "s" collects "-2"; a "/" ends the number, so only the numerator is read.
    const std::string c = klein(gdp), w = klein(was);
    const auto p = c.find(w);
    if (p == std::string::npos || w.empty()) return 0;
    std::string zahl;
    for (std::size_t i = p + w.size(); i < c.size() && zahl.size() < 6; ++i) {
        if (!(std::isdigit(static_cast<unsigned char>(c[i])) || c[i] == '-')) break;
        zahl += c[i];
    }
    // When no digit follows, the text is empty and strtol gives 0, the same answer as for a
    // dimension that is absent.
    return static_cast<int>(std::strtol(zahl.c_str(), nullptr, 10));
}

}  // namespace

std::string pzpn_to_gdp(const std::array<std::int64_t, dimensionszahl>& pz,
                        const std::array<std::int64_t, dimensionszahl>& pn) {
    std::string code;
    for (int i = 0; i < dimensionszahl; ++i) {
        // Dimensions with exponent 0 are left out, so a pure number has the empty code. Numerator
        // 1 for m and -2 for s give "m1s-2"; a numerator 1 over 2 for m gives "m1/2".
        if (pz[i] == 0) continue;
        code += codebuchstaben[i];
        code += std::to_string(pz[i]);
        if (pn[i] != 1) code += "/" + std::to_string(pn[i]);
    }
    return code;
}

std::string gdp_from_element(const element& e) {
    std::array<std::int64_t, dimensionszahl> pz, pn;
    for (int i = 0; i < dimensionszahl; ++i) {
        pz[i] = e.*dimensionen[i].pz;
        pn[i] = e.*dimensionen[i].pn;
    }
    return pzpn_to_gdp(pz, pn);
}

// Evaluates the text on the value 1 and keeps only the exponents. A valid but dimensionless unit
// also yields the empty code, so callers cannot tell it from an invalid one by the result. The
// call overwrites the factor list k.gdp.
std::string dim_to_gdp(rechenkontext& k, const std::string& einheit) {
    if (einheit.find_first_not_of(' ') == std::string::npos) return {};
    element e;
    e.wert({1, 0, 0, 1});
    dim_to_element(k, einheit, e);
    if (e.ident == "GDP-Fehler") return {};
    return gdp_from_element(e);
}

std::string gdpex_from_element(const rechenkontext& k, const element& e) {
    if (k.einheiten)
        if (const qd_zeile* q = k.einheiten->anzeigeeinheit(gdp_from_element(e))) return getrimmt(q->qdim);
    return element_to_gdpex(k, e, true);
}

void expz_to_dimvz(std::int64_t& expz, std::string& vorsatz, bool erlaubt, std::string_view vz, int potenz,
                   bool& zugewiesen) {
    if (zugewiesen || !erlaubt) return;
    // Candidates must arrive from the largest power to the smallest, so the first one not above
    // the exponent wins. "y" has no smaller neighbour and is taken even below -24; the rest of the
    // exponent then stays with the value.
    if (potenz > expz && vz != "y") return;
    expz -= potenz;
    vorsatz = vz;
    zugewiesen = true;
}

void dim_from_gdp(const rechenkontext& k, element& wert, std::string& einheit, const std::string& gdp,
                  std::string& groessenname) {
    if (wert.eltyp == "L") {
        groessenname = "logischer Wert";
        return;
    }
    const qd_zeile* q = k.einheiten ? k.einheiten->anzeigeeinheit(gdp) : nullptr;
    if (!q) return;
    kdez z = wert.wert();
    rechenkontext hilfe;
    std::string st = kStatusOk;
    // Dividing by the factor of the display unit turns the stored value into a count of that unit.
    // A local context takes the call because k is const here.
    divi_kdez(hilfe, z, kdez{q->glzahl, 0, q->glexpz, 1}, st);
    if (!statusOk(st)) return;
    einheit = getrimmt(q->qdim);
    // The value is stored here already, so the early returns below leave a correct value with the
    // unit without a prefix: for a fractional power of ten, for zero and for values that are not
    // finite.
    wert.wert(z);
    if (z.pn != 1) return;
    // The prefix follows the value's own exponent: the mantissa is taken from 1 to below 10.
    const double betrag = std::hypot(z.re, z.im);
    if (betrag == 0 || !std::isfinite(betrag)) return;
    // 4500 with exponent 0 has the logarithm 3.65, so the shift is 3: the mantissa becomes 4.5 and
    // the exponent 3.
    const int verschiebung = static_cast<int>(std::floor(std::log10(betrag)));
    const double f = std::pow(10.0, -verschiebung);
    z.re *= f;
    z.im *= f;
    z.pz += verschiebung;
    // log10 and pow round, so a value next to a power of ten can land just outside 1 to 10; one
    // step puts it back.
    if (std::hypot(z.re, z.im) >= 10) {
        z.re /= 10;
        z.im /= 10;
        ++z.pz;
    } else if (std::hypot(z.re, z.im) < 1) {
        z.re *= 10;
        z.im *= 10;
        --z.pz;
    }
    struct kandidat {
        const char* vz;
        int potenz;
    };
    // Sorted by falling power, as expz_to_dimvz needs. With metres, 4.5 and exponent 3 take "k"
    // and give 4.5 km with exponent 0. Exponent -2 takes "c" where the unit allows it, otherwise
    // "m" with exponent 1 left over. The entry of power 0 is allowed for every unit, so exponents
    // 0 to 2 get no prefix.
    static constexpr kandidat kandidaten[] = {{"Y", 24},  {"Z", 21},    {"E", 18}, {"P", 15},  {"T", 12},
                                              {"G", 9},   {"M", 6},     {"k", 3},  {"", 0},    {"c", -2},
                                              {"m", -3},  {"\xB5", -6}, {"n", -9}, {"p", -12}, {"f", -15},
                                              {"a", -18}, {"z", -21},   {"y", -24}};
    std::string vorsatz;
    bool zugewiesen = false;
    for (const auto& c : kandidaten)
        expz_to_dimvz(z.pz, vorsatz, c.potenz == 0 || q->erlaubt(c.potenz), c.vz, c.potenz, zugewiesen);
    wert.wert(z);
    einheit = vorsatz + einheit;
}

int qd_qdgenau(const rechenkontext& k, const std::string& symbol) {
    const qd_zeile* q = k.einheiten && !getrimmt(symbol).empty() ? k.einheiten->qd_symbol(symbol) : nullptr;
    return q ? q->qdgenau : k.genau;
}

std::string gdptype(const rechenkontext& k, const std::string& gdp) {
    if (gdp.empty()) return "Zahl";
    const qg_zeile* g = k.einheiten ? k.einheiten->qg_gdp(gdp) : nullptr;
    if (!g) return "?";
    return getrimmt(deutsch(k) ? g->grobez : g->grobezeng);
}

std::string gdptype2(const rechenkontext& k, const std::string& gdp) {
    if (gdp.empty()) return "Zahl";
    const qg_zeile* g = k.einheiten ? k.einheiten->qg_gdp(gdp) : nullptr;
    if (!g) return "?";
    return getrimmt(k.pv_deu2 ? g->grobez : g->grobezeng);
}

int gdpanzahl(const rechenkontext& k, const std::string& gdp) {
    return k.einheiten ? k.einheiten->qg_anzahl(gdp) : 0;
}

// The unit's own entry goes first because several quantities can share one code; the lookup by
// code is the fallback.
std::string getg_from_dim(rechenkontext& k, const std::string& einheit, int sprachindex) {
    if (!k.einheiten) return "?";
    const qg_zeile* g = k.einheiten->qg_dim(getrimmt(einheit));
    if (!g) g = k.einheiten->qg_gdp(dim_to_gdp(k, einheit));
    if (!g) return "?";
    const bool d = sprachindex == 1 ? deutsch(k) : k.pv_deu2;
    return getrimmt(d ? g->grobez : g->grobezeng);
}

std::string get_qdimbez(const rechenkontext& k, const std::string& einheit, bool plural,
                        const std::string& zweittext) {
    const einheitseintrag* t = k.einheiten ? k.einheiten->einheit(getrimmt(einheit)) : nullptr;
    if (!t) return "[" + einheit + "]";
    const qdp_zeile& z = *t->qdp;
    // An empty plural in the catalogue falls back to the singular.
    auto name = [plural](const std::string& einzahl, const std::string& mehrzahl) {
        return getrimmt(plural && !getrimmt(mehrzahl).empty() ? mehrzahl : einzahl);
    };
    const std::string d = name(z.qdimbez, z.qdbpl), e = name(z.qdimbezeng, z.qdbpleng);
    if (k.aplsprache == "deu") return k.pv_eng2 ? d + " (" + zweittext + " in " + e + ")" : d;
    if (k.aplsprache == "eng") return k.pv_deu2 ? e + " (" + zweittext + " in " + d + ")" : e;
    return {};
}

std::string prozentkodiert(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string r;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            r += ch;
        } else if (c < 0x80) {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        } else {
            // A character of the upper half as the UTF-8 of its Latin-1 code point.
            const unsigned char b[2] = {static_cast<unsigned char>(0xC0 | (c >> 6)),
                                        static_cast<unsigned char>(0x80 | (c & 0x3F))};
            for (unsigned char x : b) {
                r += '%';
                r += hex[x >> 4];
                r += hex[x & 15];
            }
        }
    }
    return r;
}

std::string wiki(const rechenkontext& k, const std::string& titel_deu, const std::string& titel_eng) {
    if (deutsch(k)) return "http://" + k.wikihost_deu + "/wiki/" + prozentkodiert(getrimmt(titel_deu));
    return "http://" + k.wikihost_eng + "/wiki/" + prozentkodiert(getrimmt(titel_eng));
}

std::string geturl_from_dim(rechenkontext& k, const std::string& einheit) {
    const std::string gdp = dim_to_gdp(k, einheit);
    if (gdp.empty())
        return deutsch(k) ? httpwiki(k, "Vors%C3%A4tze_f%C3%BCr_Ma%C3%9Feinheiten")
                          : httpwiki(k, "SI_prefix");
    // The catalogue is present here: a code that is not empty needs at least one factor, and
    // dim_pruefen rejects every factor when there is no catalogue.
    const einheitenkatalog& kat = *k.einheiten;
    // From the most specific article to the least: the unit itself, the display unit of its code,
    // the quantity, and last the symbol without its exponent, which makes sense for a single
    // factor only.
    if (const qd_zeile* q = kat.qd_symbol(einheit)) return wiki(k, q->wiki_deu, q->wiki_eng);
    if (const qd_zeile* q = kat.anzeigeeinheit(gdp)) return wiki(k, q->wiki_deu, q->wiki_eng);
    if (const qg_zeile* g = kat.qg_gdp(gdp)) return wiki(k, g->wiki_deu, g->wiki_eng);
    if (einheit.find_first_of("*/") == std::string::npos)
        if (const qd_zeile* q = kat.qd_symbol(trimr_expozeichen(einheit)))
            return wiki(k, q->wiki_deu, q->wiki_eng);
    return {};
}

int expo_g_in_gdp(const std::string& gdp) { return exponentHinter("g", gdp); }

int expo_dim_in_gdp(const std::string& dim, const std::string& gdp) { return exponentHinter(dim, gdp); }

int sie_in_gdp(const std::string& gdp) {
    std::string c = klein(gdp);
    int n = 0;
    // The longer codes are counted and cut out first, because their letters would otherwise count
    // again as m, s or a. "mol1s-1" loses "mol", then "s" is found, which makes 2.
    for (const char* w : {"sr", "rad", "mol", "cd"}) {
        const auto p = c.find(w);
        if (p == std::string::npos) continue;
        ++n;
        c.erase(p, std::char_traits<char>::length(w));
    }
    for (char b : {'m', 'g', 's', 'a', 'k'})
        if (c.find(b) != std::string::npos) ++n;
    return n;
}

bool gdpzustandswechsel(int taste) {
    if (taste == 32 || (taste >= 65 && taste <= 90) || (taste >= 97 && taste <= 122)) return false;
    return true;
}

}  // namespace kalvera
