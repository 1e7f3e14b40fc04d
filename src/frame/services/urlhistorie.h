#pragma once
// The user's address history table (`urlhistdn` + ".dbf" in the user's temporary folder, alias
// "urlhistory"): the addresses the browser form visited, each once, newest first.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/result.h"

namespace kalvera {

namespace tables {
class Cursor;
class Workspace;
}  // namespace tables

// Opens the table through geturlhistory, creating it first when the user has none yet.
Result<tables::Cursor*> urlhistorieoeffnen(tables::Workspace& ws, const QString& urlhistdn);
// The stored addresses, the one visited last first.
Result<QStringList> urlhistorie(tables::Cursor& c);
// Records a visit: an address already stored gets the new time, a new one a row of its own. An address
// longer than the field is not kept, since a cut address would lead elsewhere.
Status urlhistorieeintragen(tables::Cursor& c, const QString& adresse, const QDateTime& zeit);

}  // namespace kalvera
