#pragma once
// The logged-in users as the users table `nutzer` of the data folder holds them.

#include <QString>
#include <vector>

#include "frame/services/nutzerlisten.h"
#include "platform/result.h"

namespace kalvera {

struct globale;
namespace tables {
class Cursor;
class Workspace;
}  // namespace tables

// The visible rows of the users table from its first row in its current order; the pointer ends past the
// last row.
Result<std::vector<nutzerzeile>> nutzerzeilen(tables::Cursor& c);

// The number of logged-in users (opens the users table shared when it is not open).
int nutzerzahl(globale& g, tables::Workspace& ws);
int nutzeranzahl(globale& g, tables::Workspace& ws);

// The lists of logged-in users; the users table stays selected.
QString nutzerliste(globale& g, tables::Workspace& ws, bool mitMinuten);
QString abmeldeliste(globale& g, tables::Workspace& ws, bool mitMinuten, int grenze);

// The stale log-on test over the users table; the table stays selected and past its last row.
bool datumtest(globale& g, tables::Workspace& ws);

// Opens the user's address history table (`urlhistdn` + ".dbf") under the alias "urlhistory" when it exists;
// answers `urlhistdn` in any case.
QString geturlhistory(tables::Workspace& ws, const QString& urlhistdn);

}  // namespace kalvera
