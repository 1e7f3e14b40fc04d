/*
 * Two handlers of the same shape: one answers "go on", the other never returns.
 */
#include "editor/fehlerhandler.h"

#include <cstdlib>

namespace kalvera {

fehlerentscheidung Fehlerignorieren(globale&, const fehlerfall&) { return fehlerentscheidung::weiter; }

// _Exit runs no destructors or atexit functions; the exit status is 1 for a non-zero error number.
fehlerentscheidung fehlerbehandlung_anm(globale&, const fehlerfall& f) { std::_Exit(f.nummer != 0 ? 1 : 0); }

}  // namespace kalvera
