#pragma once
// The state of a cursor that its source files share (cursor.cpp: rows, locks and changes; navigation.cpp:
// reading and moving). Not for use outside the table engine.

#include <strings.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/cursor.h"
#include "platform/tables/sqlcompile.h"
#include "platform/tables/sqlite.h"

namespace kalvera::tables {

// Rows read ahead by one short keyset query in the current order, handed out one by one by skips. The query
// ends before the rows are handed out, so no read snapshot of this connection hides another program's
// commit for longer than a page lives: a page counts for a fraction of a second, and any write through this
// connection ends it, so that the program never reads behind its own changes.
struct KeysetPage {
    bool forward = true;
    std::string sql;         // the query the page continues; another order or filter ends the page
    std::int64_t after = 0;  // the row the next one of the page follows
    std::vector<Row> rows;
    std::vector<Value> keys;  // the key of each row in the current order
    std::size_t next = 0;
    bool complete = false;  // the query found fewer rows than asked: nothing follows the last
    std::chrono::steady_clock::time_point readAt;
    long long ownChanges = -1;  // rows written through this connection when the page was read
};

struct Cursor::Impl {
    long long slot = -1;  // -1: a temporary cursor without locks
    bool tableLocked = false;
    std::vector<CompiledTag> compiledTags;
    std::vector<CompiledSearchTag> searchTags;
    const CompiledTag* tag = nullptr;  // the current order; nullptr: record order
    std::optional<SqlExpr> filter;
    std::optional<SqlExpr> locate;
    Value key;  // key of the current row in the current order
    std::int64_t eofRecno = 1;
    std::string columns;  // the select list of a row
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements;
    std::set<std::int64_t> explicitLocks;
    std::set<std::int64_t> bufferLocks;
    // Images of rows taken when they were locked explicitly, for the buffer when they are first changed.
    std::map<std::int64_t, Row> lockImages;
    KeysetPage page;
    std::size_t pageSize = 16;  // grows while skips go on in one direction

    Statement* statement(sqlite3* db, const std::string& sql, Status& status) {
        auto it = statements.find(sql);
        if (it == statements.end()) {
            if (statements.size() >= 64) statements.clear();  // many different conditions over time
            auto st = std::make_unique<Statement>(db, sql);
            if (!st->ok()) {
                status = st->status();
                return nullptr;
            }
            it = statements.emplace(sql, std::move(st)).first;
        }
        return it->second.get();
    }

    std::string keyTerm() const { return tag ? tag->keyTerm : std::string("\"_recno\""); }

    void selectColumns(const std::vector<FieldDef>& fields) {
        columns = "\"_recno\", \"_deleted\"";
        for (const auto& f : fields) columns += ", " + quoteIdent(f.name);
    }

    bool holdsLock(std::int64_t recno) const {
        return explicitLocks.count(recno) || bufferLocks.count(recno);
    }

    void dropPage() {
        page.rows.clear();
        page.keys.clear();
        page.sql.clear();
        page.next = 0;
        pageSize = 16;
    }
};

namespace cursor_detail {

inline bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

inline Status missingField(std::string_view name, std::string_view where) {
    return Status::fail(err::FieldNotFound, "Feld \"" + std::string(name) + "\" ist in " +
                                                std::string(where) + " nicht vorhanden");
}

// Adds a compiled condition to a WHERE clause.
inline void addTerm(std::string& sql, std::vector<Value>& binds, const SqlExpr& term) {
    sql += " AND (" + term.sql + ")";
    binds.insert(binds.end(), term.binds.begin(), term.binds.end());
}

Value keyFromColumn(sqlite3_stmt* st, int col);

}  // namespace cursor_detail

}  // namespace kalvera::tables
