#include "platform/tables/cursor.h"

#include <strings.h>

#include <set>

#include "platform/tables/database.h"
#include "platform/tables/fieldvalue.h"
#include "platform/tables/locks.h"
#include "platform/tables/sqlcompile.h"
#include "platform/tables/sqlite.h"
#include "platform/tables/workspace.h"
#include "platform/text/collation.h"
#include "platform/text/utf8.h"

namespace kalvera::tables {

struct Cursor::Impl {
    long long slot = -1;  // -1: a temporary cursor without locks
    bool tableLocked = false;
    std::vector<CompiledTag> compiledTags;
    const CompiledTag* tag = nullptr;  // the current order; nullptr: record order
    std::optional<SqlExpr> filter;
    std::optional<SqlExpr> locate;
    Value key;  // key of the current row in the current order
    std::int64_t eofRecno = 1;
    std::string columns;  // the select list of a row
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements;
    std::set<std::int64_t> explicitLocks;
    std::set<std::int64_t> bufferLocks;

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
};

namespace {

constexpr const char* kUpperText = "\xF4\x8F\xBF\xBF";  // the highest code point: above every text

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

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

Status missingField(std::string_view name, std::string_view where) {
    return Status::fail(err::FieldNotFound, "Feld \"" + std::string(name) + "\" ist in " +
                                                std::string(where) + " nicht vorhanden");
}

// Adds a compiled condition to a WHERE clause.
void addTerm(std::string& sql, std::vector<Value>& binds, const SqlExpr& term) {
    sql += " AND (" + term.sql + ")";
    binds.insert(binds.end(), term.binds.begin(), term.binds.end());
}

}  // namespace

Cursor::Cursor(Workspace& ws, std::shared_ptr<Database> db, std::string table, std::string alias)
    : ws_(&ws),
      db_(std::move(db)),
      table_(std::move(table)),
      alias_(std::move(alias)),
      impl_(std::make_unique<Impl>()) {}

Cursor::~Cursor() {
    std::set<std::int64_t> held = impl_->explicitLocks;
    held.insert(impl_->bufferLocks.begin(), impl_->bufferLocks.end());
    if (impl_->slot >= 0) {
        LockSet& locks = ws_->locks(*db_);
        for (std::int64_t r : held) locks.unlockRecord(impl_->slot, r);
        if (impl_->tableLocked) locks.closeTable(impl_->slot, exclusive_);
    }
    impl_->statements.clear();
    if (temporary_) (void)exec(db_->handle(), "DROP TABLE IF EXISTS temp." + quoteIdent(table_));
}

Status Cursor::open(const TableDef& def, bool exclusive) {
    fields_ = def.fields;
    tags_ = def.tags;
    for (const auto& t : tags_) {
        auto c = compileTag(t, fields_);
        if (!c) return c.status();
        impl_->compiledTags.push_back(std::move(c).value());
    }
    auto slot = db_->lockSlot(table_);
    if (!slot) return slot.status();
    Status s = ws_->locks(*db_).openTable(*slot, exclusive, ws_->settings().lockRetry);
    if (!s) return s;
    impl_->slot = *slot;
    impl_->tableLocked = true;
    exclusive_ = exclusive;
    impl_->selectColumns(fields_);
    return Status::ok();
}

Status Cursor::fillFrom(Cursor& source, const SelectQuery& query) {
    temporary_ = true;
    std::vector<int> chosen;
    if (query.fields.empty()) {
        for (std::size_t i = 0; i < source.fields_.size(); ++i) chosen.push_back(static_cast<int>(i));
    } else {
        for (const auto& name : query.fields) {
            int i = source.fieldIndex(name);
            if (i < 0) return missingField(name, "der Tabelle");
            chosen.push_back(i);
        }
    }
    std::string cols;
    for (int i : chosen) {
        fields_.push_back(source.fields_[i]);
        cols += (cols.empty() ? "" : ", ") + quoteIdent(source.fields_[i].name);
    }
    std::vector<Value> binds;
    std::string where = ws_->settings().deletedHidden ? "\"_deleted\" = 0" : "1";
    if (!query.condition.empty()) {
        auto cond = source.compileHere(query.condition, query.params, ExprType::Logical, true);
        if (!cond) return cond.status();
        addTerm(where, binds, *cond);
    }
    std::string orderBy = " ORDER BY ";
    for (const auto& name : query.orderBy) {
        int i = source.fieldIndex(name);
        if (i < 0) return missingField(name, "der Tabelle");
        const FieldDef& f = source.fields_[i];
        orderBy += quoteIdent(f.name);
        if (f.type == FieldType::Character || f.type == FieldType::Memo) orderBy += " COLLATE GENERAL";
        orderBy += query.descending ? " DESC, " : ", ";
    }
    orderBy += query.descending && !query.orderBy.empty() ? "\"_recno\" DESC" : "\"_recno\"";
    sqlite3* db = db_->handle();
    Status s = exec(db, "CREATE TEMP TABLE " + quoteIdent(table_) + " " + tableColumns(fields_));
    if (!s) return s;
    s = exec(db,
             "INSERT INTO temp." + quoteIdent(table_) + " (" + cols + ") SELECT " + cols + " FROM " +
                 quoteIdent(source.table_) + " WHERE " + where + orderBy,
             binds, "Abfrage in Cursor");
    if (!s) return s;
    impl_->selectColumns(fields_);
    return Status::ok();
}

int Cursor::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (sameName(fields_[i].name, name)) return static_cast<int>(i);
    return -1;
}

bool Cursor::buffered() const { return ws_->settings().buffering == Buffering::Pessimistic; }

Result<SqlExpr> Cursor::compileHere(std::string_view text, std::vector<Value> params,
                                    std::optional<ExprType> want, bool sqlLike) const {
    CompileOptions o;
    o.exact = sqlLike ? ws_->settings().ansi : ws_->settings().exact;
    o.formats = ws_->settings().formats;
    return compileText(text, fields_, std::move(params), o, want);
}

// --- reading rows

const Cursor::Row& Cursor::currentRow() const {
    if (!buffer_.empty()) {
        auto it = buffer_.find(row_.recno);
        if (it != buffer_.end()) return it->second.current;
    }
    return row_;
}

std::string Cursor::visibility(std::vector<Value>& binds) const {
    std::string w;
    auto add = [&](const std::string& term) { w += (w.empty() ? "" : " AND ") + term; };
    if (impl_->tag && !impl_->tag->forSql.empty()) add(impl_->tag->forSql);
    if (ws_->settings().deletedHidden) add("\"_deleted\" = 0");
    if (impl_->filter) {
        add("(" + impl_->filter->sql + ")");
        binds.insert(binds.end(), impl_->filter->binds.begin(), impl_->filter->binds.end());
    }
    return w.empty() ? "1" : w;
}

Result<bool> Cursor::fetch(const std::string& sql, const std::vector<Value>& binds) {
    Status status;
    Statement* st = impl_->statement(db_->handle(), sql, status);
    if (!st) return status;
    st->bindAll(binds);
    int rc = st->step();
    if (rc == SQLITE_ROW) {
        sqlite3_stmt* s = st->get();
        row_.recno = sqlite3_column_int64(s, 0);
        row_.deleted = sqlite3_column_int(s, 1) != 0;
        row_.values.resize(fields_.size());
        for (std::size_t i = 0; i < fields_.size(); ++i)
            row_.values[i] = readColumn(s, static_cast<int>(i) + 2, fields_[i]);
        impl_->key = impl_->tag ? keyFromColumn(s, static_cast<int>(fields_.size()) + 2) : Value();
        st->reset();
        return true;
    }
    st->reset();
    if (rc != SQLITE_DONE) return sqliteFailure(db_->handle(), rc, "Lesen");
    return false;
}

namespace {
std::string orderClause(const std::string& key, bool up) {
    if (key == "\"_recno\"") return up ? " ORDER BY \"_recno\"" : " ORDER BY \"_recno\" DESC";
    return up ? " ORDER BY " + key + ", \"_recno\"" : " ORDER BY " + key + " DESC, \"_recno\" DESC";
}
}  // namespace

std::string Cursor::selectVisible(std::vector<Value>& binds, const SqlExpr* extra) const {
    std::string sql = "SELECT " + impl_->columns + (impl_->tag ? ", " + impl_->keyTerm() : "") + " FROM " +
                      quoteIdent(table_) + " WHERE " + visibility(binds);
    if (extra) addTerm(sql, binds, *extra);
    return sql;
}

Status Cursor::addCondition(std::string& sql, std::vector<Value>& binds, std::string_view condition,
                            std::vector<Value> params) const {
    if (text::trim(condition).empty()) return Status::ok();
    auto c = compileHere(condition, std::move(params), ExprType::Logical);
    if (!c) return c.status();
    addTerm(sql, binds, *c);
    return Status::ok();
}

Result<bool> Cursor::fetchFirst(bool forward, const SqlExpr* extra) {
    std::vector<Value> binds;
    std::string sql = selectVisible(binds, extra);
    sql += orderClause(impl_->keyTerm(), forward != descending_) + " LIMIT 1";
    return fetch(sql, binds);
}

Result<bool> Cursor::fetchFrom(bool forward, std::int64_t offset, const SqlExpr* extra) {
    std::vector<Value> binds;
    std::string key = impl_->keyTerm();
    bool up = forward != descending_;
    std::string sql = selectVisible(binds, extra);
    if (impl_->tag) {
        // The single-column range lets SQLite seek in the index; the row value orders equal keys.
        sql += up ? " AND " + key + " >= ? AND (" + key + ", \"_recno\") > (?, ?)"
                  : " AND " + key + " <= ? AND (" + key + ", \"_recno\") < (?, ?)";
        binds.push_back(impl_->key);
        binds.push_back(impl_->key);
    } else {
        sql += up ? " AND \"_recno\" > ?" : " AND \"_recno\" < ?";
    }
    binds.push_back(Value::integer(row_.recno));
    sql += orderClause(key, up) + " LIMIT 1 OFFSET ?";
    binds.push_back(Value::integer(offset));
    return fetch(sql, binds);
}

void Cursor::setEof() {
    eof_ = true;
    found_ = false;
    Statement st(db_->handle(), "SELECT coalesce(max(\"_recno\"), 0) + 1 FROM " + quoteIdent(table_));
    impl_->eofRecno = st.ok() && st.step() == SQLITE_ROW ? sqlite3_column_int64(st.get(), 0) : 1;
    row_ = Row{};
    row_.recno = 0;
    row_.values.clear();
}

Result<Cursor::Row> Cursor::readStored(std::int64_t recno) {
    Row saved = row_;
    Value savedKey = impl_->key;
    auto found = fetch("SELECT " + impl_->columns + (impl_->tag ? ", " + impl_->keyTerm() : "") + " FROM " +
                           quoteIdent(table_) + " WHERE \"_recno\" = ?",
                       {Value::integer(recno)});
    if (!found) return found.status();
    if (!*found) {
        row_ = std::move(saved);
        impl_->key = std::move(savedKey);
        return Status::fail(err::RecordOutOfRange, "Datensatz " + std::to_string(recno) + " existiert nicht");
    }
    Row out = row_;
    return out;
}

Result<Cursor::Row> Cursor::peekStored(std::int64_t recno) {
    Row keep = row_;
    Value keepKey = impl_->key;
    auto r = readStored(recno);
    row_ = std::move(keep);
    impl_->key = std::move(keepKey);
    return r;
}

Status Cursor::reloadCurrent() {
    if (eof_ || row_.recno <= 0) return Status::ok();
    auto r = readStored(row_.recno);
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
    if (eof_ && forward) return Status::fail(err::EndOfFile, "Ende der Tabelle erreicht");
    if (bof_ && !forward && !eof_) return Status::fail(err::BeginningOfFile, "Anfang der Tabelle erreicht");
    if (eof_ || row_.recno < 0) {
        // From the end (or from a new row, which stands after the stored ones) one step back is the last row.
        if (!forward) {
            Status s = bottom();
            if (!s || eof_) return s;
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
    if (forward) {
        setEof();
        bof_ = false;
        return Status::ok();
    }
    Status s = top();
    if (!s) return s;
    bof_ = true;
    return Status::ok();
}

Status Cursor::goTo(std::int64_t recno) {
    if (recno < 0) {
        auto it = buffer_.find(recno);
        if (it == buffer_.end() || !it->second.isNew)
            return Status::fail(err::RecordOutOfRange,
                                "Datensatz " + std::to_string(recno) + " existiert nicht");
        row_ = it->second.current;
        impl_->key = Value();
        eof_ = bof_ = false;
        return Status::ok();
    }
    auto r = readStored(recno);
    if (!r) return r.status();
    eof_ = bof_ = false;
    return Status::ok();
}

std::int64_t Cursor::recno() const { return eof_ ? impl_->eofRecno : row_.recno; }

Result<std::int64_t> Cursor::recCount() const {
    Statement st(db_->handle(), "SELECT count(*) FROM " + quoteIdent(table_));
    if (!st.ok()) return st.status();
    if (int rc = st.step(); rc != SQLITE_ROW) return sqliteFailure(db_->handle(), rc, "Zählen");
    return static_cast<std::int64_t>(sqlite3_column_int64(st.get(), 0));
}

Status Cursor::setOrder(std::string_view tag, std::optional<bool> descending) {
    const CompiledTag* chosen = nullptr;
    if (!tag.empty()) {
        for (const auto& t : impl_->compiledTags)
            if (sameName(t.tag.name, tag)) chosen = &t;
        if (!chosen)
            return Status::fail(err::MissingIndexTag,
                                "Index " + std::string(tag) + " fehlt in Tabelle " + table_);
    }
    impl_->tag = chosen;
    order_ = chosen ? chosen->tag.name : std::string();
    descending_ = descending.value_or(chosen ? chosen->tag.descending : false);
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
        case ExprType::Blob:
            break;
    }
    if (!typeOk)
        return Status::fail(err::InvalidValue, "Datentyp des Suchwerts passt nicht zum Index " + t->tag.name);
    Value bound = key;
    if (t->keyType == ExprType::Date) bound = Value(key.asDate());
    if (t->keyType == ExprType::DateTime) bound = Value(key.asDateTime());
    SeekMode mode = options.mode;
    if (mode == SeekMode::Default) mode = ws_->settings().exact ? SeekMode::Exact : SeekMode::Prefix;
    bool text = t->keyType == ExprType::Text;
    bool prefix = text && mode == SeekMode::Prefix;
    bool nearest = options.nearest.value_or(ws_->settings().nearMatch);
    std::string k = t->keyTerm;

    std::vector<Value> binds;
    const std::string base = selectVisible(binds, nullptr);
    auto fetchAgainst = [&](const std::string& rest, Value v) {
        std::vector<Value> b = binds;
        b.push_back(std::move(v));
        return fetch(base + rest, b);
    };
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
        r = fetchAgainst(" AND " + k + " >= ?" + orderClause(k, true) + " LIMIT 1", bound);
        if (!r) return r.status();
        hit = *r && matches(impl_->key);
    } else if (!prefix) {
        r = fetchAgainst(" AND " + k + " = ? ORDER BY \"_recno\" DESC LIMIT 1", bound);
        if (!r) return r.status();
        hit = *r;
        if (!hit) {
            r = fetchAgainst(" AND " + k + " < ?" + orderClause(k, false) + " LIMIT 1", bound);
            if (!r) return r.status();
        }
    } else {
        r = fetchAgainst(" AND " + k + " < ?" + orderClause(k, false) + " LIMIT 1",
                         Value(key.asText() + kUpperText));
        if (!r) return r.status();
        hit = *r && matches(impl_->key);
    }
    if (!hit && nearest && *r) {
        eof_ = bof_ = false;
        found_ = false;
        return false;
    }
    return endSearch(hit);
}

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
    impl_->locate = std::move(c).value();
    auto r = fetchFirst(true, &*impl_->locate);
    if (!r) return r.status();
    return endSearch(*r);
}

Result<bool> Cursor::continueLocate() {
    if (!impl_->locate) return Status::fail(err::InvalidValue, "Keine vorige Suche");
    if (eof_) return false;
    Result<bool> r = row_.recno < 0 ? Result<bool>(false) : fetchFrom(true, 0, &*impl_->locate);
    if (!r) return r.status();
    return endSearch(*r);
}

Status Cursor::setFilter(std::string_view condition, std::vector<Value> params) {
    if (text::trim(condition).empty()) {
        impl_->filter.reset();
        filterText_.clear();
        return Status::ok();
    }
    auto c = compileHere(condition, std::move(params), ExprType::Logical);
    if (!c) return c.status();
    impl_->filter = std::move(c).value();
    filterText_ = std::string(condition);
    return Status::ok();
}

// --- the current row

Result<Value> Cursor::value(std::string_view field) const {
    int i = fieldIndex(field);
    if (i < 0) return missingField(field, alias_);
    if (eof_) return noCurrentRow();
    return currentRow().values[i];
}

bool Cursor::deleted() const { return !eof_ && currentRow().deleted; }

std::optional<std::string> Cursor::fieldState() const {
    if (eof_) return std::nullopt;
    auto it = buffer_.find(row_.recno);
    if (it == buffer_.end()) return std::string(fields_.size() + 1, '1');
    const Buffered& b = it->second;
    char same = b.isNew ? '3' : '1', changed = b.isNew ? '4' : '2';
    std::string out;
    out += b.current.deleted != b.original.deleted ? changed : same;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        out += b.current.values[i] == b.original.values[i] ? same : changed;
    return out;
}

// --- locks

Status Cursor::holdLock(std::int64_t recno, bool explicitLock) {
    if (impl_->slot < 0 || recno <= 0) return Status::ok();
    auto& mine = explicitLock ? impl_->explicitLocks : impl_->bufferLocks;
    if (mine.count(recno)) return Status::ok();
    if (!impl_->holdsLock(recno)) {
        Status s = ws_->locks(*db_).lockRecord(impl_->slot, recno, ws_->settings().lockRetry);
        if (!s) return s;
    }
    mine.insert(recno);
    return Status::ok();
}

void Cursor::dropLock(std::int64_t recno, bool explicitLock) {
    auto& mine = explicitLock ? impl_->explicitLocks : impl_->bufferLocks;
    if (!mine.erase(recno)) return;
    if (!impl_->holdsLock(recno) && impl_->slot >= 0) ws_->locks(*db_).unlockRecord(impl_->slot, recno);
}

Status Cursor::noCurrentRow() const {
    return Status::fail(err::EndOfFile, "Kein aktueller Datensatz in " + alias_);
}

Status Cursor::lock() {
    if (eof_) return noCurrentRow();
    return lock(row_.recno);
}

Status Cursor::lock(std::int64_t recno) {
    if (recno < 0)
        return buffer_.count(recno) ? Status::ok() : Status::fail(err::RecordOutOfRange, "Datensatz fehlt");
    if (!ws_->settings().multiLocks) {
        std::set<std::int64_t> others = impl_->explicitLocks;
        for (std::int64_t r : others)
            if (r != recno) dropLock(r, true);
    }
    return holdLock(recno, true);
}

bool Cursor::isLocked(std::int64_t recno) const {
    if (impl_->slot < 0) return false;
    return ws_->locks(*db_).holdsRecord(impl_->slot, recno);
}

void Cursor::unlock() {
    std::set<std::int64_t> mine = impl_->explicitLocks;
    for (std::int64_t r : mine) dropLock(r, true);
}

// --- changes

Result<std::vector<std::pair<int, Value>>> Cursor::fitAll(
    const std::vector<std::pair<std::string, Value>>& values) const {
    std::vector<std::pair<int, Value>> out;
    for (const auto& [name, v] : values) {
        int i = fieldIndex(name);
        if (i < 0) return missingField(name, alias_);
        auto fitted = fitValue(fields_[i], v);
        if (!fitted) return fitted.status();
        out.emplace_back(i, std::move(fitted).value());
    }
    return out;
}

Status Cursor::touch(std::int64_t recno) {
    if (buffer_.count(recno)) return Status::ok();
    Status s = holdLock(recno, false);
    if (!s) return s;
    // The image is read after the lock is held, so that it is the row that the commit will compare with.
    auto stored = peekStored(recno);
    if (!stored) {
        dropLock(recno, false);
        return stored.status();
    }
    if (row_.recno == recno) row_ = *stored;
    buffer_[recno] = Buffered{false, *stored, *stored};
    return Status::ok();
}

Status Cursor::writeRow(const Row& row, bool insert, std::int64_t* newRecno) {
    sqlite3* db = db_->handle();
    std::string sql;
    std::vector<Value> binds;
    if (insert) {
        std::string cols = "\"_deleted\"", marks = "?";
        binds.push_back(Value(row.deleted));
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            cols += ", " + quoteIdent(fields_[i].name);
            marks += ", ?";
            binds.push_back(row.values[i]);
        }
        sql = "INSERT INTO " + quoteIdent(table_) + " (" + cols + ") VALUES (" + marks + ")";
    } else {
        sql = "UPDATE " + quoteIdent(table_) + " SET \"_deleted\" = ?";
        binds.push_back(Value(row.deleted));
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            sql += ", " + quoteIdent(fields_[i].name) + " = ?";
            binds.push_back(row.values[i]);
        }
        sql += " WHERE \"_recno\" = ?";
        binds.push_back(Value::integer(row.recno));
    }
    Status status;
    Statement* st = impl_->statement(db, sql, status);
    if (!st) return status;
    st->bindAll(binds);
    int rc = st->step();
    st->reset();
    if (rc != SQLITE_DONE) return sqliteFailure(db, rc, insert ? "Anfügen" : "Schreiben");
    if (newRecno) *newRecno = sqlite3_last_insert_rowid(db);
    return Status::ok();
}

Status Cursor::appendBlank() {
    Row fresh;
    fresh.values.reserve(fields_.size());
    for (const auto& f : fields_) fresh.values.push_back(blankValue(f));
    Row current = fresh;
    if (ws_->settings().carry && !eof_) current.values = currentRow().values;
    if (buffered()) {
        std::int64_t r = nextNew_--;
        fresh.recno = current.recno = r;
        buffer_[r] = Buffered{true, fresh, current};
        row_ = current;
        impl_->key = Value();
        eof_ = bof_ = false;
        return Status::ok();
    }
    std::int64_t recno = 0;
    Status s = writeRow(current, true, &recno);
    if (!s) return s;
    return goTo(recno);
}

Status Cursor::replace(std::string_view field, const Value& v) { return replace({{std::string(field), v}}); }

Status Cursor::replace(const std::vector<std::pair<std::string, Value>>& values) {
    auto fitted = fitAll(values);
    if (!fitted) return fitted.status();
    if (eof_) return noCurrentRow();
    std::int64_t recno = row_.recno;
    if (buffered()) {
        Status s = touch(recno);
        if (!s) return s;
        Row& cur = buffer_[recno].current;
        for (auto& [i, v] : *fitted) cur.values[i] = v;
        return Status::ok();
    }
    bool had = impl_->explicitLocks.count(recno) > 0;
    Status s = holdLock(recno, true);
    if (!s) return s;
    auto stored = readStored(recno);
    if (stored) {
        Row r = *stored;
        for (auto& [i, v] : *fitted) r.values[i] = v;
        s = writeRow(r, false, nullptr);
        if (s) s = reloadCurrent();
    } else {
        s = stored.status();
    }
    if (!had) dropLock(recno, true);
    return s;
}

Result<std::int64_t> Cursor::bulkChange(const std::vector<std::int64_t>& recnos,
                                        const std::function<void(Row&)>& change) {
    // All rows are locked first, so that a refused lock changes nothing.
    std::vector<std::int64_t> taken;
    auto release = [&] {
        for (std::int64_t r : taken) dropLock(r, buffered() ? false : true);
    };
    for (std::int64_t r : recnos) {
        bool had = impl_->holdsLock(r);
        Status s = holdLock(r, !buffered());
        if (!s) {
            release();
            return s;
        }
        if (!had) taken.push_back(r);
    }
    if (buffered()) {
        for (std::int64_t r : recnos) {
            Status s = touch(r);
            if (!s) return s;
            change(buffer_[r].current);
        }
        return static_cast<std::int64_t>(recnos.size());
    }
    Transaction tx(db_->handle());
    Status s = tx.begin();
    for (std::size_t i = 0; s && i < recnos.size(); ++i) {
        auto stored = readStored(recnos[i]);
        if (!stored) {
            s = stored.status();
            break;
        }
        Row row = *stored;
        change(row);
        s = writeRow(row, false, nullptr);
    }
    if (s) s = tx.commit();
    release();
    if (!s) return s;
    if (Status r = reloadCurrent(); !r) return r;
    return static_cast<std::int64_t>(recnos.size());
}

Result<std::vector<std::int64_t>> Cursor::matching(std::string_view condition, std::vector<Value> params) {
    std::vector<Value> binds;
    std::string sql = "SELECT \"_recno\" FROM " + quoteIdent(table_) + " WHERE " + visibility(binds);
    if (Status s = addCondition(sql, binds, condition, std::move(params)); !s) return s;
    Statement st(db_->handle(), sql + " ORDER BY \"_recno\"", binds);
    if (!st.ok()) return st.status();
    std::vector<std::int64_t> out;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) out.push_back(sqlite3_column_int64(st.get(), 0));
    if (rc != SQLITE_DONE) return sqliteFailure(db_->handle(), rc, "Lesen");
    return out;
}

Result<std::int64_t> Cursor::replaceWhere(const std::vector<std::pair<std::string, Value>>& values,
                                          std::string_view condition, std::vector<Value> params) {
    auto fitted = fitAll(values);
    if (!fitted) return fitted.status();
    auto rows = matching(condition, std::move(params));
    if (!rows) return rows.status();
    auto f = *fitted;
    return bulkChange(*rows, [&](Row& r) {
        for (auto& [i, v] : f) r.values[i] = v;
    });
}

Status Cursor::markDeleted(bool deleted) {
    if (eof_) return noCurrentRow();
    if (row_.recno < 0) {
        buffer_[row_.recno].current.deleted = deleted;
        return Status::ok();
    }
    auto r = bulkChange({row_.recno}, [deleted](Row& row) { row.deleted = deleted; });
    return r.status();
}

Status Cursor::deleteRecord() { return markDeleted(true); }

Status Cursor::recall() { return markDeleted(false); }

Result<std::int64_t> Cursor::deleteWhere(std::string_view condition, std::vector<Value> params) {
    auto rows = matching(condition, std::move(params));
    if (!rows) return rows.status();
    return bulkChange(*rows, [](Row& r) { r.deleted = true; });
}

Status Cursor::needExclusive(const std::function<Status()>& change) {
    if (!buffer_.empty())
        return Status::fail(err::UncommittedChanges,
                            "Der Tabellenpuffer von " + alias_ + " enthält ungespeicherte Änderungen");
    if (impl_->slot < 0) return change();
    LockSet& locks = ws_->locks(*db_);
    bool changed = false;
    Status s = locks.beginExclusive(impl_->slot, ws_->settings().lockRetry, changed);
    if (!s) return s;
    s = change();
    locks.endExclusive(impl_->slot, changed);
    return s;
}

Status Cursor::pack() {
    return needExclusive([&]() -> Status {
        Status s = exec(db_->handle(), "DELETE FROM " + quoteIdent(table_) + " WHERE \"_deleted\" <> 0");
        if (!s) return s;
        return top();
    });
}

Status Cursor::zap() {
    return needExclusive([&]() -> Status {
        Status s = exec(db_->handle(), "DELETE FROM " + quoteIdent(table_));
        if (!s) return s;
        setEof();
        bof_ = true;
        return Status::ok();
    });
}

Status Cursor::addField(const FieldDef& field) {
    if (temporary_) return Status::fail(err::InvalidValue, "Ein Cursor kann nicht erweitert werden");
    return needExclusive([&]() -> Status {
        Status s = db_->addFieldUnlocked(table_, field);
        if (!s) return s;
        fields_.push_back(field);
        impl_->selectColumns(fields_);
        impl_->statements.clear();
        if (!eof_) row_.values.push_back(blankValue(field));
        return Status::ok();
    });
}

Result<std::int64_t> Cursor::appendFrom(Cursor& source, std::string_view condition,
                                        std::vector<Value> params) {
    // Pairs of (source field, target field) by name.
    std::vector<std::pair<int, int>> map;
    for (std::size_t i = 0; i < source.fields_.size(); ++i) {
        int t = fieldIndex(source.fields_[i].name);
        if (t >= 0) map.emplace_back(static_cast<int>(i), t);
    }
    auto recnos = source.matching(condition, std::move(params));
    if (!recnos) return recnos.status();
    // The rows are read before anything is written, so that appending a table to itself stays finite.
    std::vector<Row> rows;
    rows.reserve(recnos->size());
    for (std::int64_t r : *recnos) {
        auto stored = source.peekStored(r);
        if (!stored) return stored.status();
        Row target;
        for (const auto& f : fields_) target.values.push_back(blankValue(f));
        for (auto [s, t] : map) {
            auto fitted = fitValue(fields_[t], stored->values[s]);
            if (!fitted) return fitted.status();
            target.values[t] = std::move(fitted).value();
        }
        rows.push_back(std::move(target));
    }
    Transaction tx(db_->handle());
    Status s = tx.begin();
    for (std::size_t i = 0; s && i < rows.size(); ++i) s = writeRow(rows[i], true, nullptr);
    if (s) s = tx.commit();
    if (!s) return s;
    return static_cast<std::int64_t>(rows.size());
}

// --- aggregates

Result<std::int64_t> Cursor::count(std::string_view condition, std::vector<Value> params) {
    auto rows = matching(condition, std::move(params));
    if (!rows) return rows.status();
    return static_cast<std::int64_t>(rows->size());
}

Status Cursor::aggregate(const std::string& call, std::vector<Value> binds, std::string_view condition,
                         std::vector<Value> params, std::string_view what, Statement& st) {
    std::string sql = "SELECT " + call + " FROM " + quoteIdent(table_) + " WHERE " + visibility(binds);
    if (Status s = addCondition(sql, binds, condition, std::move(params)); !s) return s;
    st = Statement(db_->handle(), sql, binds);
    if (!st.ok()) return st.status();
    if (int rc = st.step(); rc != SQLITE_ROW) return sqliteFailure(db_->handle(), rc, what);
    return Status::ok();
}

Result<double> Cursor::sum(std::string_view expression, std::string_view condition,
                           std::vector<Value> params) {
    auto e = compileHere(expression, params, ExprType::Number);
    if (!e) return e.status();
    Statement st;
    Status s = aggregate("total(" + e->sql + ")", e->binds, condition, std::move(params), "Summe", st);
    if (!s) return s;
    return sqlite3_column_double(st.get(), 0);
}

Result<Value> Cursor::max(std::string_view expression, std::string_view condition,
                          std::vector<Value> params) {
    auto e = compileHere(expression, params, std::nullopt);
    if (!e) return e.status();
    if (e->type == ExprType::Blob || e->type == ExprType::Logical)
        return Status::fail(err::InvalidValue, "Maximum von " + std::string(expression) + " nicht möglich");
    Statement st;
    if (Status s = aggregate("max(" + e->sql + ")", e->binds, condition, std::move(params), "Maximum", st);
        !s)
        return s;
    sqlite3_stmt* s = st.get();
    if (sqlite3_column_type(s, 0) == SQLITE_NULL) return Value();
    switch (e->type) {
        case ExprType::Number:
            return Value(sqlite3_column_double(s, 0));
        case ExprType::Date:
            return Value(Date::fromKey(keyFromColumn(s, 0).asText()));
        case ExprType::DateTime:
            return Value(DateTime::fromKey(keyFromColumn(s, 0).asText()));
        default:
            return keyFromColumn(s, 0);
    }
}

// --- buffering

Status Cursor::writeBuffer(std::map<std::int64_t, std::int64_t>& inserted) {
    Status s = Status::ok();
    // New rows are appended in the order they were added: -1, -2, ...
    for (auto it = buffer_.rbegin(); s && it != buffer_.rend(); ++it) {
        if (!it->second.isNew) continue;
        std::int64_t r = 0;
        s = writeRow(it->second.current, true, &r);
        inserted[it->first] = r;
    }
    for (auto& [recno, b] : buffer_) {
        if (!s) break;
        if (b.isNew) continue;
        auto stored = peekStored(recno);
        if (!stored) {
            s = stored.status().number == err::RecordOutOfRange
                    ? Status::fail(err::UpdateConflict,
                                   "Datensatz " + std::to_string(recno) +
                                       " wurde inzwischen von einem anderen Benutzer gelöscht")
                    : stored.status();
            break;
        }
        if (stored->deleted != b.original.deleted || stored->values != b.original.values) {
            s = Status::fail(err::UpdateConflict,
                             "Datensatz " + std::to_string(recno) +
                                 " wurde inzwischen von einem anderen Benutzer geändert");
            break;
        }
        if (b.current.deleted == b.original.deleted && b.current.values == b.original.values) continue;
        if (s = writeRow(b.current, false, nullptr); !s) break;
    }
    return s;
}

Status Cursor::finishCommit(const std::map<std::int64_t, std::int64_t>& inserted) {
    dropBuffer();
    if (!eof_ && row_.recno < 0) {
        auto it = inserted.find(row_.recno);
        if (it != inserted.end()) return goTo(it->second);
    }
    return reloadCurrent();
}

Status Cursor::commit() { return commitTogether({this}); }

Status Cursor::commitTogether(const std::vector<Cursor*>& cursors) {
    std::vector<Cursor*> pending;
    for (Cursor* c : cursors)
        if (c && !c->buffer_.empty()) pending.push_back(c);
    if (pending.empty()) return Status::ok();
    sqlite3* db = pending.front()->db_->handle();
    for (Cursor* c : pending)
        if (c->db_->handle() != db)
            return Status::fail(err::InvalidValue,
                                "Gemeinsames Speichern nur innerhalb einer Datenbank möglich");
    Transaction tx(db);
    Status s = tx.begin();
    if (!s) return s;
    std::vector<std::map<std::int64_t, std::int64_t>> inserted(pending.size());
    for (std::size_t i = 0; s && i < pending.size(); ++i) s = pending[i]->writeBuffer(inserted[i]);
    if (s) s = tx.commit();
    if (!s) return s;  // the transaction rolls back; every buffer keeps its changes
    Status first = Status::ok();
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (Status f = pending[i]->finishCommit(inserted[i]); !f && first) first = f;
    return first;
}

void Cursor::dropBuffer() {
    std::set<std::int64_t> locks = impl_->bufferLocks;
    for (std::int64_t r : locks) dropLock(r, false);
    buffer_.clear();
}

void Cursor::revert() {
    dropBuffer();
    if (!eof_ && row_.recno < 0) {
        setEof();
        bof_ = false;
        return;
    }
    (void)reloadCurrent();
}

}  // namespace kalvera::tables
