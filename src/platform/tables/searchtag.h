#pragma once
// The storage of search tags inside a database: the table with the key of every row, its trigram index and
// the triggers that keep both right whoever writes the table. Not for use outside the table engine.

#include "platform/result.h"
#include "platform/tables/sqlcompile.h"

struct sqlite3;

namespace kalvera::tables {

// Creates the tag's tables and triggers and fills them from the rows the table holds; inside the caller's
// transaction.
Status createSearchTag(sqlite3* db, const CompiledSearchTag& tag);
// Drops the tag's tables (their triggers go with them; those on the table itself go with the table).
Status dropSearchTag(sqlite3* db, const CompiledSearchTag& tag);

}  // namespace kalvera::tables
