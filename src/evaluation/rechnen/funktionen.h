#pragma once
// The function table of the evaluator and the evaluation of one-argument and list functions on the main
// stack.

#include <string>

#include "evaluation/rechnen/rechenstand.h"

namespace kalvera {

// Looks up the function name at the position (from 1): number 1 to 75 or -1, the position of its "("
// and its argument count (0 when none).
void funk_nupa8(const std::string& text, int position, int& nummer, int& klammer, int& anzahl);
int funktionszahl();
// The name of a function number as a sheet writes it (without its bracket); empty when none.
std::string funktionsname(int nummer);
// Evaluates the function two below the free slot ist on the value below it; ist goes back by 1.
void funktionsberechnung(rechenstand& k, int& ist, std::string& status);
// Evaluates the list function of the slot fslot with `anzahl` arguments; on success ist is fslot + 1.
void listenfunktionsberechnung(rechenstand& k, int& ist, int fslot, std::string& status, int anzahl);

}  // namespace kalvera
