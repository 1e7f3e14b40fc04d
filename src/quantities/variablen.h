#pragma once
// The record of a variable or user constant and the operations on variable names.

#include <cstdint>
#include <string>

namespace kalvera {

struct element;
struct rechenkontext;

namespace meldung {
inline const std::string elemen_keine_konstante = "120elemen";  // no user constant of the name
inline const std::string elemen_andere_einheit = "122elemen";   // a demanded unit differs from the stored
inline const std::string elemen_keine_variable = "123elemen";   // no variable of the name
inline const std::string satznr_keine_konstante = "151satznr";
}  // namespace meldung

struct variable {
    std::string vari;
    std::string vatyp = "G";
    std::string bez, bezrtf;
    double glzahl = 0, iglzahl = 0;
    std::int64_t glexpz = 0, glexpn = 1;
    std::string dim;  // the value is held in this unit
    bool fixdim = false;
    std::string gdp;
    bool gueltig = true;
    double offset = 0;
    std::string kommentar, kommrtf;
    bool pvsystem = false;
    std::string pvstr;
};

// Copies type, ident, status, value, offset, dimensions, pvgdp and kommentar.
void element_to_element(const element& quelle, element& ziel);
// name[unit] into name and unit (the unit only when at least one character stands in the brackets).
void v_to_var_dim(const std::string& text, std::string& name, std::string& einheit);
std::string varid(const std::string& text);
int varcount(const std::string& text, const std::string& ausdruck);
bool varbezok(const std::string& name);
bool varbereich(const variable& erste, const variable& zweite);
// Names made only of index characters are never stored.
bool va_ist_index(const std::string& name);
// The unit text of the variable denotes a currency.
bool variable_ist_waehrung(rechenkontext& k, const variable& v);
std::string waehrungszeichen();

}  // namespace kalvera
