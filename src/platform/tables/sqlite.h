#pragma once
// Small helpers around the SQLite C interface for the engine's own use.

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/tables/value.h"

namespace kalvera::tables {

// A prepared statement, finalized on destruction.
class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql);
    // Prepared with the values bound from the first parameter on.
    Statement(sqlite3* db, std::string_view sql, const std::vector<Value>& binds);
    Statement(Statement&& o) noexcept : stmt_(o.stmt_), status_(std::move(o.status_)) { o.stmt_ = nullptr; }
    Statement& operator=(Statement&& o) noexcept;
    ~Statement();

    bool ok() const { return stmt_ != nullptr; }
    const Status& status() const { return status_; }
    sqlite3_stmt* get() const { return stmt_; }
    void bindAll(const std::vector<Value>& values, int first = 1);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(stmt_); }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    Status status_;
};

// The text of a column; empty for NULL.
std::string columnText(sqlite3_stmt* stmt, int column);

// Runs statements without results; answers an Io failure with SQLite's message.
Status exec(sqlite3* db, std::string_view sql);
// Runs one statement without results with its values bound; a failing step is reported as `what`.
Status exec(sqlite3* db, std::string_view sql, const std::vector<Value>& binds, std::string_view what);
// A failure of SQLite as a status: texts SQLite cannot read give err::Syntax, a value refused by one of the
// engine's SQL functions (its message starts with kFunctionFault) err::InvalidValue, the rest err::Io.
Status sqliteFailure(sqlite3* db, int rc, std::string_view what);
inline constexpr std::string_view kFunctionFault = "Wert: ";

// A transaction that rolls back unless committed.
class Transaction {
  public:
    explicit Transaction(sqlite3* db) : db_(db) {}
    ~Transaction();
    Status begin();  // BEGIN IMMEDIATE; a busy database gives err::FileAccessDenied
    Status commit();

  private:
    sqlite3* db_;
    bool open_ = false;
};

}  // namespace kalvera::tables
