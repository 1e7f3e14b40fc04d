/*
 * Builds the displayed text of a quantity from mantissa, power of ten and unit. The element
 * functions first express the element in the wanted unit, make its exponent whole and round
 * currencies, then pass the parts to pvstring. That function chooses between plain decimals and a
 * power of ten, trims zeros and has cut shorten the digits. The element passed in stays changed
 * afterwards.
 */
#include "quantities/zahltext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "quantities/dezimaltext.h"
#include "quantities/dimensionscodes.h"
#include "quantities/einheitentexte.h"
#include "quantities/element.h"
#include "quantities/element_arithmetik.h"
#include "quantities/hochzahl.h"
#include "quantities/rechenkontext.h"
#include "quantities/runden.h"
#include "quantities/schrift.h"
#include "quantities/zahltextoperationen.h"
#include "quantities/zehnerpotenz.h"

namespace kalvera {
namespace {

std::string getrimmt(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string mitVierzehnDezimalen(double x) { return mit_dezimalen(x, 14); }

// `waehrung`: the quantity was a currency before it was expressed in the unit.
void alsWaehrungRunden(const rechenkontext& k, element& e, bool waehrung, const std::string& einheit,
                       int& d) {
    // -1 tells pvstring to pad no decimals; it stands for everything that is not a currency.
    d = -1;
    if (!waehrung && !element_ist_waehrung(e)) return;
    kdez z = e.wert();
    kdez_runden(k, z, einheit, d);
    e.wert(z);
}

}  // namespace

std::string pvstring(const rechenkontext& k, double re, double im, std::int64_t pz, std::int64_t pn,
                     const std::string& einheit, int dezimalen, bool stern) {
    const int d = dezimalen < 0 ? -1 : dezimalen;
    const std::string u = getrimmt(einheit);
    const std::string U = u.empty() ? std::string() : "[" + u + "]";
    kdez z{re, im, pz, pn};
    ganzzahlexponent(z);
    // "=" marks a part that counts as zero. When both do, the power of ten is dropped and only "0"
    // with the unit is written.
    const std::string rv = nullvergleichszeichen(z.re), iv = nullvergleichszeichen(z.im);
    if (rv == "=" && iv == "=") return "0" + U;
    const bool komplex = rv != "=" && iv != "=";
    const double x = plainwert(std::fabs(z.re), z.pz, 1), y = plainwert(std::fabs(z.im), z.pz, 1);
    // The squared magnitude is compared with squared limits, which saves the root. With the
    // defaults, 0.005 gives 2.5e-5, below 1e-4, and so keeps its power of ten.
    const double betrag2 = x * x + (z.im != 0 ? y * y : 0.0);

    std::string R = getrimmt(mitVierzehnDezimalen(z.re)), I = getrimmt(mitVierzehnDezimalen(z.im));
    std::int64_t e = 0;
    // Inside the range the exponent is worked into the digits by moving the point in the text: 1.5
    // with exponent 3 becomes "1500." plus zeros, and "1500" after trimming. Outside it the
    // mantissa stays and e carries the exponent.
    if (k.dezgruqua <= betrag2 && betrag2 <= k.dezgroqua) {
        if (z.pz > 0) {
            R = punkt_nach_rechts(R, static_cast<int>(z.pz));
            I = punkt_nach_rechts(I, static_cast<int>(z.pz));
        } else if (z.pz < 0) {
            R = punkt_nach_links(R, static_cast<int>(-z.pz));
            I = punkt_nach_links(I, static_cast<int>(-z.pz));
        }
    } else {
        e = z.pz;
    }
    // nanupu clears and pads the right end, then vonupu clears the left. Padding comes before cut,
    // so cut still limits the decimals to the engine's setting.
    R = vonupu(nanupu(R, d));
    I = vonupu(nanupu(I, d));
    std::string T, E;
    if (e != 0) {
        T = "*10";
        E = expostr(e, 1, true);
    }
    const std::string S = stern && !E.empty() ? "*" : "";
    R = cut(k, R);
    // The imaginary sign is added after cutting because cut counts every byte behind the point as
    // a decimal.
    I = cut(k, I) + schrift::imaginaer;
    // A negative imaginary part brings its own minus, so two blanks take the place of the "+".
    if (komplex) return "(" + R + (I.find('-') != std::string::npos ? "  " : "+") + I + ")" + T + E + S + U;
    if (iv == "=") return R + T + E + S + U;
    return I + T + E + S + U;
}

std::string element_to_pvstring(rechenkontext& k, element& e, int, const std::string& einheit, int) {
    const std::string u = getrimmt(einheit);
    std::string status;
    // Asked before the unit is applied, because element_dimensionieren changes the element in
    // place.
    const bool waehrung = element_ist_waehrung(e);
    // Per cent and per mille are scale factors without a dimension: the value is multiplied, 0.25
    // to 25, and then expressed with an empty unit, while the sign itself is still shown.
    if (u == "%" || u == std::string(1, schrift::promille)) {
        const double f = u == "%" ? 100.0 : 1000.0;
        e.glzahl *= f;
        e.iglzahl *= f;
        element_dimensionieren(k, e, "", status);
    } else {
        element_dimensionieren(k, e, u, status);
    }
    // A unit the quantity cannot be given in is not written behind it: it keeps its base units.
    const std::string gezeigt = statusOk(status) ? einheit : element_to_gdpex(k, e, true);
    ganzzahlexponent(e);
    int d;
    alsWaehrungRunden(k, e, waehrung, getrimmt(gezeigt), d);
    return pvstring(k, e.glzahl, e.iglzahl, e.expz, e.expn, gezeigt, d, !getrimmt(gezeigt).empty());
}

std::string element_to_pvstringplus(rechenkontext& k, element& e, int, const std::string& einheit) {
    const std::string u = getrimmt(einheit);
    std::string status;
    const bool waehrung = element_ist_waehrung(e);
    element_dimensionieren(k, e, u, status);
    const std::string gezeigt = statusOk(status) ? einheit : element_to_gdpex(k, e, true);
    ganzzahlexponent(e);
    int d;
    alsWaehrungRunden(k, e, waehrung, getrimmt(gezeigt), d);
    std::string text = pvstring(k, e.glzahl, e.iglzahl, e.expz, e.expn, gezeigt, d, false);
    const auto auf = text.find('[');
    const auto zu = auf == std::string::npos ? std::string::npos : text.find(']', auf);
    // Only a non-empty unit is rewritten, and the brackets stay in place. A pvdimplus hook in the
    // context takes precedence over the built-in function.
    if (zu != std::string::npos && zu >= auf + 2) {
        const std::string innen = text.substr(auf + 1, zu - auf - 1);
        text =
            text.substr(0, auf + 1) + (k.pvdimplus ? k.pvdimplus(innen) : pvdimplus(innen)) + text.substr(zu);
    }
    return text;
}

void kdez_runden(const rechenkontext& k, kdez& z, const std::string& einheit, int& dezimalen) {
    dezimalen = k.qd_qdgenau ? k.qd_qdgenau(getrimmt(einheit)) : qd_qdgenau(k, getrimmt(einheit));
    // Decimal places only make sense on the plain value, so the exponent is multiplied in first
    // and comes back as 0/1: 1.2345 with exponent 1 and two decimals becomes 12.35.
    z = {rundeHalbWeg(plainwert(z.re, z.pz, z.pn), dezimalen),
         rundeHalbWeg(plainwert(z.im, z.pz, z.pn), dezimalen), 0, 1};
}

std::string pvpotenzstring(const rechenkontext& k, double re, double im, std::int64_t pz, std::int64_t pn,
                           std::int64_t ez, std::int64_t en) {
    // The base is padded to the engine's decimals, so 2 with genau 4 appears as "(2.0000)" before
    // the superscript exponent.
    return "(" + pvstring(k, re, im, pz, pn, "", k.genau, false) + ")" + expostr(ez, en, true);
}

std::string pvstr0(const std::string& text) {
    std::string t = text;
    if (const auto k = t.find(','); k != std::string::npos) t[k] = '.';
    // p + 10 is the 1 behind ten zeros. Turned into 0, it falls to the zero trimming below:
    // "2.00000000001[m]" ends as "2[m]".
    if (const auto p = text.find("00000000001["); p != std::string::npos) t[p + 10] = '0';
    // A run of nines is read as a number and printed with 13 decimals: "2.99999999999999[m]"
    // becomes "3[m]", while "2.999999[m]" survives unchanged.
    if (const auto p = t.find("999999["); p != std::string::npos) {
        const auto auf = t.find('[');
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.13f", std::strtod(t.substr(0, auf).c_str(), nullptr));
        t = getrimmt(buf) + t.substr(auf);
    }
    const auto auf = t.find('['), stern = t.find('*');
    // The number ends at the "[" or the "*", whichever comes first; what follows is put back
    // untouched.
    std::size_t ende = std::string::npos;
    if (auf != std::string::npos) ende = auf;
    if (stern != std::string::npos && (auf == std::string::npos || stern < auf)) ende = stern;
    const auto punkt = t.find('.');
    if (punkt == std::string::npos) return text;
    if (ende == std::string::npos) {
        if (t.back() != '1' && t.back() != '0') return t;
        t.pop_back();
        while (!t.empty() && t.back() == '0') t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
        return t;
    }
    // Here the point belongs to the unit or exponent, not to the number, so nothing may be
    // trimmed.
    if (ende < punkt) return text;
    // Trimming stops at the point, so zeros of the whole part stay: "100.00[m]" becomes "100[m]".
    std::string zahl = t.substr(0, ende);
    while (zahl.size() > punkt + 1 && zahl.back() == '0') zahl.pop_back();
    if (zahl.back() == '.') zahl.pop_back();
    return zahl + t.substr(ende);
}

}  // namespace kalvera
