/*
 * Builds the character sets the line readers test against and answers small questions about single
 * characters.
 */
#include "evaluation/zeilen/zeichensaetze.h"

namespace kalvera {

std::string wurzelziffern() { return "\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE"; }
// The digits come first and in ascending order because wurzelzahl takes a digit's index as its
// value; the root sign must stay behind them.
std::string wurzelzeichen() { return wurzelziffern() + zeichen::wurzel; }
std::string zahlzeichen() { return std::string("0123456789,.+-\xB0%\"'") + zeichen::imaginaer; }
std::string logverzeichen() { return "!|&"; }
std::string logikzeichen() { return vglzeichen() + logverzeichen(); }
std::string f_i_d_zeichen() { return std::string("?") + zeichen::integral + zeichen::ableitung + "@"; }
// The explicit length is needed: the set begins with code 0, where a plain literal would end.
std::string groessenausdruckendezeichen() { return std::string("\0\t\r\n\xFE;", 6); }
std::string KeinSternNach() {
    return std::string(1, '\0') + ":+-*/(=<>" + ";" + wurzelzeichen() + f_i_d_zeichen() + "\n\r";
}
std::string infix_kz_ex() { return "+-*/X&|)" + expozeichen(); }
std::string speziklammerauf() { return std::string(1, zeichen::spezialauf); }
std::string speziklammerzu() { return std::string(1, zeichen::spezialzu); }
std::string indexzeichen() { return "\xD0\xD1\xD2\xD3\xD4\xD5\xD7\xD8\xD9\xDA\xDB\xF8"; }

bool istexpo(char c) {
    static const std::string e = expozeichen();
    return enthalten(c, e);
}

bool istwurzelzeichen(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 197 && u <= 207;
}

bool trennzeichen(const std::string& z) {
    for (char c : z)
        if (enthalten(c, "+-*/()") || istexpo(c)) return true;
    return false;
}

// Code 0 counts as an operator, so the edge of a text can be treated like one.
bool isop(char c, const std::string& liste) { return c == '\0' || enthalten(c, liste); }

int weiss() { return 255 + 256 * 255 + 65536 * 255; }

}  // namespace kalvera
