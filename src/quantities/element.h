#pragma once
// The quantity element: a complex decimal value held in base units, its 13 rational dimension
// exponents and the texts that travel with it.

#include <array>
#include <cstdint>
#include <string>

#include "quantities/kdez.h"

namespace kalvera {

struct rechenkontext;

struct element {
    std::string ident;
    std::string ft = "000 Nullelement";
    std::string eltyp = "G";  // "G" quantity, "L" logical, "A" start element of a stack level
    double glzahl = 0;
    double iglzahl = 0;
    std::int64_t expz = 0;
    std::int64_t expn = 1;
    double offset = 0;  // carried along, applied by no arithmetic
    std::int64_t pz_m = 0, pn_m = 1;
    std::int64_t pz_g = 0, pn_g = 1;
    std::int64_t pz_s = 0, pn_s = 1;
    std::int64_t pz_a = 0, pn_a = 1;
    std::int64_t pz_k = 0, pn_k = 1;
    std::int64_t pz_mol = 0, pn_mol = 1;
    std::int64_t pz_cd = 0, pn_cd = 1;
    std::int64_t pz_rad = 0, pn_rad = 1;
    std::int64_t pz_sr = 0, pn_sr = 1;
    std::int64_t pz_w = 0, pn_w = 1;
    std::int64_t pz_x = 0, pn_x = 1;
    std::int64_t pz_y = 0, pn_y = 1;
    std::int64_t pz_z = 0, pn_z = 1;
    std::string pvgdp;  // base-unit text of the dimensions
    std::string kommentar;
    std::string kommrtf;
    std::string bezrtf;
    std::string wiki;
    std::string i_d;

    element() = default;
    explicit element(std::string identifier) { Init(std::move(identifier)); }
    void Init(std::string identifier = {});

    kdez wert() const { return {glzahl, iglzahl, expz, expn}; }
    void wert(const kdez& z) {
        glzahl = z.re;
        iglzahl = z.im;
        expz = z.pz;
        expn = z.pn;
    }
};

// The 13 dimensions in the element's order m, g, s, a, k, mol, cd, rad, sr, w, x, y, z.
struct dimension {
    const char* name;
    std::int64_t element::*pz;
    std::int64_t element::*pn;
};
extern const std::array<dimension, 13> dimensionen;

// Exponent of one dimension in a product, (pz1*pn2 + pz2*pn1)/(pn1*pn2) reduced; false on overflow.
bool dimprodukt(std::int64_t& zaehler, std::int64_t& nenner, std::int64_t pz1, std::int64_t pn1,
                std::int64_t pz2, std::int64_t pn2);
// Exponent of one dimension raised to a/b, (pz*a)/(pn*b) reduced, the sign applied to the numerator.
bool dimexponent(std::int64_t& zaehler, std::int64_t& nenner, std::int64_t pz, std::int64_t pn,
                 int vorzeichen, std::int64_t a, std::int64_t b);
// True when g, m, s, a, k, cd, mol, w, x, y and z have numerator 0 (rad and sr not looked at).
bool dimensionslos(const element& e);
// Equal numerators and denominators of all dimensions but rad and sr.
bool dimensionsgleichheit(const element& e1, const element& e2);
// A currency: exponent of w exactly 1/1, every other numerator 0.
bool element_ist_waehrung(const element& e);
// Sets the radian exponent to 0/1 (angles count as pure numbers); the steradian stays.
void normal_rad_sr(rechenkontext& k, element& e);
// Base-unit text: currency, g, m, A, s, K, mol, cd, rad, sr, b, y, z with their exponents, joined by "*".
std::string element_to_gdpex(const rechenkontext& k, const element& e, bool hochgestellt);
// The element's decimal exponent made whole.
void ganzzahlexponent(element& e);

}  // namespace kalvera
