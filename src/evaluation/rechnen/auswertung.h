#pragma once
// The operator-precedence evaluator of sheet expressions and its drivers for comparisons and logic.

#include <string>

#include "evaluation/rechnen/rechenstand.h"

namespace kalvera {

// Evaluates the expression (calculator-font codes) into result, whose ft is the status. count receives
// the characters read in the text without blanks. Level 0 starts afresh; level 1 is a nested evaluation
// inside an open level-0 one, above its slots.
void zahlausdruck(rechenstand& k, element& result, const std::string& text, bool implicit, int& count,
                  int level = 0);
int aktrang(const std::string& code);
// Reduces the binary operator below the top of the main stack; ist is the free slot, lowered by 2.
void stackberechnung(rechenstand& k, int& ist);
void gro_ausdruck(rechenstand& k, element& result, const std::string& text, bool implicit);
void log_ausdruck(rechenstand& k, element& result, const std::string& text, bool implicit);
void gvlb_ausdruck(rechenstand& k, element& result, const std::string& text, bool implicit);
// Reads a name (with its unit in brackets) into e: the running integration variable, the user's and the
// system's constants, the user's variables.
void name_lesen(rechenstand& k, const std::string& text, bool implicit, element& e, std::string& status);
// True when the name (without its unit) is a user or system constant.
bool name_ist_konstante(rechenstand& k, const std::string& name);

}  // namespace kalvera
