#pragma once
// The free tables of the server file exchange: the class's listing table crackstring, the listing tables
// of the FTP procedures (and their work table ftpali2), and the table ftpdir of the Unix listing.

#include <filesystem>
#include <string>

#include "platform/result.h"
#include "platform/tables/tabledef.h"

namespace kalvera {

namespace tables {
class Cursor;
class Workspace;
}  // namespace tables

namespace ftptabellen {
tables::TableDef crackstring();
// Layout of a listing table of `ftp_verzeichnis` and of its work table.
tables::TableDef verzeichnis(const std::string& name);
tables::TableDef ftpdir();
}  // namespace ftptabellen

// The table of `def` under its name in `ws`, empty: the rows of an open one are deleted; otherwise a file
// of that name in `ordner` is replaced by a new table, opened without selecting it.
Result<tables::Cursor*> ftptabelle_leer(tables::Workspace& ws, const std::filesystem::path& ordner,
                                        const tables::TableDef& def);

}  // namespace kalvera
