#pragma once
// Sum, product, reciprocal, power and comparison of quantities. Results go into the first element;
// the second operand is taken by value, so x + x and x * x work on the element itself.

#include <string>

#include "quantities/element.h"

namespace kalvera {

struct rechenkontext;

namespace meldung {
inline const std::string addi_e = "101addi_e";  // different dimensions, or a logical second operand
inline const std::string vgl_el = "182vgl_el";  // comparison of a complex quotient
}  // namespace meldung

void addi_elemente(rechenkontext& k, element& e1, element e2, std::string& status);
void multi_elemente(rechenkontext& k, element& e1, element e2, std::string& status);
void reziprok_element(rechenkontext& k, element& e, std::string& status);
// e^(p/q) with p/q the decimal exponent of x (its mantissa is not used).
void potenz_element(rechenkontext& k, element& e, element x, std::string& status);
// Compares e1 with e2 for "<", ">", "=", "<=", ">=", "<>" or "=="; the logical value goes into ergebnis.
void vgl_elemente(rechenkontext& k, const std::string& operator_, element& ergebnis, const element& e1,
                  const element& e2, std::string& status);
std::string vglzeichen();
// Expresses the element's value in the unit (through the context's unit services); an empty unit
// only puts the value into normal form.
void element_dimensionieren(rechenkontext& k, element& e, const std::string& einheit, std::string& status);

}  // namespace kalvera
