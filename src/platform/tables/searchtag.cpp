#include "platform/tables/searchtag.h"

#include <vector>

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
    // The key of a row is computed from the row as stored, so that it is the key the tag's SQL gives.
    const std::string keyOf =
        "(SELECT " + t.keySql + " FROM " + table + " WHERE \"_recno\" = NEW.\"_recno\")";
    std::string keyFields = "\"_recno\"";
    for (const auto& f : t.keyFields) keyFields += ", " + quoteIdent(f);
    const std::string dropFromIndex = "INSERT INTO " + index + " (" + index +
                                      ", rowid, \"key\") VALUES ('delete', OLD.\"_recno\", OLD.\"key\");";
    const std::string addToIndex =
        "INSERT INTO " + index + " (rowid, \"key\") VALUES (NEW.\"_recno\", NEW.\"key\");";
    const std::vector<std::string> statements = {
        "CREATE TABLE " + copy + " (\"_recno\" INTEGER PRIMARY KEY, \"key\" TEXT)",
        "INSERT INTO " + copy + " (\"_recno\", \"key\") SELECT \"_recno\", " + t.keySql + " FROM " + table,
        // Case counts in the index: a key holds what the search compares, upper-cased where it asks so.
        "CREATE VIRTUAL TABLE " + index + " USING fts5(\"key\", content=" + copy +
            ", content_rowid='_recno', tokenize='trigram case_sensitive 1')",
        "INSERT INTO " + index + " (" + index + ") VALUES ('rebuild')",
        // The table keeps the copies of its keys ...
        "CREATE TRIGGER " + triggerName(copy, "$i") + " AFTER INSERT ON " + table + " BEGIN INSERT INTO " +
            copy + " (\"_recno\", \"key\") VALUES (NEW.\"_recno\", " + keyOf + "); END",
        "CREATE TRIGGER " + triggerName(copy, "$u") + " AFTER UPDATE OF " + keyFields + " ON " + table +
            " BEGIN UPDATE " + copy + " SET \"_recno\" = NEW.\"_recno\", \"key\" = " + keyOf +
            " WHERE \"_recno\" = OLD.\"_recno\"; END",
        "CREATE TRIGGER " + triggerName(copy, "$d") + " AFTER DELETE ON " + table + " BEGIN DELETE FROM " +
            copy + " WHERE \"_recno\" = OLD.\"_recno\"; END",
        // ... and the copies keep the index; a change that leaves a key as it was leaves the index alone.
        "CREATE TRIGGER " + triggerName(index, "$i") + " AFTER INSERT ON " + copy + " BEGIN " + addToIndex +
            " END",
        "CREATE TRIGGER " + triggerName(index, "$u") + " AFTER UPDATE ON " + copy +
            " WHEN OLD.\"_recno\" IS NOT NEW.\"_recno\" OR OLD.\"key\" IS NOT NEW.\"key\" BEGIN " +
            dropFromIndex + " " + addToIndex + " END",
        "CREATE TRIGGER " + triggerName(index, "$d") + " AFTER DELETE ON " + copy + " BEGIN " +
            dropFromIndex + " END",
    };
    for (const auto& sql : statements)
        if (Status s = exec(db, sql); !s) return s;
    return Status::ok();
}

Status dropSearchTag(sqlite3* db, const CompiledSearchTag& t) {
    return exec(db, "DROP TABLE IF EXISTS " + t.indexTable + "; DROP TABLE IF EXISTS " + t.copyTable + ";");
}

}  // namespace kalvera::tables
