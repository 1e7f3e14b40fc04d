#pragma once
// Index variables: names ending in subscript index characters (x₁, x₁;₂;₃, x with the index star), the
// lists of indices they carry, and the choice of a real root among an evaluation's results.

#include <string>

namespace kalvera {

struct rechenkontext;

bool istIndexzeichen(char c);
bool indexvariable(const std::string& name);
int indexposition(const std::string& name);
std::string pvindexliste(const std::string& name);
bool pvindexvariable(const std::string& name);
bool pvgenerierungsvariable(const std::string& name);
bool indexsternvariable(const std::string& name);
std::string pvistring(const std::string& text);
std::string index_to_pv(long long zahl);
std::string pvdimension(const std::string& name);
int pvindexcount(const std::string& liste);
long long maxpvindex(const std::string& liste);
bool indexliste_ok(const std::string& liste);
// The indexed name is covered by the generating name: same base name, and the star or its index in the list.
bool var_in_genvar(const std::string& indexname, const std::string& generierungsname);
// Number (from 1) of the result of k.iresfeld among the first `anzahl` with the largest real value not
// below 0 (sign "+", the last of equals) or the smallest negative one (sign "-", the first); 0 for none.
int realindex_iresfeld(const rechenkontext& k, const std::string& vorzeichen, int anzahl);

}  // namespace kalvera
