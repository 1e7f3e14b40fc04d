#pragma once
// An open alias of a table: record pointer, order (index tag or record order), filter, locate condition and
// the buffer of changed rows.
//
// Navigation: top/bottom/skip/goTo in the current order among the visible rows (filter, the tag's FOR
// condition and, when hidden, deleted rows are not visible). Skipping past the last visible row sets eof()
// (recno() is then recCount() + 1); skipping before the first sets bof() and stays on the first row.
//
// Reading: runs of skips read the rows ahead in short keyset pages, each a statement of its own; a page
// stands for a fraction of a second and until this program writes to the database.
//
// Changes: with pessimistic buffering the first change of a row locks it and keeps its original image (the
// row as stored when it was locked, if it was locked first); commit() writes all buffered rows in one
// transaction and refuses (err::UpdateConflict) when a stored row no longer equals its image; revert() drops
// them. New rows have negative record numbers until committed. Without buffering every change is written at
// once (the row is locked for the moment of the write).
//
// A cursor belongs to its workspace and is used on the thread that uses the workspace.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/result.h"
#include "platform/tables/condition.h"
#include "platform/tables/rowbuffer.h"
#include "platform/tables/tabledef.h"
#include "platform/tables/value.h"

struct sqlite3_stmt;

namespace kalvera::tables {

class Database;
class Statement;
class Workspace;
struct Settings;
struct SelectQuery;
struct SqlExpr;

enum class SeekMode {
    Default,  // Prefix when the workspace's exact setting is off, else Exact
    Exact,    // the key equals the value (texts: GENERAL, trailing blanks ignored)
    Prefix,   // a text key starts with the value (other keys: equal)
};

struct SeekOptions {
    SeekMode mode = SeekMode::Default;
    std::optional<bool> nearest;  // empty: the workspace's nearest-match setting
};

class Cursor : private RowStore {
  public:
    ~Cursor() override;
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    const std::string& alias() const { return alias_; }
    const std::string& table() const { return table_; }
    Workspace& workspace() const { return *ws_; }
    const std::shared_ptr<Database>& database() const { return db_; }
    bool exclusive() const { return exclusive_; }
    bool temporary() const { return temporary_; }

    const std::vector<FieldDef>& fields() const { return fields_; }
    int fieldIndex(std::string_view name) const;  // -1 when unknown (case-insensitive)
    const std::vector<IndexTag>& tags() const { return tags_; }

    // --- navigation
    Status top();
    Status bottom();
    Status skip(std::int64_t n = 1);
    // Any stored row (also when filtered out or deleted), or a buffered new row (negative number).
    Status goTo(std::int64_t recno);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    std::int64_t recno() const;
    // How many visible rows stand before the current one in the current order (at eof: all of them).
    // `visible`, when known, is the number of visible rows (saves counting them).
    Result<std::int64_t> rowsBefore(std::int64_t visible = -1);
    Result<std::int64_t> recCount() const;  // stored rows, deleted ones included

    // Orders by a tag (its default direction unless `descending` is given) or, with "", by record order.
    // The pointer stays on its row. An unknown tag is err::MissingIndexTag.
    Status setOrder(std::string_view tag, std::optional<bool> descending = std::nullopt);
    const std::string& order() const { return order_; }  // "" for record order
    bool descending() const { return descending_; }

    // Seeks a key in the current order: found: on the first matching row in the current direction; not
    // found: with nearest match on the next row in the current order (eof past the last), else eof.
    // Without an order: err::MissingIndexTag.
    Result<bool> seek(const Value& key, const SeekOptions& options = {});
    bool found() const { return found_; }

    // Locate: the first visible row in the current order meeting the condition; continueLocate() goes on
    // after the current row. Not found: eof, false.
    Result<bool> locate(std::string_view condition, std::vector<Value> params = {});
    Result<bool> continueLocate();

    // Filter on the visible rows; "" removes it. The pointer does not move. Conditions are read with the
    // workspace's settings (exact comparison, date formats) as they are when the condition is set.
    Status setFilter(std::string_view condition, std::vector<Value> params = {});
    const std::string& filter() const { return filterText_; }

    // --- the current row (buffered values when buffered)
    Result<Value> value(std::string_view field) const;  // err::EndOfFile at eof
    bool deleted() const;
    // "1".."4" per field after the deletion mark's character; empty at eof.
    std::optional<std::string> fieldState() const;

    // --- changes
    Status appendBlank();
    Status replace(std::string_view field, const Value& v);
    Status replace(const std::vector<std::pair<std::string, Value>>& values);
    // Replaces fields in every visible row meeting the condition; answers the number of rows changed.
    Result<std::int64_t> replaceWhere(const std::vector<std::pair<std::string, Value>>& values,
                                      std::string_view condition, std::vector<Value> params = {});
    Status deleteRecord();  // marks the current row deleted
    Status recall();        // removes the mark
    Result<std::int64_t> deleteWhere(std::string_view condition, std::vector<Value> params = {});
    // Removes the rows marked deleted for good / all rows; need the table exclusively. Record numbers of
    // the remaining rows do not change.
    Status pack();
    Status zap();
    // Appends the visible rows of `source` meeting the condition, field by field by name (fields that the
    // target lacks are left out; values are fitted to the target's fields). Answers the rows appended. The
    // rows are written at once, in one transaction, also in a buffered workspace.
    Result<std::int64_t> appendFrom(Cursor& source, std::string_view condition = {},
                                    std::vector<Value> params = {});
    // Adds a field at the end of the table, rows kept; needs the table exclusively.
    Status addField(const FieldDef& field);

    // --- aggregates over the visible rows meeting the condition ("" all)
    Result<std::int64_t> count(std::string_view condition = {}, std::vector<Value> params = {});
    Result<double> sum(std::string_view expression, std::string_view condition = {},
                       std::vector<Value> params = {});
    Result<Value> max(std::string_view expression, std::string_view condition = {},
                      std::vector<Value> params = {});

    // --- buffering
    bool buffered() const;
    bool hasChanges() const { return !buffer_.empty(); }
    Status commit();
    // Commits the buffers of several aliases of one database in one transaction: all or none.
    static Status commitTogether(const std::vector<Cursor*>& cursors);
    // The same, taking a running number inside the transaction: the highest `field` among the undeleted
    // rows of `table`'s table plus one replaces `provisional` in that field of every new row the commit
    // stores, in any of the aliases. Answers the number taken; after a failure the rows keep `provisional`.
    struct RunningNumber {
        const Cursor* table = nullptr;
        std::string field;
        double provisional = 0;
    };
    static Result<double> commitTogether(const std::vector<Cursor*>& cursors, const RunningNumber& number);
    void revert();

    // --- record locks (the workspace's lock retry time applies)
    // Locking reads the row again under the lock: the current row shows what is stored now, and a buffered
    // change of it is compared at commit with this image.
    Status lock();  // the current row
    Status lock(std::int64_t recno);
    bool isLocked(std::int64_t recno) const;  // by this workspace
    void unlock();  // all locks of this table in this alias, except those of buffered rows

  private:
    friend class Workspace;
    struct Impl;
    Cursor(Workspace& ws, std::shared_ptr<Database> db, std::string table, std::string alias);
    Status open(const TableDef& def, bool exclusive);
    Status fillFrom(Cursor& source, const SelectQuery& query);
    // An empty temporary table with these fields (checked like a table definition's).
    Status createEmpty(const std::vector<FieldDef>& fields);
    Status createTemporary();  // the temporary table of fields_

    const Row& currentRow() const;
    Status noCurrentRow() const;
    std::string visibility(std::vector<Value>& binds) const;
    // "SELECT <row> FROM <table> WHERE <visible rows>", with the extra condition when given; the key of the
    // current order follows the row's columns.
    std::string selectVisible(std::vector<Value>& binds, const SqlExpr* extra) const;
    // Adds a condition given as text ("" adds nothing) to a WHERE clause.
    Status addCondition(std::string& sql, std::vector<Value>& binds, std::string_view condition,
                        std::vector<Value> params) const;
    Result<bool> fetch(const std::string& sql, const std::vector<Value>& binds);
    Result<bool> fetchInto(const std::string& sql, const std::vector<Value>& binds, Row& row, Value& key);
    std::string rowByNumber() const;  // the query of one row by its record number
    void readRow(sqlite3_stmt* st, Row& row, Value& key) const;
    // The next row in the current direction from a page of rows read ahead (a new page when needed).
    Result<bool> fetchPaged(bool forward, const std::string& sql, std::vector<Value> binds);
    Result<bool> fetchFirst(bool forward, const SqlExpr* extra);
    Result<bool> fetchFrom(bool forward, std::int64_t offset, const SqlExpr* extra);
    // Adds the condition of the rows after (`greater`) or before the current row in the key order of the
    // current tag (or record order).
    void addKeysetTerm(bool greater, std::string& sql, std::vector<Value>& binds) const;
    Status toEnd(bool first);
    // Ends a seek or locate on the row found, or at eof.
    bool endSearch(bool hit);
    Status reloadCurrent();
    Status finishCommit(const std::map<std::int64_t, std::int64_t>& inserted);
    static Status commitAll(const std::vector<Cursor*>& cursors, const RunningNumber* number, double* taken);
    void setEof();
    // Moves to a stored row; a missing row leaves the pointer where it was.
    Result<Row> readStored(std::int64_t recno);
    // Reads a stored row without moving the pointer.
    Result<Row> peekStored(std::int64_t recno);
    Status holdLock(std::int64_t recno, bool explicitLock);
    void dropLock(std::int64_t recno, bool explicitLock);
    Status touch(std::int64_t recno);
    Result<std::vector<std::pair<int, Value>>> fitAll(
        const std::vector<std::pair<std::string, Value>>& values) const;
    // Inserts a row, or updates it (with `before`, only the columns that differ from it).
    Status writeRow(const Row& row, bool insert, std::int64_t* newRecno, const Row* before = nullptr);
    // The table as the buffer sees it when it is written.
    Result<Row> storedRow(std::int64_t recno) override;
    Status insertRow(const Row& row, std::int64_t& recno) override;
    Status updateRow(const Row& row, const Row& stored) override;
    Status markDeleted(bool deleted);
    void dropBuffer();
    Result<std::vector<std::int64_t>> matching(std::string_view condition, std::vector<Value> params);
    Result<std::int64_t> bulkChange(const std::vector<std::int64_t>& recnos,
                                    const std::function<void(Row&)>& change);
    Result<SqlExpr> compileHere(std::string_view text, std::vector<Value> params,
                                std::optional<ExprType> want, bool sqlLike = false) const;
    Status needExclusive(const std::function<Status()>& change);
    // Steps `st` onto the one row of "SELECT <call> FROM <table>" over the visible rows meeting the
    // condition.
    Status aggregate(const std::string& call, std::vector<Value> binds, std::string_view condition,
                     std::vector<Value> params, std::string_view what, Statement& st);

    Workspace* ws_;
    std::shared_ptr<Database> db_;
    std::string table_;
    std::string alias_;
    bool exclusive_ = false;
    bool temporary_ = false;
    std::vector<FieldDef> fields_;
    std::vector<IndexTag> tags_;
    std::string order_;
    bool descending_ = false;
    std::string filterText_;
    bool eof_ = true;
    bool bof_ = true;
    bool found_ = false;
    Row row_;  // the current stored row
    RowBuffer buffer_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kalvera::tables
