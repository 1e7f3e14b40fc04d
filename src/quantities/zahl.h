#pragma once
// Reading a number literal of a sheet line.

#include <string>

namespace kalvera {

struct rechenkontext;

namespace meldung {
inline const std::string zahl_stellen = "153Zahl";    // more than 16 digits
inline const std::string zahl_dezimalen = "154Zahl";  // more than 14 decimals
}  // namespace meldung

// The first non-blank character at or after position i (from 1), empty when there is none.
std::string nextc(const std::string& text, int i);
// The run of decimal digits at position i; i moves behind it.
void nextgz(const std::string& text, std::string& ziffern, int& i);
// Reads the literal at zi into the normalised text glzahlstr (sign, digits, "." and decimals); imag tells
// whether it carries the imaginary unit. On a failure zi stays at the start.
void zahl(const rechenkontext& k, const std::string& z, int& zi, std::string& zft, std::string& glzahlstr,
          bool& imag);

}  // namespace kalvera
