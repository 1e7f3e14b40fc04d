/*
 * Turns a unit text such as "km/s" into scale, power of ten and dimension exponents of an element,
 * reads numbers followed by a unit in square brackets, and expresses an element in a target unit.
 * dim_pruefen splits the text, looks up each factor and fills k.gdp; anwenden then works through
 * that list on the element. k.gdp belongs to the context and is refilled by each check, so it has
 * to be read before the next unit text is handled. A unit that cannot be applied leaves the ident
 * "GDP-Fehler" in the element.
 */
#include "quantities/einheiten.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "quantities/bruchrechnung.h"
#include "quantities/dezimaltext.h"
#include "quantities/einheitenkatalog.h"
#include "quantities/element.h"
#include "quantities/element_arithmetik.h"
#include "quantities/hochzahl.h"
#include "quantities/kdez_funktionen.h"
#include "quantities/rechenkontext.h"
#include "quantities/schrift.h"
#include "quantities/zahl.h"

namespace kalvera {
namespace {

bool istOperator(char c) { return c == '*' || c == '/'; }

// The result is a view into the argument, so it must not outlive that text.
std::string_view getrimmt(std::string_view s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string_view rechtsGetrimmt(std::string_view s) {
    const auto e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1);
}

// Calls f(operator, factor text) for each factor of the text; stops when f answers false.
template <class F>
bool faktorenDurchgehen(std::string_view text, F f) {
    // An operator holds for the factor right behind it, and the first factor counts as multiplied
    // unless an operator leads the text. "J/kg*K" therefore gives J with "*", kg with "/" and K
    // with "*": K is not part of the divisor. An operator at the end yields no factor.
    text = rechtsGetrimmt(text);
    char op = '*';
    std::size_t i = 0;
    while (i < text.size()) {
        if (istOperator(text[i])) {
            op = text[i++];
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && !istOperator(text[j])) ++j;
        if (!f(op, text.substr(i, j - i))) return false;
        i = j;
    }
    return true;
}

std::size_t exponentAnfang(std::string_view faktor) {
    for (std::size_t i = 0; i < faktor.size(); ++i)
        if (istHochzeichen(faktor[i])) return i;
    return std::string_view::npos;
}

// The dimension step of one factor: summe += s * e * pz/pn.
bool dimensionAddieren(std::int64_t& z, std::int64_t& n, std::int64_t pz, std::int64_t pn, std::int64_t ez,
                       std::int64_t en) {
    // A dimension the unit does not have leaves the sum as it is and saves the fraction work.
    if (pz == 0) return true;
    std::int64_t a, b;
    return bruch::produkt(pz, pn, ez, en, a, b) && bruch::summe(z, n, a, b, z, n);
}

// Whether the offset of the single factor is added: only for the plain unit (operator "*", exponent 1),
// where the text names a point of its scale; a power or a quotient of it is a difference.
bool offsetAnwendbar(const gdp_liste& g) {
    return g.gdp_count == 1 && g.gdp_op[0] == '*' && g.gdp_pz[0] == 1 && g.gdp_pn[0] == 1;
}

// Applies a checked factor list to the element; false when the arithmetic leaves its range.
bool anwenden(rechenkontext& k, element& e, bool mitOffset) {
    // Works on local copies and writes to the element only at the end, so a false return leaves it
    // untouched. The list must come from a dim_pruefen that succeeded, since its row pointers are
    // followed unchecked.
    const gdp_liste& g = k.gdp;
    kdez z = e.wert();
    std::string st = kStatusOk;
    std::int64_t pPz = 0, pPn = 1;
    // Each exponent starts as the fraction 0/1; the fraction sums need denominators other than 0.
    std::array<std::int64_t, dimensionszahl> elpz{}, elpn{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < g.gdp_count; ++i) {
        const std::int64_t s = g.gdp_op[i] == '/' ? -1 : 1;
        const std::int64_t ez = s * g.gdp_pz[i], en = g.gdp_pn[i];
        const qd_zeile& q = *g.gdp_qd[i];
        // Prefixes in front of a bit unit count 1024 per step of three powers.
        if (g.gdp_x[i] >= 3 && g.gdp_pzbit[i] > 0) {
            const std::int64_t schritte = g.gdp_x[i] / 3;
            if (schritte * 10 > 1000) return false;
            // Only the surplus over the decimal prefix is applied here. For a prefix of power 3
            // this is 2^10 * 10^-3 = 1.024; the 10^3 itself is added with the other prefixes
            // below, which makes 1024.
            kdez b{std::ldexp(1.0, static_cast<int>(10 * schritte)), 0, -3 * schritte, 1};
            Normal(b);
            std::int64_t bz, bn;
            // The exponent of the bit dimension times that of the factor, sign included, so a bit
            // unit behind "/" divides by the surplus.
            if (!bruch::produkt(g.gdp_pzbit[i], g.gdp_pnbit[i], ez, en, bz, bn)) return false;
            if (bz != 1 || bn != 1) potenz_kdez(k, b, bz, bn, st);
            if (!statusOk(st)) return false;
            multi_kdez(k, z, b, st);
            if (!statusOk(st)) return false;
        }
        if (g.gdp_x[i] != 0) {
            // Prefix powers are summed as exact fractions over all factors: a squared "km" adds 3
            // * 2 = 6, and "km/ms" adds 3 and then 3 again, because the operator turns -3 around.
            std::int64_t a, b;
            if (!bruch::produkt(s * g.gdp_x[i], 1, g.gdp_pz[i], g.gdp_pn[i], a, b)) return false;
            if (!bruch::summe(pPz, pPn, a, b, pPz, pPn)) return false;
        }
        // The scale of the unit without its prefix. It is raised to the unsigned exponent of the
        // text; the operator then decides between dividing and multiplying.
        kdez skala{q.glzahl, q.iglzahl, q.glexpz, 1};
        if (g.gdp_pz[i] != 1 || g.gdp_pn[i] != 1) {
            potenz_kdez(k, skala, g.gdp_pz[i], g.gdp_pn[i], st);
            if (!statusOk(st)) return false;
        }
        if (s < 0)
            divi_kdez(k, z, skala, st);
        else
            multi_kdez(k, z, skala, st);
        if (!statusOk(st)) return false;
        for (int j = 0; j < dimensionszahl; ++j)
            if (!dimensionAddieren(elpz[j], elpn[j], q.pz[j], q.pn[j], ez, en)) return false;
    }
    // The collected power of ten goes straight into the exponent of the value. Normal follows
    // because the sum can be a fraction, such as 3/2 for the root of a "km".
    if (pPz != 0) {
        if (!bruch::summe(z.pz, z.pn, pPz, pPn, z.pz, z.pn)) return false;
        Normal(z);
    }
    // The offset is added after scaling, so it counts in base units: with scale 1 and offset
    // 273.15 the value 20 becomes 293.15. The element keeps the offset even when it was not added,
    // and element_dimensionieren relies on that.
    const double offset = g.gdp_count == 1 ? g.gdp_qd[0]->offset : 0.0;
    if (offset != 0 && mitOffset && offsetAnwendbar(g)) {
        addi_kdez(k, z, kdez{offset, 0, 0, 1}, st);
        if (!statusOk(st)) return false;
    }
    e.ident = "DIM";
    e.eltyp = "G";
    e.wert(z);
    e.offset = offset;
    for (int j = 0; j < dimensionszahl; ++j) {
        e.*dimensionen[j].pz = elpz[j];
        e.*dimensionen[j].pn = elpn[j];
    }
    return true;
}

// Single place where a failed check and failed arithmetic become the error mark. The ident is set
// after Init so that it stands whatever Init leaves behind.
void einheitAnwenden(rechenkontext& k, const std::string& einheit, element& e, bool mitOffset) {
    if (!dim_pruefen(k, einheit) || !anwenden(k, e, mitOffset)) {
        e.Init();
        e.ident = "GDP-Fehler";
    }
}

}  // namespace

void einheiten_anschliessen(rechenkontext& k, std::shared_ptr<const einheitenkatalog> katalog) {
    k.einheiten = std::move(katalog);
    // The factor list points to rows of the former catalogue, which may be released by the
    // assignment above, so it must be emptied with it.
    k.gdp = {};
}

bool gdp_multiop(const std::string& einheit) {
    bool opVorher = false;
    for (char c : einheit) {
        if (c == ' ') continue;
        const bool op = istOperator(c);
        if (op && opVorher) return true;
        opVorher = op;
    }
    return false;
}

int gdp_dimazahl(const std::string& einheit) {
    int n = 0;
    faktorenDurchgehen(einheit, [&](char, std::string_view) {
        ++n;
        return true;
    });
    return n;
}

std::string gdp_dima(const std::string& einheit, int n) {
    std::string r;
    int i = 0;
    faktorenDurchgehen(einheit, [&](char, std::string_view f) {
        // Factors are counted from 1; a number outside the text gives an empty string.
        if (++i != n) return true;
        r = f;
        return false;
    });
    return r;
}

std::string gdp_opvordima(const std::string& einheit, int n) {
    std::string r;
    int i = 0;
    faktorenDurchgehen(einheit, [&](char op, std::string_view) {
        if (++i != n) return true;
        r = std::string(1, op);
        return false;
    });
    return r;
}

// Without an exponent character the position is npos, and substr then returns the whole factor.
std::string dima_dim(const std::string& faktor) { return faktor.substr(0, exponentAnfang(faktor)); }

std::string dima_expoa(const std::string& faktor) {
    const auto p = exponentAnfang(faktor);
    return p == std::string::npos ? std::string() : faktor.substr(p);
}

bool dim_pruefen(rechenkontext& k, const std::string& einheit) {
    gdp_liste& g = k.gdp;
    // Emptied before the first return, so no entries of an earlier text remain. If a later factor
    // fails, the list keeps the factors before it, and only a true answer makes it usable. An
    // empty text is valid and has no factors.
    g.gdp_count = 0;
    if (gdp_multiop(einheit)) return false;
    const einheitenkatalog* katalog = k.einheiten.get();
    return faktorenDurchgehen(einheit, [&](char op, std::string_view faktor) {
        if (g.gdp_count == gdp_liste::maximal) return false;
        const auto p = exponentAnfang(faktor);
        std::int64_t pz = 1, pn = 1;
        if (p != std::string_view::npos) {
            const std::string expo(getrimmt(faktor.substr(p)));
            if (expoa_ft(k, expo) != "000") return false;
            pz = expoa_pz(expo);
            pn = expoa_pn(expo);
            // A zero denominator is refused before the fraction is reduced.
            if (pn == 0) return false;
            bruchoptimierung(pz, pn);
        }
        const std::string_view symbol = getrimmt(faktor.substr(0, p));
        const einheitseintrag* t = katalog ? katalog->einheit(symbol) : nullptr;
        if (!t) return false;
        const int i = g.gdp_count;
        g.gdp_op[i] = op;
        g.gdp_dim[i].assign(symbol);
        g.gdp_pz[i] = pz;
        g.gdp_pn[i] = pn;
        g.gdp_qdsnr[i] = t->qdp->qd_satznr;
        g.gdp_x[i] = t->qdp->qd_x;
        g.gdp_pzbit[i] = t->qdp->pzbit;
        // A denominator of 0 in the row is read as 1, because the fraction functions require one
        // other than 0.
        g.gdp_pnbit[i] = t->qdp->pnbit == 0 ? 1 : t->qdp->pnbit;
        g.gdp_qd[i] = t->qd;
        ++g.gdp_count;
        return true;
    });
}

void dim_to_element(rechenkontext& k, const std::string& einheit, element& e) {
    einheitAnwenden(k, einheit, e, true);
}

// The factor for a sign directly behind a number: angles come out in radians, so 30 with the
// minute sign is 30 * grad / 60, half a degree. -1 is no factor but the mark for a factorial, and
// 1 means that no such sign follows.
double postcharfaktor(char c) {
    constexpr double grad = 3.14159265358979323846 / 180.0;
    switch (c) {
        case '%':
            return 0.01;
        case schrift::promille:
            return 0.001;
        case '\xB0':
            return grad;
        case '\'':
            return grad / 60.0;
        case '"':
            return grad / 3600.0;
        case '!':
            return -1;
        default:
            return 1;
    }
}

void DezimalZahlpcDim(rechenkontext& k, const std::string& text, int& position, std::string& status,
                      element& e) {
    status = "000";
    const int laenge = static_cast<int>(text.size());
    // Positions count from 1, hence the index pos - 1 throughout. On success `position` ends up
    // behind the last character read; when the number itself cannot be read it stays where it was.
    int pos = std::max(position, 1);
    bool einheitFolgt = false, zahlGelesen = false, fakultaetErlaubt = false;
    // A bracket without a number stands for one unit: "[m]" is read as 1 m.
    if (pos <= laenge && text[pos - 1] == '[') {
        e.glzahl = 1;
        e.iglzahl = 0;
        einheitFolgt = true;
    } else {
        std::string zft, zahltext;
        bool imag = false;
        zahl(k, text, pos, zft, zahltext, imag);
        if (!statusOk(zft)) {
            status = zft;
            return;
        }
        const double v = dezimal_lesen(zahltext);
        e.glzahl = imag ? 0 : v;
        e.iglzahl = imag ? v : 0;
        // A factorial needs a real whole number by its spelling: "5" and "5." qualify, "5.0" does
        // not.
        fakultaetErlaubt = !imag && (zahltext.find('.') == std::string::npos || zahltext.back() == '.');
        zahlGelesen = true;
        for (int i = pos; i <= laenge && i < pos + 80; ++i) {
            if (text[i - 1] == ' ') continue;
            einheitFolgt = text[i - 1] == '[';
            break;
        }
    }
    if (zahlGelesen && pos <= laenge) {
        const double f = postcharfaktor(text[pos - 1]);
        if (f == -1) {
            ++pos;
            if (fakultaetErlaubt) {
                kdez z = e.wert();
                fakultaet_kdez(k, z, status);
                if (statusOk(status)) e.wert(z);
            } else {
                status = k.meldung(meldung::dezima_fakultaet);
            }
        } else if (f != 1) {
            ++pos;
            e.glzahl *= f;
            e.iglzahl *= f;
        }
    }
    if (statusOk(status) && einheitFolgt && pos <= laenge) {
        const std::string_view rest = std::string_view(text).substr(pos - 1, 254);
        const auto auf = rest.find('['), zu = rest.find(']');
        if (auf != std::string_view::npos && zu != std::string_view::npos && auf < zu) {
            const std::string einheit(rest.substr(auf + 1, zu - auf - 1));
            // `zu` counts from 0 within the rest. In "5 [m]" the rest starts at position 2 and has
            // "]" at index 3, so pos becomes 6, one behind the text.
            pos += static_cast<int>(zu) + 1;
            if (dim_pruefen(k, einheit))
                dim_to_element(k, einheit, e);
            else
                status = k.meldung(meldung::dezima_einheit, einheit);
        }
    }
    position = pos;
}

void NEWDezimalZahlpcDim(rechenkontext& k, const std::string& text, int& position, std::string& status,
                         element& e) {
    DezimalZahlpcDim(k, text, position, status, e);
}

void element_dimensionieren(rechenkontext& k, element& e, const std::string& einheit, std::string& status) {
    status = kStatusOk;
    element hilfe;
    // The helper becomes one target unit in base units; dividing the value by it gives the count
    // of target units.
    hilfe.wert({1, 0, 0, 1});
    const std::string u(getrimmt(einheit));
    double offset = 0;
    if (!u.empty() && k.einheiten) {
        if (!dim_pruefen(k, u)) {
            status = k.meldung(meldung::elemen_zieleinheit, u);
            return;
        }
        // Applied without the offset, because the helper must be the pure scale; with the offset
        // in it the quotient would be wrong.
        einheitAnwenden(k, u, hilfe, false);
        if (hilfe.ident == "GDP-Fehler") {
            status = k.meldung(meldung::elemen_zieleinheit, u);
            return;
        }
        // Reads the factor list that the call above has just filled. A unit with an offset inside
        // a quotient or a power means a difference, so nothing is subtracted then.
        if (offsetAnwendbar(k.gdp)) offset = hilfe.offset;
    } else if (!u.empty() && k.dim_to_element) {
        k.dim_to_element(u, hilfe);
        if (hilfe.ident == "GDP-Fehler") {
            status = k.meldung(meldung::elemen_zieleinheit, u);
            return;
        }
    }
    if (!u.empty() && (k.einheiten || k.dim_to_element) && !dimensionsgleichheit(e, hilfe)) {
        status = k.meldung(meldung::elemen_zieldimension, u);
        return;
    }
    // The work is done on a copy, so e keeps its old value whenever a step below fails.
    element ergebnis = e;
    // The reverse order of anwenden: first the offset off, then the division by the scale. 293.15
    // with offset 273.15 and scale 1 gives 20.
    if (offset != 0) {
        kdez z = ergebnis.wert();
        addi_kdez(k, z, kdez{-offset, 0, 0, 1}, status);
        if (!statusOk(status)) return;
        ergebnis.wert(z);
    }
    if (!u.empty()) {
        reziprok_element(k, hilfe, status);
        if (!statusOk(status)) return;
    }
    multi_elemente(k, ergebnis, hilfe, status);
    if (statusOk(status)) e = ergebnis;
}

bool vardimok(rechenkontext& k, const element& e, const std::string& einheit) {
    element t;
    t.wert({1, 0, 0, 1});
    dim_to_element(k, einheit, t);
    return dimensionsgleichheit(e, t);
}

void dimensionen_loeschen(element& e) {
    for (const auto& d : dimensionen) {
        // Zero is stored as 0/1, since a denominator must not become 0.
        e.*d.pz = 0;
        e.*d.pn = 1;
    }
}

bool ist_dim_in_si(const std::string& text) {
    const auto auf = text.find('[');
    // A text without a bracket has no unit and passes; an opened bracket that is not closed fails.
    // Only the first bracket is examined.
    if (auf == std::string::npos) return true;
    const auto zu = text.find(']', auf);
    if (zu == std::string::npos) return false;
    static const char* const si[] = {"m", "kg", "s", "a", "k", "mol", "cd", "rad", "sr"};
    std::string symbol;
    auto pruefen = [&]() {
        const std::string_view s = getrimmt(symbol);
        // An empty symbol passes because an exponent followed by an operator triggers the check
        // twice, the second time with nothing collected.
        bool gut = s.empty();
        for (const char* t : si)
            if (s == t) gut = true;
        symbol.clear();
        return gut;
    };
    for (std::size_t i = auf + 1; i < zu; ++i) {
        const char c = text[i];
        if (istOperator(c) || istHochzeichen(c)) {
            if (!pruefen()) return false;
        } else {
            // Symbols are compared whole and in lower case, so "[kg]" passes while "[g]" and
            // "[km]" do not.
            symbol += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    return pruefen();
}

}  // namespace kalvera
