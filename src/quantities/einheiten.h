#pragma once
// Unit texts in square brackets: parsed into factors of prefixed units with superscript exponents, applied
// to a quantity (value into base units, the 13 dimension exponents), a number literal with its post
// character and unit read into a quantity, and a quantity expressed in a target unit.

#include <memory>
#include <string>

namespace kalvera {

struct element;
struct rechenkontext;
class einheitenkatalog;

namespace meldung {
inline const std::string dezima_fakultaet = "118dezima";    // factorial of a fraction or an imaginary number
inline const std::string dezima_einheit = "119dezima";      // invalid unit text (parameter: the text)
inline const std::string elemen_zieleinheit = "184elemen";  // target unit invalid (parameter: the text)
inline const std::string elemen_zieldimension = "185elemen";  // target unit of another dimension
}  // namespace meldung

// Plugs a unit catalogue into the context (nullptr unplugs it).
void einheiten_anschliessen(rechenkontext& k, std::shared_ptr<const einheitenkatalog> katalog);

// The parser's steps on a unit text.
bool gdp_multiop(const std::string& einheit);             // two operators in a row, blanks between ignored
int gdp_dimazahl(const std::string& einheit);             // number of factors
std::string gdp_dima(const std::string& einheit, int n);  // factor n (from 1)
std::string gdp_opvordima(const std::string& einheit, int n);  // "*" or "/" before factor n
std::string dima_dim(const std::string& faktor);               // the factor before its exponent
std::string dima_expoa(const std::string& faktor);             // its exponent, empty when none

// True when the text is a valid unit text of the context's catalogue; the factors go into k.gdp.
bool dim_pruefen(rechenkontext& k, const std::string& einheit);
// Multiplies the element's value by the scale of the unit text (adding the zero-point offset of a plain
// single unit such as degree Celsius) and gives it the unit's dimensions; an invalid text re-initialises
// the element with ident "GDP-Fehler".
void dim_to_element(rechenkontext& k, const std::string& einheit, element& e);
// Factor of a character behind a number: "%" 0.01, per mille 0.001, degree, minute and second of arc;
// -1 for the factorial mark "!"; 1 for any other character.
double postcharfaktor(char c);
// Reads the number literal (or bare unit) at `position` (from 1) with its post character and unit;
// position moves behind what was read; status "000" or the message.
void DezimalZahlpcDim(rechenkontext& k, const std::string& text, int& position, std::string& status,
                      element& e);
void NEWDezimalZahlpcDim(rechenkontext& k, const std::string& text, int& position, std::string& status,
                         element& e);

// The element has the dimensions of the unit text (rad and sr not compared; an invalid text counts as
// dimensionless).
bool vardimok(rechenkontext& k, const element& e, const std::string& einheit);
void dimensionen_loeschen(element& e);
// True when the unit in the first brackets of the text uses SI base symbols only.
bool ist_dim_in_si(const std::string& text);

}  // namespace kalvera
