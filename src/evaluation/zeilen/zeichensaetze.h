#pragma once
// The named character sets of sheet lines (calculator-font byte texts) and small tests on characters.

#include <string>
#include <string_view>

#include "quantities/element_arithmetik.h"  // vglzeichen
#include "quantities/hochzahl.h"            // expozeichen

namespace kalvera {

namespace zeichen {
inline constexpr char wurzel = '\xCF';       // root sign (207)
inline constexpr char kommentar = '\xFE';    // comment sign (254)
inline constexpr char imaginaer = '\xFF';    // imaginary unit (255)
inline constexpr char spezialauf = '\xFA';   // opening special bracket (250)
inline constexpr char spezialzu = '\xFB';    // closing special bracket (251)
inline constexpr char integral = '\xF3';     // 243
inline constexpr char ableitung = '\xF4';    // 244
inline constexpr char systemstern = '\xF8';  // 248
inline constexpr char promille = '\xF5';     // 245
}  // namespace zeichen

std::string wurzelziffern();
std::string wurzelzeichen();
std::string zahlzeichen();
std::string logverzeichen();
std::string logikzeichen();
std::string f_i_d_zeichen();
std::string groessenausdruckendezeichen();
std::string KeinSternNach();
std::string infix_kz_ex();
std::string speziklammerauf();
std::string speziklammerzu();
std::string indexzeichen();

inline bool enthalten(char c, std::string_view menge) { return menge.find(c) != std::string_view::npos; }
inline bool istziffer(char c) { return c >= '0' && c <= '9'; }
bool istexpo(char c);
bool istwurzelzeichen(char c);

bool trennzeichen(const std::string& z);
bool isop(char c, const std::string& liste);
int weiss();

}  // namespace kalvera
