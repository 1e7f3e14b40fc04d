/*
 * Runs SQL for the engine and turns SQLite's result codes into Status values. Statement owns a
 * prepared statement, the exec functions run SQL that gives no rows, and Transaction brackets
 * several such calls; their failures go through sqliteFailure, which reads the connection's last
 * message and so must run before another call on it.
 */
#include "platform/tables/sqlite.h"

#include "platform/tables/sqlcompile.h"

namespace kalvera::tables {

Statement::Statement(sqlite3* db, std::string_view sql) {
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        status_ = sqliteFailure(db, rc, "Abfrage");
        // A null stmt_ is what ok() tests; finalizing a null pointer does nothing.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::Statement(sqlite3* db, std::string_view sql, const std::vector<Value>& binds)
    : Statement(db, sql) {
    if (ok()) bindAll(binds);
}

Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        sqlite3_finalize(stmt_);
        stmt_ = o.stmt_;
        status_ = std::move(o.status_);
        // Leaves the source without a statement, so that its destructor does not finalize this
        // one.
        o.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::bindAll(const std::vector<Value>& values, int first) {
    // SQLite counts parameters from 1: two values with first = 3 go to parameters 3 and 4.
    for (std::size_t i = 0; i < values.size(); ++i) bindValue(stmt_, first + static_cast<int>(i), values[i]);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* p = sqlite3_column_text(stmt, column);
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt, column))
             : std::string();
}

Status sqliteFailure(sqlite3* db, int rc, std::string_view what) {
    int base = rc & 0xFF;
    std::string msg = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (base == SQLITE_BUSY || base == SQLITE_LOCKED) return Status::fail(err::FileAccessDenied, msg);
    if (base == SQLITE_CANTOPEN) return Status::fail(err::FileNotFound, msg);
    if (base == SQLITE_TOOBIG) return Status::fail(err::InvalidValue, msg);
    // These compare the whole extended code, since its low byte (19 for 2067) is shared by all
    // constraint failures. SQLite delivers extended codes only where the connection has them
    // enabled.
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
        return Status::fail(err::KeyNotUnique, msg);
    if (base == SQLITE_ERROR && db) {
        std::string_view e = sqlite3_errmsg(db);
        // A statement SQLite cannot read is a fault of the expression, not of the file.
        for (std::string_view mark : {"syntax", "parser stack overflow", "too large", "too many terms"})
            if (e.find(mark) != std::string_view::npos) return Status::fail(err::Syntax, msg);
        if (e.rfind(kFunctionFault, 0) == 0) return Status::fail(err::InvalidValue, msg);
    }
    return Status::fail(err::Io, msg);
}

Status exec(sqlite3* db, std::string_view sql) {
    char* error = nullptr;
    // The copy supplies the terminator that a string_view may lack. The error text is freed unread
    // because sqliteFailure asks the connection.
    int rc = sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK) return sqliteFailure(db, rc, "SQL");
    return Status::ok();
}

Status exec(sqlite3* db, std::string_view sql, const std::vector<Value>& binds, std::string_view what) {
    Statement st(db, sql, binds);
    if (!st.ok()) return st.status();
    if (int rc = st.step(); rc != SQLITE_DONE) return sqliteFailure(db, rc, what);
    return Status::ok();
}

Transaction::~Transaction() {
    if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

Status Transaction::begin() {
    // IMMEDIATE takes the write lock now, so a competing writer shows up here and not at the first
    // change.
    Status s = exec(db_, "BEGIN IMMEDIATE");
    if (s) open_ = true;
    return s;
}

Status Transaction::commit() {
    Status s = exec(db_, "COMMIT");
    // After a failed commit open_ stays true, so the caller may retry or leave the rollback to the
    // destructor.
    if (s) open_ = false;
    return s;
}

}  // namespace kalvera::tables
