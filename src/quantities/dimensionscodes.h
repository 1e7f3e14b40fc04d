#pragma once
// Dimension codes ("m1s-2"), base-unit texts, display units with their prefix, quantity names, unit
// names and encyclopedia links.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "quantities/einheitenkatalog.h"

namespace kalvera {

struct element;
struct rechenkontext;

// The code of 13 exponents in dimension order: letter, numerator and, for a denominator other than 1,
// "/" and the denominator.
std::string pzpn_to_gdp(const std::array<std::int64_t, dimensionszahl>& pz,
                        const std::array<std::int64_t, dimensionszahl>& pn);
std::string gdp_from_element(const element& e);
// Code of a unit text; empty for an empty, blank or invalid text.
std::string dim_to_gdp(rechenkontext& k, const std::string& einheit);
// The symbol of the display unit of the element's code, else its base-unit text.
std::string gdpex_from_element(const rechenkontext& k, const element& e);

// One step of the display unit's choice: when the prefix is allowed and none was taken yet, and the
// exponent `expz` is at least `potenz` (or the prefix is the smallest one), the prefix is taken.
void expz_to_dimvz(std::int64_t& expz, std::string& vorsatz, bool erlaubt, std::string_view vz, int potenz,
                   bool& zugewiesen);
// Expresses a stored value in the display unit of its code with the prefix that its exponent calls for;
// `einheit` receives the unit text. A logical value only gets the quantity name "logischer Wert".
void dim_from_gdp(const rechenkontext& k, element& wert, std::string& einheit, const std::string& gdp,
                  std::string& groessenname);

// Display decimals of a unit symbol; the user's decimals `genau` when the symbol is empty or unknown.
int qd_qdgenau(const rechenkontext& k, const std::string& symbol);

std::string gdptype(const rechenkontext& k, const std::string& gdp);
std::string gdptype2(const rechenkontext& k, const std::string& gdp);
int gdpanzahl(const rechenkontext& k, const std::string& gdp);
// Quantity name of a unit text; language index 1 the program language, any other the second language.
std::string getg_from_dim(rechenkontext& k, const std::string& einheit, int sprachindex = 1);
// Name of a prefixed unit, singular or plural, with the second language's name in brackets.
std::string get_qdimbez(const rechenkontext& k, const std::string& einheit, bool plural,
                        const std::string& zweittext);
std::string geturl_from_dim(rechenkontext& k, const std::string& einheit);
// Address of an encyclopedia article by its German and English title.
std::string wiki(const rechenkontext& k, const std::string& titel_deu, const std::string& titel_eng);
// Percent-encoding of every byte but the unreserved characters.
std::string prozentkodiert(std::string_view text);

int expo_g_in_gdp(const std::string& gdp);
int expo_dim_in_gdp(const std::string& dim, const std::string& gdp);
int sie_in_gdp(const std::string& gdp);
// False for the blank and the letters, true for every other key code.
bool gdpzustandswechsel(int taste);

}  // namespace kalvera
