/*
 * Handles the dimension part of a quantity: rational exponents held as numerator and denominator,
 * and the text derived from them. The checks walk one table of member pointers. dimprodukt and
 * dimexponent deliver the exponent of a single dimension, so their caller loops over the table and
 * rebuilds pvgdp afterwards.
 */
#include "quantities/element.h"

#include "quantities/bruchrechnung.h"
#include "quantities/hochzahl.h"
#include "quantities/rechenkontext.h"

namespace kalvera {

// A dimension without a row here would be left out of the checks, products and powers.
// element_to_gdpex has its own list and needs the same entry.
const std::array<dimension, 13> dimensionen = {{
    {"m", &element::pz_m, &element::pn_m},
    {"g", &element::pz_g, &element::pn_g},
    {"s", &element::pz_s, &element::pn_s},
    {"a", &element::pz_a, &element::pn_a},
    {"k", &element::pz_k, &element::pn_k},
    {"mol", &element::pz_mol, &element::pn_mol},
    {"cd", &element::pz_cd, &element::pn_cd},
    {"rad", &element::pz_rad, &element::pn_rad},
    {"sr", &element::pz_sr, &element::pn_sr},
    {"w", &element::pz_w, &element::pn_w},
    {"x", &element::pz_x, &element::pn_x},
    {"y", &element::pz_y, &element::pn_y},
    {"z", &element::pz_z, &element::pn_z},
}};

void element::Init(std::string identifier) {
    // Assigned from one cleared element: the texts keep their buffers, no element is built and destroyed.
    static const element leer{};
    *this = leer;
    // Set after the reset, which clears ident. The parameter is a copy, so Init(e.ident) keeps its
    // text.
    ident = std::move(identifier);
}

bool dimprodukt(std::int64_t& zaehler, std::int64_t& nenner, std::int64_t pz1, std::int64_t pn1,
                std::int64_t pz2, std::int64_t pn2) {
    // Multiplying quantities adds their exponents: m² times m^(1/2) gives 2/1 + 1/2 = 5/2.
    return bruch::summe(pz1, pn1, pz2, pn2, zaehler, nenner);
}

bool dimexponent(std::int64_t& zaehler, std::int64_t& nenner, std::int64_t pz, std::int64_t pn,
                 int vorzeichen, std::int64_t a, std::int64_t b) {
    if (!bruch::produkt(pz, pn, a, b, zaehler, nenner)) return false;
    // a and b come in as magnitudes with the sign apart: m² to the power -1/2 gives (2*1)/(1*2) =
    // 1, then -1.
    if (vorzeichen < 0) zaehler = -zaehler;
    return true;
}

bool dimensionslos(const element& e) {
    for (const auto& d : dimensionen)
        if (d.pz != &element::pz_rad && d.pz != &element::pz_sr && e.*d.pz != 0) return false;
    return true;
}

bool dimensionsgleichheit(const element& e1, const element& e2) {
    for (const auto& d : dimensionen) {
        if (d.pz == &element::pz_rad || d.pz == &element::pz_sr) continue;
        // The pairs are compared as they stand, so the fractions must be reduced: 1/2 and 2/4
        // would count as different.
        if (e1.*d.pz != e2.*d.pz || e1.*d.pn != e2.*d.pn) return false;
    }
    return true;
}

bool element_ist_waehrung(const element& e) {
    for (const auto& d : dimensionen) {
        if (d.pz == &element::pz_w) {
            if (e.pz_w != 1 || e.pn_w != 1) return false;
        } else if (e.*d.pz != 0) {
            return false;
        }
    }
    return true;
}

void normal_rad_sr(rechenkontext& k, element& e) {
    if (e.pz_rad == 0) return;
    e.pz_rad = 0;
    e.pn_rad = 1;
    e.pvgdp = element_to_gdpex(k, e, true);
}

std::string element_to_gdpex(const rechenkontext& k, const element& e, bool hochgestellt) {
    struct faktor {
        const char* symbol;  // nullptr: the currency symbol of the installation
        std::int64_t element::*pz;
        std::int64_t element::*pn;
    };
    // This order fixes the order of the text and differs from that of dimensionen. The exponent x
    // is written with the symbol "b".
    static const faktor faktoren[] = {
        {nullptr, &element::pz_w, &element::pn_w},   {"g", &element::pz_g, &element::pn_g},
        {"m", &element::pz_m, &element::pn_m},       {"A", &element::pz_a, &element::pn_a},
        {"s", &element::pz_s, &element::pn_s},       {"K", &element::pz_k, &element::pn_k},
        {"mol", &element::pz_mol, &element::pn_mol}, {"cd", &element::pz_cd, &element::pn_cd},
        {"rad", &element::pz_rad, &element::pn_rad}, {"sr", &element::pz_sr, &element::pn_sr},
        {"b", &element::pz_x, &element::pn_x},       {"y", &element::pz_y, &element::pn_y},
        {"z", &element::pz_z, &element::pn_z},
    };
    std::string text;
    for (const auto& f : faktoren) {
        // expostr gives an empty text for 0 as well as for 1/1, so a zero exponent must be skipped
        // here or it would read as a first power.
        if (e.*f.pz == 0) continue;
        if (!text.empty()) text += '*';
        text += f.symbol ? std::string(f.symbol) : k.w;
        text += expostr(e.*f.pz, e.*f.pn, hochgestellt);
    }
    return text;
}

void ganzzahlexponent(element& e) {
    kdez z = e.wert();
    ganzzahlexponent(z);
    e.wert(z);
}

}  // namespace kalvera
