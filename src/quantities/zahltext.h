#pragma once
// Number and quantity texts as the calculator shows them: decimal point, the engine's decimals and,
// outside the user's range, a mantissa times a superscript power of ten; the unit in square brackets.

#include <cstdint>
#include <string>

#include "quantities/kdez.h"

namespace kalvera {

struct rechenkontext;
struct element;

// Text of a kdez with its unit; `dezimalen` pads to that many decimals (-1: none); `stern` writes "*"
// between a power of ten and the unit.
std::string pvstring(const rechenkontext& k, double re, double im, std::int64_t pz, std::int64_t pn,
                     const std::string& einheit, int dezimalen, bool stern);
// Text of a quantity in the unit; the element is changed in place (expressed in the unit, exponent
// made whole, a currency rounded). The decimals and the fourth argument are not used.
std::string element_to_pvstring(rechenkontext& k, element& e, int dezimalen, const std::string& einheit,
                                int vierte = 0);
std::string element_to_pvstringplus(rechenkontext& k, element& e, int dezimalen, const std::string& einheit);
// Rounds in place to the display decimals of the unit, which are returned in `dezimalen`.
void kdez_runden(const rechenkontext& k, kdez& z, const std::string& einheit, int& dezimalen);
std::string pvpotenzstring(const rechenkontext& k, double re, double im, std::int64_t pz, std::int64_t pn,
                           std::int64_t ez, std::int64_t en);
std::string pvstr0(const std::string& text);

}  // namespace kalvera
