#pragma once
// The system constants of the unit catalogue, read by name.

#include <cstdint>
#include <string>

namespace kalvera {

struct element;
struct rechenkontext;

namespace meldung {
inline const std::string satznr_fehlt = "181satznr";  // no system constant of the name
inline const std::string elemen_fehlt = "121elemen";
}  // namespace meldung

// The constant's record number, negated for a range constant; 0 and "181satznr" when there is none.
void satznr_in_qc(const rechenkontext& k, const std::string& name, std::int64_t& satznr, std::string& status);
// Fills the element from the constant: type, value in base units, dimensions, rich-text name, quantity
// name and encyclopedia title; "121elemen" when there is none.
void element_aus_qc(rechenkontext& k, const std::string& name, element& e, std::string& status);

}  // namespace kalvera
