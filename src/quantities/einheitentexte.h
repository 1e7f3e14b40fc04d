#pragma once
// Small operations on unit texts for the tokeniser, the evaluator and the sense window.

#include <string>

namespace kalvera {

// The n-th blank-separated word (from 1); empty when there are fewer.
std::string dim_aus(const std::string& text, int n);
// The unit text in brackets directly behind the n-th occurrence of the name in the expression.
std::string dim_var_n(const std::string& name, const std::string& ausdruck, int n);
// Number of "*" and "/" behind the first character.
int dim_verkopzahl(const std::string& einheit);
// The same count inside the first pair of square brackets of a text.
int dimfaktoren(const std::string& text);
std::string dimensionsklammern();
// The post character of a number with the comment behind it, as a unit text in brackets.
std::string postdimkomm(const std::string& text);
// A unit text with its negative exponents written as divisions: kg*m²*s⁻²*A⁻¹ becomes kg*m²/s²/A.
std::string pvdimplus(const std::string& einheit);
// Removes every superscript one that stands alone (the first character is always kept).
std::string delete_expo1(const std::string& einheit);

}  // namespace kalvera
