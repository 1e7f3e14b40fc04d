#pragma once
// The state of an evaluation of sheet expressions: the sheet's error state and engine settings, the
// three stack pairs, the working elements and the running integration variable. One object per user
// session (or per test); the tables of the user's variables and constants are reached through `db`.

#include <string>

#include "evaluation/rechnen/stapel.h"
#include "evaluation/rechnen/stapeltabellen.h"
#include "evaluation/zeilen/blattkontext.h"
#include "quantities/element.h"
#include "quantities/katalog/variablenspeicher.h"

namespace kalvera {

namespace meldung {
inline const std::string stapel_voll = "321stapel";          // the stack has no free slot left
inline const std::string nicht_verfuegbar = "177listen";     // function not available (template)
inline const std::string operator_fehlt = "178listen";       // operator form not available yet (its name)
inline const std::string konstante_zuweisung = "179zuweis";  // a constant's name cannot be assigned
}  // namespace meldung

struct rechenstand : blattkontext {
    Datenbank db;  // the shared tables (va, co); unset: system constants from the catalogue only

    stapelpaar haupt{true};    // zahlausdruck and the function evaluators
    stapelpaar aussen{false};  // the comparison and logic drivers
    stapelpaar innen{false};   // derivative and function-table evaluators
    stapeltabellen tabellen;   // the table-backed variant of the stacks (akt, el, ...)
    int istack = 1;            // next free slot of the main pair
    std::string fu_ft;         // status of the last function
    element objerg, obj1, obj2;

    std::string pvintegvar;  // name of the running integration variable, empty when none
    element pvintegelement;  // its current value

    std::string initfunktion;    // "init(n)" after INIT(n)
    bool ausdruck_ende = false;  // the function being reduced ends the expression

    // While a level-0 evaluation is open a nested one starts above its top slot.
    bool ebene0_offen = false;
    // The first failure of a nested evaluation during the open level-0 evaluation; it ends the outer one.
    int geschachtelt_nr = 0;
    std::string geschachtelt_ft;
};

// The code of a status text: its first three characters as a number ("-01" is -1); 999 for a text
// that starts otherwise.
int statuscode(const std::string& status);

}  // namespace kalvera
