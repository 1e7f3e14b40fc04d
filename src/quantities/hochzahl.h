#pragma once
// Superscript exponents of the calculator font after a number, a function name or a unit symbol.

#include <cstdint>
#include <string>

namespace kalvera {

struct rechenkontext;

namespace meldung {
inline const std::string expoa_ohne_nenner = "124expoa_";
inline const std::string expoa_bruchstriche = "125expoa_";
inline const std::string expoa_vorzeichen = "126expoa_";
inline const std::string expoa_minusstelle = "127expoa_";
inline const std::string expoa_zaehler_gross = "128expoa_";
inline const std::string expoa_nenner_gross = "129expoa_";
inline const std::string expoa_nenner_null = "130expoa_";
inline const std::string expoa_ohne_ziffer = "183expoa_";
inline const std::string expone_plus = "131expone";
inline const std::string expone_minus = "132expone";
inline const std::string expone_leer = "133expone";
inline const std::string expone_fehlt = "134expone";
}  // namespace meldung

std::string expozeichen();  // the 13 superscript characters
std::string exziff();       // the superscript digits 0 to 9
std::string expominus();
std::string expoplus();
std::string expotrennzeichen();
std::string expoeinz();
int expogz_max();

bool istHochzeichen(char c);

// Exponent text of pz/pn: empty for 0 and for 1/1; superscript characters or plain digits with "/".
std::string expostr(std::int64_t pz, std::int64_t pn, bool hochgestellt);
// Whole number written by superscript digits and signs; 1 for an empty text.
std::int64_t exgza(const std::string& text);
int expoa_ziza(const std::string& text);
std::int64_t expoa_pz(const std::string& text);
std::int64_t expoa_pn(const std::string& text);
// Status of the exponent check: "000" or the message of the last failing step.
std::string expoa_ft(rechenkontext& k, const std::string& text);
// Reads the exponent at `position` (from 1); position moves behind it. pz/pn are set only on success.
void exponent(rechenkontext& k, const std::string& text, int& position, std::string& status, std::int64_t& pz,
              std::int64_t& pn);
// The exponent written before the n-th opening bracket ("(" for kind "F", "[" otherwise) and the place
// of the matching closing bracket; 0 where there is none.
void expoparameter(const std::string& art, const std::string& text, int n, int& start, int& laenge,
                   int& schluss);

}  // namespace kalvera
