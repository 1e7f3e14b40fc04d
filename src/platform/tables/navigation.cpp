// Reading rows and moving through them: the record pointer, orders, seeks, locates and filters of a cursor.
// Every move is a keyset query on the current order; runs of skips read the rows in short pages.

#include <sqlite3.h>

#include <chrono>

#include "platform/tables/cursorimpl.h"
#include "platform/tables/database.h"
#include "platform/tables/fieldvalue.h"
#include "platform/tables/workspace.h"
#include "platform/text/collation.h"
#include "platform/text/utf8.h"

namespace kalvera::tables {

using namespace cursor_detail;

namespace {

constexpr const char* kUpperText = "\xF4\x8F\xBF\xBF";  // the highest code point: above every text
// Page size doubles during a run of skips until it reaches this many rows.
constexpr std::size_t kLargestPage = 256;
// How long rows read ahead stand for the table; a skip after that reads afresh.
constexpr std::chrono::milliseconds kPageLife{200};

// The record number breaks ties between equal keys and runs in the same direction as the key. That
// makes the two directions exact mirrors and matches the row comparison in addKeysetTerm.
std::string orderClause(const std::string& key, bool up) {
    if (key == "\"_recno\"") return up ? " ORDER BY \"_recno\"" : " ORDER BY \"_recno\" DESC";
    return up ? " ORDER BY " + key + ", \"_recno\"" : " ORDER BY " + key + " DESC, \"_recno\" DESC";
}

}  // namespace

namespace cursor_detail {

// Returns keys in the form SQLite holds them: text, null or a number as double. The comparisons in
// seek count on this.
Value keyFromColumn(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_TEXT:
            return Value(columnText(st, col));
        case SQLITE_NULL:
            return Value();
        default:
            return Value(sqlite3_column_double(st, col));
    }
}

}  // namespace cursor_detail

// --- reading rows

const Row& Cursor::currentRow() const {
    // A buffered version of the row takes precedence over the stored values in row_.
    const Row* buffered = buffer_.current(row_.recno);
    return buffered ? *buffered : row_;
}

// Joins the tag's condition, the hiding of deleted rows and the filter into one WHERE text. Its
// parameters are appended to binds in the order of their question marks, so callers must add their
// own terms and values afterwards.
std::string Cursor::visibility(std::vector<Value>& binds) const {
    std::string w;
    auto add = [&](const std::string& term) { w += (w.empty() ? "" : " AND ") + term; };
    if (impl_->tag && !impl_->tag->forSql.empty()) add(impl_->tag->forSql);
    if (ws_->settings().deletedHidden) add("\"_deleted\" = 0");
    if (impl_->filter) {
        add("(" + impl_->filter->sql + ")");
        binds.insert(binds.end(), impl_->filter->binds.begin(), impl_->filter->binds.end());
    }
    // With no condition the text is "1", so that callers can append " AND ..." in every case.
    return w.empty() ? "1" : w;
}

// Relies on the column order of the SELECT: record number, deletion mark, the fields, then the key
// if a tag is set. With three fields the values are columns 2 to 4 and the key is column 5.
void Cursor::readRow(sqlite3_stmt* s, Row& row, Value& key) const {
    row.recno = sqlite3_column_int64(s, 0);
    row.deleted = sqlite3_column_int(s, 1) != 0;
    row.values.resize(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i)
        row.values[i] = readColumn(s, static_cast<int>(i) + 2, fields_[i]);
    key = impl_->tag ? keyFromColumn(s, static_cast<int>(fields_.size()) + 2) : Value();
}

Result<bool> Cursor::fetch(const std::string& sql, const std::vector<Value>& binds) {
    // Row and key are replaced together, because the next keyset query starts from this pair.
    return fetchInto(sql, binds, row_, impl_->key);
}

// Gives true with a row, false when there is none, or the SQLite failure. row and key are written
// only when a row arrives, so a miss leaves the caller's position untouched. The statement is
// reset on both paths, which ends its read.
Result<bool> Cursor::fetchInto(const std::string& sql, const std::vector<Value>& binds, Row& row,
                               Value& key) {
    Status status;
    Statement* st = impl_->statement(db_->handle(), sql, status);
    if (!st) return status;
    st->bindAll(binds);
    int rc = st->step();
    if (rc == SQLITE_ROW) {
        readRow(st->get(), row, key);
        st->reset();
        return true;
    }
    st->reset();
    if (rc != SQLITE_DONE) return sqliteFailure(db_->handle(), rc, "Lesen");
    return false;
}

// Builds the common start of the moving queries. The key goes last in the select list, where
// readRow looks for it, and the values of extra follow those of visibility, as their terms do.
std::string Cursor::selectVisible(std::vector<Value>& binds, const SqlExpr* extra) const {
    std::string sql = "SELECT " + impl_->columns + (impl_->tag ? ", " + impl_->keyTerm() : "") + " FROM " +
                      quoteIdent(table_) + " WHERE " + visibility(binds);
    if (extra) addTerm(sql, binds, *extra);
    return sql;
}

Status Cursor::addCondition(std::string& sql, std::vector<Value>& binds, std::string_view condition,
                            std::vector<Value> params) const {
    // A blank condition adds no term, and its params are ignored.
    if (text::trim(condition).empty()) return Status::ok();
    auto c = compileHere(condition, std::move(params), ExprType::Logical);
    if (!c) return c.status();
    addTerm(sql, binds, *c);
    return Status::ok();
}

Result<bool> Cursor::fetchFirst(bool forward, const SqlExpr* extra) {
    std::vector<Value> binds;
    std::string sql = selectVisible(binds, extra);
    // On a descending order the first row has the greatest key: forward and descending_ are both
    // true, so the query runs downwards.
    sql += orderClause(impl_->keyTerm(), forward != descending_) + " LIMIT 1";
    return fetch(sql, binds);
}

// Restricts the query to rows beyond the current one. From key 5 in record 12 going up, record 13
// with key 5 qualifies and record 11 with key 5 does not. The key is bound twice, then the record
// number, in the order of the question marks.
void Cursor::addKeysetTerm(bool greater, std::string& sql, std::vector<Value>& binds) const {
    if (impl_->tag) {
        // The single-column range lets SQLite seek in the index; the row value orders equal keys.
        const std::string key = impl_->keyTerm();
        sql += greater ? " AND " + key + " >= ? AND (" + key + ", \"_recno\") > (?, ?)"
                       : " AND " + key + " <= ? AND (" + key + ", \"_recno\") < (?, ?)";
        binds.push_back(impl_->key);
        binds.push_back(impl_->key);
    } else {
        sql += greater ? " AND \"_recno\" > ?" : " AND \"_recno\" < ?";
    }
    binds.push_back(Value::integer(row_.recno));
}

Result<bool> Cursor::fetchFrom(bool forward, std::int64_t offset, const SqlExpr* extra) {
    std::vector<Value> binds;
    std::string key = impl_->keyTerm();
    bool up = forward != descending_;
    std::string sql = selectVisible(binds, extra);
    addKeysetTerm(up, sql, binds);
    sql += orderClause(key, up);
    // offset is the number of rows to pass over, so a skip by 5 arrives here with 4. Such jumps
    // and searches with a condition read one row directly; single steps go through the page.
    if (extra || offset > 0) {
        impl_->dropPage();
        binds.push_back(Value::integer(offset));
        return fetch(sql + " LIMIT 1 OFFSET ?", binds);
    }
    return fetchPaged(forward, sql + " LIMIT ?", std::move(binds));
}

Result<bool> Cursor::fetchPaged(bool forward, const std::string& sql, std::vector<Value> binds) {
    KeysetPage& p = impl_->page;
    sqlite3* db = db_->handle();
    auto now = std::chrono::steady_clock::now();
    long long own = sqlite3_total_changes64(db);
    // The page counts as current if query text and direction are the same, the pointer still
    // stands on the row last handed out, this connection has changed nothing since, and the page
    // is young enough. Changes by other connections are noticed only through the age. Bound values
    // are not compared, so new filter parameters under the same text require dropPage, as in
    // setFilter.
    bool current = !p.sql.empty() && p.forward == forward && p.after == row_.recno && p.ownChanges == own &&
                   now - p.readAt < kPageLife && p.sql == sql;
    if (current) {
        if (p.next < p.rows.size()) {
            // Rows are moved out because a page hands out each of them once.
            row_ = std::move(p.rows[p.next]);
            impl_->key = std::move(p.keys[p.next]);
            ++p.next;
            p.after = row_.recno;
            return true;
        }
        // The last read came back short, so nothing follows and no query is needed.
        if (p.complete) return false;
        // The run has used up a whole page, so the next one is twice as large: 32 rows are
        // followed by 64, up to the limit.
        impl_->pageSize = std::min(impl_->pageSize * 2, kLargestPage);
    } else {
        impl_->dropPage();
    }
    // One short statement per page: it ends before the rows are handed out, so that no read snapshot of
    // this connection outlives the page.
    std::size_t want = impl_->pageSize;
    binds.push_back(Value::integer(static_cast<std::int64_t>(want)));
    Status status;
    Statement* st = impl_->statement(db, sql, status);
    if (!st) return status;
    st->bindAll(binds);
    p.rows.clear();
    p.keys.clear();
    p.next = 0;
    int rc;
    while ((rc = st->step()) == SQLITE_ROW) {
        p.rows.emplace_back();
        p.keys.emplace_back();
        readRow(st->get(), p.rows.back(), p.keys.back());
    }
    st->reset();
    // Rows read before a failure are discarded with the page, and the pointer has not moved yet.
    if (rc != SQLITE_DONE) {
        impl_->dropPage();
        return sqliteFailure(db, rc, "Lesen");
    }
    p.sql = sql;
    p.forward = forward;
    // Fewer rows than asked for means the end was reached. An exactly full page leaves that open
    // until the next read.
    p.complete = p.rows.size() < want;
    // This time was taken before the query, so the reading itself counts towards the page's age.
    p.readAt = now;
    p.ownChanges = own;
    // Set before the test for an empty result: asking again from the same row within the page's
    // life then gives false without a query.
    p.after = row_.recno;
    if (p.rows.empty()) return false;
    row_ = std::move(p.rows[0]);
    impl_->key = std::move(p.keys[0]);
    p.next = 1;
    p.after = row_.recno;
    return true;
}

void Cursor::setEof() {
    eof_ = true;
    found_ = false;
    // The end stands one after the highest stored number, hidden and deleted rows included: 121 if
    // the highest is 120, and 1 for an empty table or a failed query.
    Statement st(db_->handle(), "SELECT coalesce(max(\"_recno\"), 0) + 1 FROM " + quoteIdent(table_));
    impl_->eofRecno = st.ok() && st.step() == SQLITE_ROW ? sqlite3_column_int64(st.get(), 0) : 1;
    row_ = Row{};
    // Number 0 marks that no row is current; reloadCurrent does nothing for it.
    row_.recno = 0;
    row_.values.clear();
}

// Leaves out visibility, so a row can be reached by number even if it is deleted or filtered out.
// The key is read as well, so that a later skip can continue from there in the current order.
std::string Cursor::rowByNumber() const {
    return "SELECT " + impl_->columns + (impl_->tag ? ", " + impl_->keyTerm() : "") + " FROM " +
           quoteIdent(table_) + " WHERE \"_recno\" = ?";
}

Result<Row> Cursor::readStored(std::int64_t recno) {
    // A fetch that finds nothing leaves the pointer where it was.
    auto found = fetch(rowByNumber(), {Value::integer(recno)});
    if (!found) return found.status();
    if (!*found)
        return Status::fail(err::RecordOutOfRange, "Datensatz " + std::to_string(recno) + " existiert nicht");
    return row_;
}

// Reads into local variables, so unlike readStored it moves neither the pointer nor the key.
Result<Row> Cursor::peekStored(std::int64_t recno) {
    Row row;
    Value key;
    auto found = fetchInto(rowByNumber(), {Value::integer(recno)}, row, key);
    if (!found) return found.status();
    if (!*found)
        return Status::fail(err::RecordOutOfRange, "Datensatz " + std::to_string(recno) + " existiert nicht");
    return row;
}

Status Cursor::reloadCurrent() {
    // At the end and on a new row, which has a negative number, there is nothing stored to read
    // again.
    if (eof_ || row_.recno <= 0) return Status::ok();
    auto r = readStored(row_.recno);
    // A row that has vanished from the table is no error here; the cursor goes to the end instead.
    if (!r && r.status().number == err::RecordOutOfRange) {
        setEof();
        return Status::ok();
    }
    return r.status();
}

// --- navigation

Status Cursor::toEnd(bool first) {
    auto r = fetchFirst(first, nullptr);
    if (!r) return r.status();
    if (*r) {
        eof_ = bof_ = false;
    } else {
        // With no visible row both flags are set, which is how an empty view differs from an
        // ordinary end.
        setEof();
        bof_ = true;
    }
    return Status::ok();
}

Status Cursor::top() { return toEnd(true); }

Status Cursor::bottom() { return toEnd(false); }

Status Cursor::skip(std::int64_t n) {
    if (n == 0) return reloadCurrent();
    bool forward = n > 0;
    std::int64_t steps = forward ? n : -n;
    // Running past the end succeeds once and sets eof_; the next forward skip from there is the
    // error. The beginning works the same way, except that an empty view, with both flags set, may
    // still look for a last row.
    if (eof_ && forward) return Status::fail(err::EndOfFile, "Ende der Tabelle erreicht");
    if (bof_ && !forward && !eof_) return Status::fail(err::BeginningOfFile, "Anfang der Tabelle erreicht");
    if (eof_ || row_.recno < 0) {
        // From the end (or from a new row, which stands after the stored ones) one step back is the last row.
        if (!forward) {
            Status s = bottom();
            if (!s || eof_) return s;
            // Reaching the last row used up one step: skip(-3) from the end goes to the last row
            // and then does skip(-2).
            return steps > 1 ? skip(n + 1) : Status::ok();
        }
        setEof();
        return Status::ok();
    }
    auto r = fetchFrom(forward, steps - 1, nullptr);
    if (!r) return r.status();
    if (*r) {
        eof_ = bof_ = false;
        return Status::ok();
    }
    // Too large a step lands at the end, however many rows were left.
    if (forward) {
        setEof();
        bof_ = false;
        return Status::ok();
    }
    // A step back past the beginning lands on the first row: skip(-5) from the third row finds
    // nothing at offset 4. bof_ is set after top() because toEnd clears it when it finds a row.
    Status s = top();
    if (!s) return s;
    bof_ = true;
    return Status::ok();
}

Status Cursor::goTo(std::int64_t recno) {
    // Negative numbers belong to new rows that exist in the buffer alone, so they have no stored
    // key.
    if (recno < 0) {
        const Row* fresh = buffer_.isNew(recno) ? buffer_.current(recno) : nullptr;
        if (!fresh)
            return Status::fail(err::RecordOutOfRange,
                                "Datensatz " + std::to_string(recno) + " existiert nicht");
        row_ = *fresh;
        impl_->key = Value();
        eof_ = bof_ = false;
        return Status::ok();
    }
    auto r = readStored(recno);
    if (!r) return r.status();
    eof_ = bof_ = false;
    return Status::ok();
}

Result<std::int64_t> Cursor::rowsBefore(std::int64_t visible) {
    // A negative visible means the number of rows is not known and has to be counted. At the end
    // and on a new row, all visible rows lie before the pointer.
    if (eof_ || row_.recno < 0) return visible >= 0 ? Result<std::int64_t>(visible) : count();
    // Counted from the nearer end: the rows after the current one are counted up to half of all, and only
    // when there are more than that, the rows before it.
    auto counted = [&](bool before, std::int64_t limit) -> Result<std::int64_t> {
        std::vector<Value> binds;
        std::string where = visibility(binds);
        // In ascending order the rows before the current one have smaller keys, in descending
        // order greater ones; the comparison yields the right direction for both.
        addKeysetTerm(before == descending_, where, binds);
        std::string sql = "SELECT count(*) FROM (SELECT 1 FROM " + quoteIdent(table_) + " WHERE " + where;
        if (limit >= 0) {
            sql += " LIMIT ?";
            binds.push_back(Value::integer(limit));
        }
        Statement st(db_->handle(), sql + ")", binds);
        if (!st.ok()) return st.status();
        if (int rc = st.step(); rc != SQLITE_ROW) return sqliteFailure(db_->handle(), rc, "Zählen");
        return static_cast<std::int64_t>(sqlite3_column_int64(st.get(), 0));
    };
    auto all = visible >= 0 ? Result<std::int64_t>(visible) : count();
    if (!all) return all;
    // With 100 rows the limit is 51. If 30 rows follow, the answer is 100 - 1 - 30 = 69, the one
    // being the current row. If the count reaches 51, at most 48 rows lie before, and those are
    // counted instead.
    const std::int64_t half = *all / 2 + 1;
    auto after = counted(false, half);
    if (!after) return after;
    if (*after < half) return *all - 1 - *after;
    return counted(true, -1);
}

std::int64_t Cursor::recno() const { return eof_ ? impl_->eofRecno : row_.recno; }

Result<std::int64_t> Cursor::recCount() const {
    // Counts the stored rows without regard to filter, tag condition or deletion mark.
    Statement st(db_->handle(), "SELECT count(*) FROM " + quoteIdent(table_));
    if (!st.ok()) return st.status();
    if (int rc = st.step(); rc != SQLITE_ROW) return sqliteFailure(db_->handle(), rc, "Zählen");
    return static_cast<std::int64_t>(sqlite3_column_int64(st.get(), 0));
}

Status Cursor::setOrder(std::string_view tag, std::optional<bool> descending) {
    // Points into compiledTags, so the tag stays usable only while that list is left in place. An
    // unknown name fails before anything is changed.
    const CompiledTag* chosen = nullptr;
    if (!tag.empty()) {
        for (const auto& t : impl_->compiledTags)
            if (sameName(t.tag.name, tag)) chosen = &t;
        if (!chosen)
            return Status::fail(err::MissingIndexTag,
                                "Index " + std::string(tag) + " fehlt in Tabelle " + table_);
    }
    impl_->tag = chosen;
    impl_->dropPage();
    order_ = chosen ? chosen->tag.name : std::string();
    // An explicit direction takes precedence over the tag's own; without a tag the default is
    // ascending.
    descending_ = descending.value_or(chosen ? chosen->tag.descending : false);
    // The current row is read again to obtain its key under the new tag, from which the next skip
    // starts.
    return reloadCurrent();
}

Result<bool> Cursor::seek(const Value& key, const SeekOptions& options) {
    const CompiledTag* t = impl_->tag;
    if (!t) return Status::fail(err::MissingIndexTag, "Suche ohne Index in " + alias_);
    bool typeOk = false;
    switch (t->keyType) {
        case ExprType::Text:
            typeOk = key.isText();
            break;
        case ExprType::Number:
            typeOk = key.isNumeric();
            break;
        case ExprType::Date:
        case ExprType::DateTime:
            typeOk = key.type() == ValueType::Date || key.type() == ValueType::DateTime;
            break;
        case ExprType::Logical:
            typeOk = key.type() == ValueType::Logical;
            break;
        // Blob keys cannot be searched, so typeOk stays false.
        case ExprType::Blob:
            break;
    }
    if (!typeOk)
        return Status::fail(err::InvalidValue, "Datentyp des Suchwerts passt nicht zum Index " + t->tag.name);
    // Dates are brought to the tag's own key type first, so a date can be sought in a date and
    // time index and the other way round.
    Value bound = key;
    if (t->keyType == ExprType::Date) bound = Value(key.asDate());
    if (t->keyType == ExprType::DateTime) bound = Value(key.asDateTime());
    SeekMode mode = options.mode;
    if (mode == SeekMode::Default) mode = ws_->settings().exact ? SeekMode::Exact : SeekMode::Prefix;
    bool text = t->keyType == ExprType::Text;
    // Prefix search applies to text keys; the other types compare for equality in either mode.
    bool prefix = text && mode == SeekMode::Prefix;
    bool nearest = options.nearest.value_or(ws_->settings().nearMatch);
    std::string k = t->keyTerm;

    std::vector<Value> binds;
    const std::string base = selectVisible(binds, nullptr);
    auto fetchAgainst = [&](const std::string& rest, Value v) {
        // Copied for each query, because a descending search may run two with different
        // conditions.
        std::vector<Value> b = binds;
        b.push_back(std::move(v));
        return fetch(base + rest, b);
    };
    // Compares in the form keyFromColumn returns: dates as their text key, logical values as 0 or
    // 1.
    auto matches = [&](const Value& candidate) {
        if (text) {
            return prefix ? text::startsWithGeneral(candidate.asText(), key.asText())
                          : text::compareGeneral(candidate.asText(), key.asText()) == 0;
        }
        if (t->keyType == ExprType::Number) return candidate.asNumber() == key.asNumber();
        if (t->keyType == ExprType::Logical) return candidate.asNumber() == (key.asLogical() ? 1 : 0);
        std::string want = t->keyType == ExprType::Date ? key.asDate().key() : key.asDateTime().key();
        return candidate.asText() == want;
    };
    Result<bool> r = false;
    bool hit = false;
    if (!descending_) {
        // Going up, the first key not below the bound is the match if there is one, and otherwise
        // the nearest row. With keys 10, 20 and 30, seeking 25 fetches 30 and reports no hit.
        r = fetchAgainst(" AND " + k + " >= ?" + orderClause(k, true) + " LIMIT 1", bound);
        if (!r) return r.status();
        hit = *r && matches(impl_->key);
    } else if (!prefix) {
        // Equal keys are ordered by falling record number, so this is the first match in the
        // descending order.
        r = fetchAgainst(" AND " + k + " = ? ORDER BY \"_recno\" DESC LIMIT 1", bound);
        if (!r) return r.status();
        hit = *r;
        if (!hit) {
            // With no equal key, the next smaller one is the nearest row in this direction: 20
            // when 25 is sought among 30, 20 and 10.
            r = fetchAgainst(" AND " + k + " < ?" + orderClause(k, false) + " LIMIT 1", bound);
            if (!r) return r.status();
        }
    } else {
        // The bound lies above every key with this prefix, so the first key below it is the first
        // candidate going down: "Ma" finds "Mayer" before "Maier".
        r = fetchAgainst(" AND " + k + " < ?" + orderClause(k, false) + " LIMIT 1",
                         Value(key.asText() + kUpperText));
        if (!r) return r.status();
        hit = *r && matches(impl_->key);
    }
    // The nearest row was already fetched and stays current. The caller gets false, but eof_ is
    // not set.
    if (!hit && nearest && *r) {
        eof_ = bof_ = false;
        found_ = false;
        return false;
    }
    return endSearch(hit);
}

// Common end of the searches. A miss goes to the end even if a query has already moved row_ to a
// row that does not match.
bool Cursor::endSearch(bool hit) {
    if (hit) {
        eof_ = bof_ = false;
        found_ = true;
        return true;
    }
    setEof();
    bof_ = false;
    return false;
}

Result<bool> Cursor::locate(std::string_view condition, std::vector<Value> params) {
    auto c = compileHere(condition, std::move(params), ExprType::Logical);
    if (!c) return c.status();
    // Kept together with its parameters for continueLocate. A condition that does not compile
    // leaves the previous one in place.
    impl_->locate = std::move(c).value();
    auto r = fetchFirst(true, &*impl_->locate);
    if (!r) return r.status();
    return endSearch(*r);
}

Result<bool> Cursor::continueLocate() {
    if (!impl_->locate) return Status::fail(err::InvalidValue, "Keine vorige Suche");
    if (eof_) return false;
    // Starts behind the current row, so the last hit is not found again. No stored row comes after
    // a new one, which makes that case a miss.
    Result<bool> r = row_.recno < 0 ? Result<bool>(false) : fetchFrom(true, 0, &*impl_->locate);
    if (!r) return r.status();
    return endSearch(*r);
}

Status Cursor::setFilter(std::string_view condition, std::vector<Value> params) {
    // Dropped before anything else, since rows read ahead were chosen under the old filter. The
    // pointer itself does not move; the new filter takes effect with the next query.
    impl_->dropPage();
    if (text::trim(condition).empty()) {
        impl_->filter.reset();
        filterText_.clear();
        return Status::ok();
    }
    auto c = compileHere(condition, std::move(params), ExprType::Logical);
    // On failure the old filter and its text remain in force.
    if (!c) return c.status();
    impl_->filter = std::move(c).value();
    filterText_ = std::string(condition);
    return Status::ok();
}

}  // namespace kalvera::tables
