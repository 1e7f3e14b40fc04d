#pragma once
// One sheet line run as a sheet run does it: the statement analysis, the exponent correction and the
// implied signs, the evaluation, and the store of an assignment as the user's variable.

#include <string>

#include "evaluation/rechnen/rechenstand.h"

namespace kalvera {

struct zeilenergebnis {
    enum class art { wert, codewort, leer, fehler } typ = art::leer;
    std::string wert;      // value text with its unit (calculator-font codes)
    std::string status;    // status text of the analysis or the evaluation
    std::string variable;  // the variable an assignment stored, empty when none
    element e;
};

// The expression as the evaluator reads it: superscripts after brackets corrected, implied "*" set.
std::string ausdruck_vorbereiten(rechenstand& k, const std::string& ausdruck);
// Runs the line (calculator-font codes). A failed evaluation stores nothing.
zeilenergebnis zeile_rechnen(rechenstand& k, const std::string& zeile);

}  // namespace kalvera
