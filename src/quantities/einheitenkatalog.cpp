/*
 * Keeps the unit tables in memory behind string-keyed indexes and derives the prefixed units from
 * the plain unit rows. On the deriving side, qdp_bilden runs through the units, hands each prefix
 * to qdp_ausgabe, and marks duplicate symbols once all rows exist. On the catalogue side, bauen
 * takes over the rows, drops units it cannot use, and then records positions and addresses in the
 * stored vectors, which therefore must not change afterwards. The lookups return pointers into
 * those vectors, or nullptr when the key is unknown, so a result lives only as long as its
 * catalogue.
 */
#include "quantities/einheitenkatalog.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "quantities/dimensionscodes.h"

namespace kalvera {

// Position is the link between this array, praefixpotenzen, qd_zeile::x and dezimal: index 5 is
// "x_3", power -3 and the prefix "m". Reordering one means reordering all four.
const std::array<const char*, praefixzahl> praefixfelder = {
    "x1",  "x_1",  "x2",  "x_2",  "x3",  "x_3",  "x6",  "x_6",  "x9",  "x_9",
    "x12", "x_12", "x15", "x_15", "x18", "x_18", "x21", "x_21", "x24", "x_24"};
const std::array<int, praefixzahl> praefixpotenzen = {1,  -1,  2,  -2,  3,  -3,  6,  -6,  9,  -9,
                                                      12, -12, 15, -15, 18, -18, 21, -21, 24, -24};

int praefixindex(int potenz) {
    for (int i = 0; i < praefixzahl; ++i)
        if (praefixpotenzen[i] == potenz) return i;
    return -1;
}

namespace {

// Strips blanks only, no tabs, and returns a view into the argument, whose text must outlive the
// result. All blanks give an empty view.
std::string_view getrimmt(std::string_view s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Changes A to Z only; other bytes of the one-byte font, such as umlauts, stay as they are.
std::string klein(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// The decimal prefixes in the order of the rebuild, which is the order of the flags.
struct vorsatz {
    const char* zeichen;
    int potenz;
};
constexpr vorsatz dezimal[praefixzahl] = {{"da", 1},  {"d", -1},  {"h", 2},     {"c", -2},  {"k", 3},
                                          {"m", -3},  {"M", 6},   {"\xB5", -6}, {"G", 9},   {"n", -9},
                                          {"T", 12},  {"p", -12}, {"P", 15},    {"f", -15}, {"E", 18},
                                          {"a", -18}, {"Z", 21},  {"z", -21},   {"Y", 24},  {"y", -24}};
// The power names the decimal flag that the binary prefix shares, not a power of two. "ki" and "k"
// both carry 3, so qd_x alone does not tell their rows apart.
constexpr vorsatz binaer[] = {{"ki", 3},  {"Mi", 6},  {"Gi", 9},  {"Ti", 12},
                              {"Pi", 15}, {"Ei", 18}, {"Zi", 21}, {"Yi", 24}};

}  // namespace

// Power 0 has no flag and yields false; qdp_bilden therefore emits the bare unit without asking
// here.
bool qd_zeile::erlaubt(int potenz) const {
    const int i = praefixindex(potenz);
    return i >= 0 && x[static_cast<std::size_t>(i)];
}

// A purely imaginary scale passes, since only both parts being 0 is refused. A 0 in pn is refused
// too, so bauen calls this before it forms the dimension code from pz and pn.
bool qd_zeile::skala_gueltig() const {
    if (!std::isfinite(glzahl) || !std::isfinite(iglzahl) || !std::isfinite(offset)) return false;
    if (glzahl == 0 && iglzahl == 0) return false;
    for (std::int64_t n : pn)
        if (n == 0) return false;
    return true;
}

std::string vz_to_vzt(std::string_view vz, std::string_view sprache) {
    const bool deu = sprache == "deu";
    // Must come before the table search, which compares only the first byte and would take "da"
    // for "d".
    if (vz.substr(0, 2) == "da") return deu ? "Deka" : "deca";
    if (vz.empty()) return {};
    struct name {
        char c;
        const char *d, *e;
    };
    static constexpr name namen[] = {
        {'h', "Hekto", "hecto"},    {'k', "Kilo", "Kilo"},   {'M', "Mega", "Mega"},   {'G', "Giga", "Giga"},
        {'T', "Tera", "Tera"},      {'P', "Peta", "Peta"},   {'E', "Exa", "Exa"},     {'Z', "Zetta", "Zetta"},
        {'Y', "Yotta", "Yotta"},    {'d', "Dezi", "deci"},   {'c', "Zenti", "Centi"}, {'m', "Milli", "Milli"},
        {'\xB5', "Mikro", "micro"}, {'n', "Nano", "Nano"},   {'p', "Piko", "pico"},   {'f', "Femto", "Femto"},
        {'a', "Atto", "Atto"},      {'z', "Zepto", "Zepto"}, {'y', "Yocto", "Yocto"}};
    for (const auto& n : namen)
        if (n.c == vz[0]) return deu ? n.d : n.e;
    return {};
}

// Only the first byte is compared, so "Mi" is found under 'M'. The same text given to vz_to_vzt
// would come out as "Mega".
std::string vzbinaer_to_vzt(std::string_view vz, std::string_view sprache) {
    if (vz.empty()) return {};
    const bool deu = sprache == "deu";
    struct name {
        char c;
        const char *d, *e;
    };
    static constexpr name namen[] = {{'k', "Kibi", "kibi"}, {'M', "Mebi", "mebi"}, {'G', "Gibi", "gibi"},
                                     {'T', "Tebi", "tebi"}, {'P', "Pebi", "pebi"}, {'E', "Exbi", "exbi"},
                                     {'Z', "Zebi", "zebi"}, {'Y', "Yobi", "yobi"}};
    for (const auto& n : namen)
        if (n.c == vz[0]) return deu ? n.d : n.e;
    return {};
}

// A prefix that is not allowed counts as success, so false means only that the symbol is too long.
// The length is tested before anything is appended, which keeps rows and symbol list in step.
bool qdp_ausgabe(bool erlaubt, std::string_view vz, bool binaer, const qd_zeile& qd, std::int64_t potenz,
                 std::vector<qdp_zeile>& zeilen, std::string& liste) {
    if (!erlaubt) return true;
    const std::string symbol = std::string(vz) + std::string(getrimmt(qd.qdim));
    if (symbol.size() > static_cast<std::size_t>(einheitbreite)) return false;
    std::string vd = binaer ? vzbinaer_to_vzt(vz, "deu") : vz_to_vzt(vz, "deu");
    std::string ve = binaer ? vzbinaer_to_vzt(vz, "eng") : vz_to_vzt(vz, "eng");
    // English drops a vowel here: "kil" + "ohm" gives "kilohm", and "Meg" is lowered later to give
    // "megohm". The plural uses the same shortened prefix; the German names keep the full one.
    if (klein(getrimmt(qd.qdimbezeng)) == "ohm") {
        if (ve == "Kilo") ve = "kil";
        if (ve == "Mega") ve = "Meg";
    }
    // With prefix "k", "Meter" becomes "Kilometer"; without a prefix the name is passed on
    // unchanged, neither trimmed nor lowered.
    auto deutsch = [&](std::string_view name) {
        return vz.empty() ? std::string(name) : vd + klein(getrimmt(name));
    };
    auto englisch = [&](std::string_view name) {
        return vz.empty() ? std::string(name) : klein(ve) + klein(getrimmt(name));
    };
    qdp_zeile z;
    z.einheit = symbol;
    z.qdimbez = deutsch(qd.qdimbez);
    z.qdbpl = deutsch(qd.qdbpl);
    z.qdimbezeng = englisch(qd.qdimbezeng);
    z.qdbpleng = englisch(qd.qdbpleng);
    z.qd_satznr = qd.satznr;
    z.qd_x = potenz;
    z.pzbit = qd.pz[10];
    z.pnbit = qd.pn[10];
    zeilen.push_back(std::move(z));
    liste += symbol;
    // "km" gets 8 blanks plus the separator, 11 characters in all. Symbols of 11 to 13 bytes are
    // longer than the field and go in unpadded; without the test the unsigned difference would
    // wrap to a huge count.
    if (symbol.size() < static_cast<std::size_t>(qdimbreite)) liste.append(qdimbreite - symbol.size(), ' ');
    liste += ' ';
    return true;
}

// Sorts positions instead of rows, so the rows keep their order while equal symbols become
// neighbours. For "m", "ft", "m" the order is 1, 0, 2; rows 0 and 2 are marked and 2 is returned.
int qdp_mehrfach_markieren(std::vector<qdp_zeile>& zeilen) {
    std::vector<std::size_t> ordnung(zeilen.size());
    std::iota(ordnung.begin(), ordnung.end(), 0);
    std::stable_sort(ordnung.begin(), ordnung.end(),
                     [&](std::size_t a, std::size_t b) { return zeilen[a].einheit < zeilen[b].einheit; });
    for (auto& z : zeilen) z.mehrfach = false;
    int marken = 0;
    for (std::size_t i = 0; i < ordnung.size(); ++i) {
        const bool wie_vorher = i > 0 && zeilen[ordnung[i]].einheit == zeilen[ordnung[i - 1]].einheit;
        // Looking both ways also marks the first row of a run, which has no equal predecessor.
        const bool wie_nachher =
            i + 1 < ordnung.size() && zeilen[ordnung[i]].einheit == zeilen[ordnung[i + 1]].einheit;
        if (wie_vorher || wie_nachher) {
            zeilen[ordnung[i]].mehrfach = true;
            ++marken;
        }
    }
    return marken;
}

qdp_aufbau qdp_bilden(const std::vector<qd_zeile>& qd) {
    qdp_aufbau a;
    for (const qd_zeile& q : qd) {
        std::string liste;
        auto ausgabe = [&](bool erlaubt, std::string_view vz, bool bin, int potenz) {
            if (!qdp_ausgabe(erlaubt, vz, bin, q, potenz, a.zeilen, liste))
                a.zu_lang.push_back(std::string(vz) + std::string(getrimmt(q.qdim)));
        };
        ausgabe(true, "", false, 0);
        for (int i = 0; i < praefixzahl; ++i) ausgabe(q.x[i], dezimal[i].zeichen, false, dezimal[i].potenz);
        // A binary prefix needs binpraefix and the decimal flag of its power: "ki" appears only if
        // x3 is set as well.
        if (q.binpraefix)
            for (const auto& b : binaer) ausgabe(q.erlaubt(b.potenz), b.zeichen, true, b.potenz);
        // Pushed once per unit, even if symbols were left out, so that vz_qdim and gdp stay
        // parallel to qd.
        a.vz_qdim.push_back(std::move(liste));
        a.gdp.push_back(pzpn_to_gdp(q.pz, q.pn));
    }
    // Has to wait for all units, because different ones can collide: "m" before "in" gives the
    // same symbol as a unit "min".
    a.mehrfach = qdp_mehrfach_markieren(a.zeilen);
    return a;
}

std::shared_ptr<const einheitenkatalog> einheitenkatalog::bauen(std::vector<qd_zeile> qd,
                                                                std::vector<qdp_zeile> qdp,
                                                                std::vector<qg_zeile> qg,
                                                                std::vector<qc_zeile> qc,
                                                                std::vector<std::string>* fehler) {
    auto k = std::make_shared<einheitenkatalog>();
    auto melden = [&](std::string text) {
        if (fehler) fehler->push_back(std::move(text));
    };
    for (auto& q : qd) {
        if (!q.skala_gueltig()) {
            melden("qd " + std::to_string(q.satznr) + " " + std::string(getrimmt(q.qdim)) +
                   ": Umrechnungsfaktor 0 oder keine Zahl");
            continue;
        }
        // Replaces whatever code the row brought along, so the keys of anzeige_ always agree with
        // pz and pn.
        q.gdp = pzpn_to_gdp(q.pz, q.pn);
        k->qd_.push_back(std::move(q));
    }
    // Runs over the stored rows, so positions already account for those dropped. emplace keeps the
    // first entry of a key, hence the earliest row wins for a repeated number, symbol or display
    // code.
    for (std::size_t i = 0; i < k->qd_.size(); ++i) {
        const qd_zeile& q = k->qd_[i];
        k->qdsatz_.emplace(std::to_string(q.satznr), i);
        k->qdsymbol_.emplace(std::string(getrimmt(q.qdim)), i);
        if (q.qdim_gdp) k->anzeige_.emplace(q.gdp, i);
    }
    k->qdp_ = std::move(qdp);
    k->eintraege_.reserve(k->qdp_.size());
    // Needs qdsatz_ filled and both vectors final, as each entry stores addresses of their
    // elements. A row without its unit stays in qdp_ but gets no entry, so einheit does not find
    // it.
    for (const qdp_zeile& z : k->qdp_) {
        const qd_zeile* q = k->qd_satz(z.qd_satznr);
        if (!q) {
            melden("qdp " + z.einheit + ": keine Einheit " + std::to_string(z.qd_satznr) + " in qd");
            continue;
        }
        k->eintraege_.push_back({&z, q});
    }
    // Of a duplicated symbol the first row in symbol order counts, which is the first in record order.
    for (std::size_t i = 0; i < k->eintraege_.size(); ++i)
        k->einheit_.emplace(std::string(getrimmt(k->eintraege_[i].qdp->einheit)), i);
    k->qg_ = std::move(qg);
    for (std::size_t i = 0; i < k->qg_.size(); ++i) {
        const std::string gdp(getrimmt(k->qg_[i].gdp));
        k->qggdp_.emplace(gdp, i);
        // The index keeps only the first row of a code, while this counts them all: with two rows,
        // qg_gdp returns the first and qg_anzahl 2.
        ++k->qgzahl_[gdp];
        k->qgdim_.emplace(std::string(getrimmt(k->qg_[i].dim)), i);
    }
    k->qc_ = std::move(qc);
    // Only trailing blanks are removed from the key, and konstante treats its argument the same
    // way; leading blanks count in both.
    for (std::size_t i = 0; i < k->qc_.size(); ++i) {
        std::string name = k->qc_[i].con;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        k->qc_index_.emplace(std::move(name), i);
    }
    return k;
}

// The keys were trimmed but the argument is not, so a symbol with surrounding blanks is not found,
// unlike in qd_symbol.
const einheitseintrag* einheitenkatalog::einheit(std::string_view symbol) const {
    const auto it = einheit_.find(symbol);
    return it == einheit_.end() ? nullptr : &eintraege_[it->second];
}

// The number is turned into text because this index shares the string-keyed type of the others.
const qd_zeile* einheitenkatalog::qd_satz(std::int64_t satznr) const {
    const auto it = qdsatz_.find(std::to_string(satznr));
    return it == qdsatz_.end() ? nullptr : &qd_[it->second];
}

const qd_zeile* einheitenkatalog::qd_symbol(std::string_view symbol) const {
    const auto it = qdsymbol_.find(getrimmt(symbol));
    return it == qdsymbol_.end() ? nullptr : &qd_[it->second];
}

// Expects the code exactly as pzpn_to_gdp writes it, since the keys come from there.
const qd_zeile* einheitenkatalog::anzeigeeinheit(std::string_view gdp) const {
    const auto it = anzeige_.find(gdp);
    return it == anzeige_.end() ? nullptr : &qd_[it->second];
}

const qg_zeile* einheitenkatalog::qg_gdp(std::string_view gdp) const {
    const auto it = qggdp_.find(gdp);
    return it == qggdp_.end() ? nullptr : &qg_[it->second];
}

const qg_zeile* einheitenkatalog::qg_dim(std::string_view dim) const {
    const auto it = qgdim_.find(dim);
    return it == qgdim_.end() ? nullptr : &qg_[it->second];
}

int einheitenkatalog::qg_anzahl(std::string_view gdp) const {
    const auto it = qgzahl_.find(gdp);
    return it == qgzahl_.end() ? 0 : it->second;
}

const qc_zeile* einheitenkatalog::konstante(std::string_view name) const {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    const auto it = qc_index_.find(name);
    return it == qc_index_.end() ? nullptr : &qc_[it->second];
}

}  // namespace kalvera
