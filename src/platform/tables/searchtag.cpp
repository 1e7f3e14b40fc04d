#include "platform/tables/searchtag.h"

#include "platform/tables/sqlite.h"

namespace kalvera::tables {

namespace {

// A trigger's name: the name of the table it keeps (quoted) with a suffix.
std::string triggerName(const std::string& quotedTable, std::string_view suffix) {
    return quotedTable.substr(0, quotedTable.size() - 1) + std::string(suffix) + "\"";
}

}  // namespace

Status createSearchTag(sqlite3* db, const CompiledSearchTag& t) {
    const std::string table = quoteIdent(t.table);
    const std::string& copy = t.copyTable;
    const std::string& index = t.indexTable;
    // The key of a row is computed from the stored row, so that it is the key the tag's SQL gives.
    const std::string keyOf = "SELECT " + t.keySql + " FROM " + table + " WHERE \"_recno\" = NEW.\"_recno\"";
    std::string changed = "\"_recno\"";
    for (const auto& f : t.keyFields) changed += ", " + quoteIdent(f);
    const std::string sql =
        "CREATE TABLE " + copy +
        " (\"_recno\" INTEGER PRIMARY KEY, \"key\" TEXT);"
        "INSERT INTO " +
        copy + " (\"_recno\", \"key\") SELECT \"_recno\", " + t.keySql + " FROM " + table +
        ";"
        // Case counts in the index: the key holds what the search compares, upper-cased where it asks so.
        "CREATE VIRTUAL TABLE " +
        index + " USING fts5(\"key\", content=" + copy +
        ", content_rowid='_recno', tokenize='trigram case_sensitive 1');"
        "INSERT INTO " +
        index + " (" + index +
        ") VALUES ('rebuild');"
        // The table keeps the copies of its keys ...
        "CREATE TRIGGER " +
        triggerName(copy, "$i") + " AFTER INSERT ON " + table + " BEGIN INSERT INTO " + copy +
        " (\"_recno\", \"key\") VALUES (NEW.\"_recno\", (" + keyOf + "))" +
        "; END;"
        "CREATE TRIGGER " +
        triggerName(copy, "$u") + " AFTER UPDATE OF " + changed + " ON " + table + " BEGIN UPDATE " + copy +
        " SET \"_recno\" = NEW.\"_recno\", \"key\" = (" + keyOf +
        ") WHERE \"_recno\" = OLD.\"_recno\"; END;"
        "CREATE TRIGGER " +
        triggerName(copy, "$d") + " AFTER DELETE ON " + table + " BEGIN DELETE FROM " + copy +
        " WHERE \"_recno\" = OLD.\"_recno\"; END;"
        // ... and the copies keep the index; a change that leaves the key as it was leaves the index alone.
        "CREATE TRIGGER " +
        triggerName(index, "$i") + " AFTER INSERT ON " + copy + " BEGIN INSERT INTO " + index +
        " (rowid, \"key\") VALUES (NEW.\"_recno\", NEW.\"key\"); END;"
        "CREATE TRIGGER " +
        triggerName(index, "$u") + " AFTER UPDATE ON " + copy +
        " WHEN OLD.\"_recno\" IS NOT NEW.\"_recno\" OR OLD.\"key\" IS NOT NEW.\"key\" BEGIN INSERT INTO " +
        index + " (" + index +
        ", rowid, \"key\") VALUES ('delete', OLD.\"_recno\", OLD.\"key\"); INSERT INTO " + index +
        " (rowid, \"key\") VALUES (NEW.\"_recno\", NEW.\"key\"); END;"
        "CREATE TRIGGER " +
        triggerName(index, "$d") + " AFTER DELETE ON " + copy + " BEGIN INSERT INTO " + index + " (" + index +
        ", rowid, \"key\") VALUES ('delete', OLD.\"_recno\", OLD.\"key\"); END;";
    return exec(db, sql);
}

Status dropSearchTag(sqlite3* db, const CompiledSearchTag& t) {
    return exec(db, "DROP TABLE IF EXISTS " + t.indexTable + "; DROP TABLE IF EXISTS " + t.copyTable + ";");
}

}  // namespace kalvera::tables
