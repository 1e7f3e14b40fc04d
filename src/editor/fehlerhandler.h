#pragma once
// Handlers that the frame's error handling can take in place of its own for a scope.

#include "frame/context/globale.h"

namespace kalvera {

// Lets every run-time failure pass without notice.
fehlerentscheidung Fehlerignorieren(globale& g, const fehlerfall& f);
// Ends the program at once.
[[noreturn]] fehlerentscheidung fehlerbehandlung_anm(globale& g, const fehlerfall& f);

}  // namespace kalvera
