#pragma once
// The engine's SQL functions and the collation GENERAL, registered on every connection it opens.

struct sqlite3;

namespace kalvera::tables {

int registerSqlFunctions(sqlite3* db);

}  // namespace kalvera::tables
