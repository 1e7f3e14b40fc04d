#pragma once
// The engine's entries into the user's result log: while a run is in progress, the copy of a system
// constant into the user's constants is logged as a result (sheet line 0, the constant's name, its value
// text and its label). The engine hands over calculator-font codes; the log keeps the program's character
// set.

namespace kalvera {

struct globale;
struct rechenkontext;

// Routes the context's result-log entries to `pv_res_insert` of the user of `g`, which must outlive the
// context's use.
void ergebnisprotokoll_anschliessen(rechenkontext& k, globale& g);

}  // namespace kalvera
