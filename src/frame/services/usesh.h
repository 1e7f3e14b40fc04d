#pragma once
// Opening a table of the data folder under its own alias.

#include <QString>

#include "platform/result.h"

namespace kalvera {

struct globale;
namespace tables {
class Workspace;
}

// Opens the table of the data folder shared under its own name when no table is open under that alias,
// and selects it unless `noselect`. An alias already open is used as it is, whatever it was opened from.
// A table that cannot be opened goes to the error handler; its failure is the answer.
Status usesh(globale& g, tables::Workspace& ws, const QString& name, bool noselect = false);
// The same in the main workspace.
Status usesh(globale& g, const QString& name, bool noselect = false);

}  // namespace kalvera
