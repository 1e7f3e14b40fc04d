#pragma once
// The running program's own folder for its working tables.

#include <QString>

namespace kalvera {

struct globale;

// <systemp>/<process id>: private to this instance, so that no other program on the same data folder
// uses its working tables; the log-off removes it.
QString arbeitsordner(const globale& g);

}  // namespace kalvera
