// A cursor's rows, locks and changes; its reading and moving are in navigation.cpp, its buffer in
// rowbuffer.cpp.

#include "platform/tables/cursor.h"

#include "platform/tables/cursorimpl.h"
#include "platform/tables/database.h"
#include "platform/tables/fieldvalue.h"
#include "platform/tables/locks.h"
#include "platform/tables/workspace.h"
#include "platform/text/utf8.h"

namespace kalvera::tables {

using namespace cursor_detail;

// Sends changes either straight to SQLite or through the row buffer, as the workspace's buffering
// setting says at the moment of the call. A buffered change passes touch(), which locks the row
// and keeps its image, and is stored when commitAll() writes the pending buffers in one
// transaction. An unbuffered one is locked, read again, written and unlocked within one call.
// Explicit and buffer locks are tracked apart in impl_ but share one record lock per row. The
// fields must come from open(), fillFrom() or createEmpty() before other use; only open() sets a
// lock slot, so temporary cursors skip locking.
Cursor::Cursor(Workspace& ws, std::shared_ptr<Database> db, std::string table, std::string alias)
    : ws_(&ws),
      db_(std::move(db)),
      table_(std::move(table)),
      alias_(std::move(alias)),
      impl_(std::make_unique<Impl>()) {}

Cursor::~Cursor() {
    // A row can be in both lock sets, locked by the caller and changed in the buffer. Merging them
    // first means each record is unlocked once.
    std::set<std::int64_t> held = impl_->explicitLocks;
    held.insert(impl_->bufferLocks.begin(), impl_->bufferLocks.end());
    if (impl_->slot >= 0) {
        LockSet& locks = ws_->locks(*db_);
        for (std::int64_t r : held) locks.unlockRecord(impl_->slot, r);
        if (impl_->tableLocked) locks.closeTable(impl_->slot, exclusive_);
    }
    // The cached statements go before the DROP, because SQLite refuses to drop a table while a
    // statement is still reading it. A destructor has no way to report a failure, so the result of
    // the DROP is discarded.
    impl_->statements.clear();
    if (temporary_) (void)exec(db_->handle(), "DROP TABLE IF EXISTS temp." + quoteIdent(table_));
}

// Tags are compiled before any lock is asked for, so a tag that does not compile fails with
// nothing to give back. The slot and tableLocked are set only after openTable() has succeeded; the
// destructor relies on them to release exactly what is held.
Status Cursor::open(const TableDef& def, bool exclusive) {
    fields_ = def.fields;
    tags_ = def.tags;
    for (const auto& t : tags_) {
        auto c = compileTag(t, fields_);
        if (!c) return c.status();
        impl_->compiledTags.push_back(std::move(c).value());
    }
    for (const auto& t : def.searchTags) {
        auto c = compileSearchTag(table_, t, fields_);
        if (!c) return c.status();
        impl_->searchTags.push_back(std::move(c).value());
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

// Copies rows of the source's stored table, so changes still in the source's buffer are not
// included. The condition is compiled by the source, against its fields and search tags, while the
// chosen fields become this cursor's own. Without a field list all fields are taken, in their
// order.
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
    // The "1" is an always true first term, so that the WHERE clause is valid without a condition
    // and a further term can simply be added.
    std::string where = ws_->settings().deletedHidden ? "\"_deleted\" = 0" : "1";
    if (!query.condition.empty()) {
        auto cond = source.compileHere(query.condition, query.params, ExprType::Logical, true);
        if (!cond) return cond.status();
        addTerm(where, binds, *cond);
    }
    // The sort order becomes the order of insertion, and so the record order of the new table. The
    // record number comes last to settle ties: ordering by a text field Name, descending, gives
    // ORDER BY "Name" COLLATE GENERAL DESC, "_recno" DESC. Without sort fields the rows are copied
    // by ascending record number, even when descending is set.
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
    Status s = createTemporary();
    if (!s) return s;
    // The column list names neither _recno nor _deleted, so the copies take record numbers and
    // marks of their own from the new table instead of those of the source.
    return exec(db_->handle(),
                "INSERT INTO temp." + quoteIdent(table_) + " (" + cols + ") SELECT " + cols + " FROM " +
                    quoteIdent(source.table_) + " WHERE " + where + orderBy,
                binds, "Abfrage in Cursor");
}

Status Cursor::createEmpty(const std::vector<FieldDef>& fields) {
    if (fields.empty()) return Status::fail(err::InvalidValue, "Cursor " + alias_ + " ohne Felder");
    if (Status s = validateFields(fields); !s) return s;
    fields_ = fields;
    return createTemporary();
}

// Expects fields_ to be filled, since both the table's columns and the column list of later reads
// are built from it.
Status Cursor::createTemporary() {
    temporary_ = true;
    Status s = exec(db_->handle(), "CREATE TEMP TABLE " + quoteIdent(table_) + " " + tableColumns(fields_));
    if (!s) return s;
    impl_->selectColumns(fields_);
    return Status::ok();
}

int Cursor::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (sameName(fields_[i].name, name)) return static_cast<int>(i);
    return -1;
}

// Asked anew on each call, so a change of the workspace setting takes effect with the next
// operation of a cursor that is already open.
bool Cursor::buffered() const { return ws_->settings().buffering == Buffering::Pessimistic; }

Result<SqlExpr> Cursor::compileHere(std::string_view text, std::vector<Value> params,
                                    std::optional<ExprType> want, bool sqlLike) const {
    CompileOptions o;
    // Queries in the SQL manner follow the workspace's ansi setting for text comparison, other
    // conditions and expressions its exact setting. The two can differ, so the same text may match
    // different rows in fillFrom() and in matching().
    o.exact = sqlLike ? ws_->settings().ansi : ws_->settings().exact;
    o.formats = ws_->settings().formats;
    o.searchTags = &impl_->searchTags;
    return compileText(text, fields_, std::move(params), o, want);
}

// --- the current row

Result<Value> Cursor::value(std::string_view field) const {
    int i = fieldIndex(field);
    // The name is checked before the position, so an unknown field is reported as such even at
    // eof.
    if (i < 0) return missingField(field, alias_);
    if (eof_) return noCurrentRow();
    return currentRow().values[i];
}

bool Cursor::deleted() const { return !eof_ && currentRow().deleted; }

std::optional<std::string> Cursor::fieldState() const {
    if (eof_) return std::nullopt;
    auto state = buffer_.fieldState(row_.recno);
    // A row the buffer knows nothing of is reported as unchanged throughout, with one character
    // for the deletion mark and one per field: three fields give "1111".
    return state ? state : std::string(fields_.size() + 1, '1');
}

// --- locks

Status Cursor::holdLock(std::int64_t recno, bool explicitLock) {
    // Temporary tables have no slot and new rows no positive number. Neither can be reached by
    // another program, so success is reported without a lock.
    if (impl_->slot < 0 || recno <= 0) return Status::ok();
    auto& mine = explicitLock ? impl_->explicitLocks : impl_->bufferLocks;
    if (mine.count(recno)) return Status::ok();
    // The record lock is requested only if the row is not yet held for the other reason. A refused
    // lock leaves both sets as they were, because the number is entered only afterwards.
    if (!impl_->holdsLock(recno)) {
        Status s = ws_->locks(*db_).lockRecord(impl_->slot, recno, ws_->settings().lockRetry);
        if (!s) return s;
    }
    mine.insert(recno);
    return Status::ok();
}

// The counterpart of holdLock(): gives up one reason for holding the row and releases the record
// lock only when no other reason is left. A row locked by the caller and then changed in the
// buffer therefore stays locked after unlock(), until its buffer lock goes too.
void Cursor::dropLock(std::int64_t recno, bool explicitLock) {
    auto& mine = explicitLock ? impl_->explicitLocks : impl_->bufferLocks;
    if (!mine.erase(recno)) return;
    if (explicitLock) impl_->lockImages.erase(recno);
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
        return buffer_.contains(recno) ? Status::ok()
                                       : Status::fail(err::RecordOutOfRange, "Datensatz fehlt");
    if (!ws_->settings().multiLocks) {
        // A copy is walked, since dropLock() erases from the set itself and would invalidate the
        // iterator. Without multiLocks at most the requested row keeps an explicit lock; buffer
        // locks are not affected.
        std::set<std::int64_t> others = impl_->explicitLocks;
        for (std::int64_t r : others)
            if (r != recno) dropLock(r, true);
    }
    bool had = impl_->explicitLocks.count(recno) > 0;
    if (Status s = holdLock(recno, true); !s) return s;
    // A row already locked or buffered keeps the image it has. Reading a newer one here would
    // replace the state that the commit has to compare with.
    if (had || buffer_.contains(recno)) return Status::ok();
    // Under the lock the row is read again: what the caller reads next, and the image that a buffered
    // change is compared with at commit, is the row as stored now, not as it was when the pointer came.
    auto stored = recno == row_.recno && !eof_ ? readStored(recno) : peekStored(recno);
    if (!stored) {
        // Without an image the lock would be of no use to the caller, so a row that cannot be read
        // is not left locked.
        dropLock(recno, true);
        return stored.status();
    }
    impl_->lockImages[recno] = std::move(stored).value();
    return Status::ok();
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
    // Names and values are all checked before the caller changes anything, so one unknown field or
    // unfitting value rejects the whole set. If a field is named twice, the later value wins when
    // the pairs are applied in order.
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

// Must precede a change of a stored row in the buffer: afterwards the row is locked and buffered
// together with its image. For a row already in the buffer it does nothing, so the image dates
// from before the first change, however many follow.
Status Cursor::touch(std::int64_t recno) {
    if (buffer_.contains(recno)) return Status::ok();
    Status s = holdLock(recno, false);
    if (!s) return s;
    // The image is the row as it was stored when this workspace locked it: what the commit compares with.
    if (auto image = impl_->lockImages.find(recno); image != impl_->lockImages.end()) {
        buffer_.keep(image->second);
        impl_->lockImages.erase(image);
        return Status::ok();
    }
    auto stored = peekStored(recno);
    if (!stored) {
        dropLock(recno, false);
        return stored.status();
    }
    // Brings the current row up to what was just read under the lock, so that the pointer's copy
    // and the image agree.
    if (row_.recno == recno) row_ = *stored;
    buffer_.keep(*stored);
    return Status::ok();
}

// The placeholders and binds must be built in the same order. With fields A and B of which only B
// differs from `before`, the statement is UPDATE ... SET "B" = ? WHERE "_recno" = ?, bound to the
// new B and then the record number. Without `before` every column is written. The row's values
// must stand in the order of fields_.
Status Cursor::writeRow(const Row& row, bool insert, std::int64_t* newRecno, const Row* before) {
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
        // Only the columns that differ from the row as it was are written, so that SQLite leaves the index
        // entries of the others alone.
        std::string set;
        auto assign = [&](const std::string& column, const Value& v) {
            set += (set.empty() ? "" : ", ") + column + " = ?";
            binds.push_back(v);
        };
        if (!before || before->deleted != row.deleted) assign("\"_deleted\"", Value(row.deleted));
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (!before || before->values[i] != row.values[i])
                assign(quoteIdent(fields_[i].name), row.values[i]);
        // Nothing differs, so there is nothing to store; an UPDATE with an empty SET list would be
        // a syntax error.
        if (set.empty()) return Status::ok();
        sql = "UPDATE " + quoteIdent(table_) + " SET " + set + " WHERE \"_recno\" = ?";
        binds.push_back(Value::integer(row.recno));
    }
    Status status;
    Statement* st = impl_->statement(db, sql, status);
    if (!st) return status;
    st->bindAll(binds);
    int rc = st->step();
    // Reset before the result is looked at, on success and failure alike, so that the kept
    // statement does not stay active and can be bound again next time.
    st->reset();
    if (rc != SQLITE_DONE) return sqliteFailure(db, rc, insert ? "Anfügen" : "Schreiben");
    if (newRecno) *newRecno = sqlite3_last_insert_rowid(db);
    return Status::ok();
}

Result<Row> Cursor::storedRow(std::int64_t recno) { return peekStored(recno); }

Status Cursor::insertRow(const Row& row, std::int64_t& recno) { return writeRow(row, true, &recno); }

Status Cursor::updateRow(const Row& row, const Row& stored) { return writeRow(row, false, nullptr, &stored); }

Status Cursor::appendBlank() {
    Row fresh;
    fresh.values.reserve(fields_.size());
    for (const auto& f : fields_) fresh.values.push_back(blankValue(f));
    // With carry on, the new row starts with the values of the row the pointer is on, buffered
    // changes included. The buffer is given both versions: the blank row as the original and the
    // carried one as its present state.
    Row current = fresh;
    if (ws_->settings().carry && !eof_) current.values = currentRow().values;
    if (buffered()) {
        std::int64_t r = buffer_.addNew(std::move(fresh), current);
        current.recno = r;
        row_ = std::move(current);
        impl_->key = Value();
        eof_ = bof_ = false;
        return Status::ok();
    }
    std::int64_t recno = 0;
    Status s = writeRow(current, true, &recno);
    if (!s) return s;
    // The row is read back after the insert, so the cursor stands on it under the number SQLite
    // assigned.
    return goTo(recno);
}

Status Cursor::replace(std::string_view field, const Value& v) { return replace({{std::string(field), v}}); }

Status Cursor::replace(const std::vector<std::pair<std::string, Value>>& values) {
    // Fitting comes before locking, so an invalid value costs no lock and leaves the row
    // untouched.
    auto fitted = fitAll(values);
    if (!fitted) return fitted.status();
    if (eof_) return noCurrentRow();
    std::int64_t recno = row_.recno;
    if (buffered()) {
        Status s = touch(recno);
        if (!s) return s;
        Row* cur = buffer_.changeable(recno);
        for (auto& [i, v] : *fitted) cur->values[i] = v;
        return Status::ok();
    }
    // A lock the caller already had must outlive this call; only one taken here is dropped at the
    // end, also after a failed read or write.
    bool had = impl_->explicitLocks.count(recno) > 0;
    Status s = holdLock(recno, true);
    if (!s) return s;
    auto stored = readStored(recno);
    if (stored) {
        // The new values are laid over the row as read under the lock, not over the copy the
        // pointer held. writeRow() then stores just the difference, so fields that another program
        // changed in the meantime keep their new contents.
        Row r = *stored;
        for (auto& [i, v] : *fitted) r.values[i] = v;
        s = writeRow(r, false, nullptr, &*stored);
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
        // Rows are released from the set they were locked into: buffer locks in a buffered
        // workspace, explicit locks otherwise. Only rows in `taken` are concerned, so locks held
        // before the call remain.
        for (std::int64_t r : taken) dropLock(r, buffered() ? false : true);
    };
    for (std::int64_t r : recnos) {
        // Noted before locking. Should a number occur twice in the list, it is entered in `taken`
        // only the first time.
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
            change(*buffer_.changeable(r));
        }
        return static_cast<std::int64_t>(recnos.size());
    }
    // Unbuffered rows are written all or none: the first failure ends the loop, and without a
    // commit the transaction rolls back. The locks are released only after that point, so no one
    // can lock a row whose change is not yet committed.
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
        s = writeRow(row, false, nullptr, &*stored);
    }
    if (s) s = tx.commit();
    release();
    if (!s) return s;
    if (Status r = reloadCurrent(); !r) return r;
    return static_cast<std::int64_t>(recnos.size());
}

// Searches the stored table, so values changed only in the buffer are not what the condition sees,
// and buffered new rows are not found. The list is complete before the first change, so a change
// to a field used in the condition cannot add or drop rows halfway. Ascending numbers also make
// two programs lock overlapping rows in the same order.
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
    // A new row exists only in this buffer, so its mark is set there directly, with neither a lock
    // nor an image.
    if (row_.recno < 0) {
        if (Row* fresh = buffer_.changeable(row_.recno)) fresh->deleted = deleted;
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

// Frames the changes that need the table to themselves. Buffered changes are refused first, since
// their images and record numbers would refer to a table altered underneath them. Temporary tables
// are changed directly, as they have no slot.
Status Cursor::needExclusive(const std::function<Status()>& change) {
    if (!buffer_.empty())
        return Status::fail(err::UncommittedChanges,
                            "Der Tabellenpuffer von " + alias_ + " enthält ungespeicherte Änderungen");
    if (impl_->slot < 0) return change();
    LockSet& locks = ws_->locks(*db_);
    // Carries beginExclusive()'s answer over to endExclusive(), which runs even when the change
    // failed, so that the table does not stay exclusive after an error.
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
        // The current row may be among those removed, so the pointer is set to the first visible
        // row rather than kept.
        return top();
    });
}

Status Cursor::zap() {
    return needExclusive([&]() -> Status {
        Status s = exec(db_->handle(), "DELETE FROM " + quoteIdent(table_));
        if (!s) return s;
        // An empty table has neither a current nor a first row, so both ends are reported at once.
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
        // The column list, the kept statements and the current row must all follow fields_. A
        // statement prepared earlier would still select the old columns, and row_.values needs one
        // entry per field because it is read by field index.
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
    // For a source with Id, Name, City and a target with Name, Id this yields (0,1) and (1,0);
    // City has no counterpart and is left out.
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
        // Starts blank, so target fields that the source lacks hold their blank value. The
        // source's deletion mark is not carried over.
        Row target;
        for (const auto& f : fields_) target.values.push_back(blankValue(f));
        for (auto [s, t] : map) {
            auto fitted = fitValue(fields_[t], stored->values[s]);
            if (!fitted) return fitted.status();
            target.values[t] = std::move(fitted).value();
        }
        rows.push_back(std::move(target));
    }
    // By now every row has been read and fitted, so a value that does not fit has stopped the call
    // before the first insert. The rows go in without moving this cursor's pointer.
    Transaction tx(db_->handle());
    Status s = tx.begin();
    for (std::size_t i = 0; s && i < rows.size(); ++i) s = writeRow(rows[i], true, nullptr);
    if (s) s = tx.commit();
    if (!s) return s;
    return static_cast<std::int64_t>(rows.size());
}

// --- aggregates

Result<std::int64_t> Cursor::count(std::string_view condition, std::vector<Value> params) {
    Statement st;
    if (Status s = aggregate("count(*)", {}, condition, std::move(params), "Zählen", st); !s) return s;
    return static_cast<std::int64_t>(sqlite3_column_int64(st.get(), 0));
}

// `binds` arrives with the values for the placeholders in `call`. Those of the visibility terms
// and then of the condition are added behind them, matching the order of the question marks in the
// statement. `st` belongs to the caller because the result column can be read only while the
// statement lives and stands on its row.
Status Cursor::aggregate(const std::string& call, std::vector<Value> binds, std::string_view condition,
                         std::vector<Value> params, std::string_view what, Statement& st) {
    std::string sql = "SELECT " + call + " FROM " + quoteIdent(table_) + " WHERE " + visibility(binds);
    if (Status s = addCondition(sql, binds, condition, std::move(params)); !s) return s;
    st = Statement(db_->handle(), sql, binds);
    if (!st.ok()) return st.status();
    // An aggregate without GROUP BY yields one row even when nothing matches, so any other outcome
    // of the step is an error.
    if (int rc = st.step(); rc != SQLITE_ROW) return sqliteFailure(db_->handle(), rc, what);
    return Status::ok();
}

Result<double> Cursor::sum(std::string_view expression, std::string_view condition,
                           std::vector<Value> params) {
    auto e = compileHere(expression, params, ExprType::Number);
    if (!e) return e.status();
    Statement st;
    // SQLite's total() gives 0.0 when no row matches, where its sum() would give NULL. The same
    // parameter list is used to compile the expression and the condition.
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
    // max() is NULL when no row matches or every value is NULL; the caller then gets an empty
    // Value, not a zero or blank.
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

Status Cursor::finishCommit(const std::map<std::int64_t, std::int64_t>& inserted) {
    // The buffer and its locks go first, then the pointer is brought back to a stored row. If it
    // stood on new row -1 and the commit stored that as 58, it moves to 58; otherwise the current
    // row is read again.
    dropBuffer();
    if (!eof_ && row_.recno < 0) {
        auto it = inserted.find(row_.recno);
        if (it != inserted.end()) return goTo(it->second);
    }
    return reloadCurrent();
}

Status Cursor::commit() { return commitTogether({this}); }

Status Cursor::commitTogether(const std::vector<Cursor*>& cursors) {
    return commitAll(cursors, nullptr, nullptr);
}

Result<double> Cursor::commitTogether(const std::vector<Cursor*>& cursors, const RunningNumber& number) {
    if (!number.table || number.table->fieldIndex(number.field) < 0)
        return Status::fail(err::FieldNotFound,
                            "Feld \"" + number.field + "\" für die laufende Nummer fehlt");
    double taken = 0;
    if (Status s = commitAll(cursors, &number, &taken); !s) return s;
    return taken;
}

Status Cursor::commitAll(const std::vector<Cursor*>& cursors, const RunningNumber* number, double* taken) {
    std::vector<Cursor*> pending;
    for (Cursor* c : cursors)
        if (c && !c->buffer_.empty()) pending.push_back(c);
    // With nothing to store, no transaction is opened and no number is read, so `taken` keeps the
    // 0 it was given.
    if (pending.empty()) return Status::ok();
    sqlite3* db = pending.front()->db_->handle();
    // One transaction covers one SQLite connection, so the handles are compared, including that of
    // the table the running number is read from.
    for (Cursor* c : pending)
        if (c->db_->handle() != db || (number && number->table->db_->handle() != db))
            return Status::fail(err::InvalidValue,
                                "Gemeinsames Speichern nur innerhalb einer Datenbank möglich");
    Transaction tx(db);
    Status s = tx.begin();
    if (!s) return s;
    // The running number is read under the transaction's write lock, so no other program can take the
    // same one before this commit ends; a failed commit gives the new rows their provisional value back.
    struct Numbered {
        Cursor* cursor;
        std::int64_t recno;
        int field;
        Value provisional;
    };
    std::vector<Numbered> numbered;
    // Works from the entries made so far, so it is also right when fitting fails partway. The row
    // pointers are looked up again, and the rows are still there because the buffers are emptied
    // only after a successful commit.
    auto restore = [&] {
        for (auto& n : numbered) n.cursor->buffer_.changeable(n.recno)->values[n.field] = n.provisional;
    };
    if (number) {
        // A highest value of 41 gives 42, and a table without undeleted rows gives 1. A number
        // that stands only in a row marked deleted does not count.
        Statement st(db, "SELECT coalesce(max(" + quoteIdent(number->field) + "), 0) + 1 FROM " +
                             quoteIdent(number->table->table_) + " WHERE \"_deleted\" = 0");
        if (!st.ok()) return st.status();
        if (int rc = st.step(); rc != SQLITE_ROW) return sqliteFailure(db, rc, "Laufende Nummer");
        *taken = sqlite3_column_double(st.get(), 0);
        for (Cursor* c : pending) {
            int f = c->fieldIndex(number->field);
            if (f < 0) continue;
            for (std::int64_t r : c->buffer_.recnos()) {
                Row* row = c->buffer_.changeable(r);
                // Only new rows still holding the provisional value are numbered, so a stored row
                // that happens to contain the same value keeps it. All rows that qualify receive
                // the same number, which ties a head row in one alias to its lines in another.
                if (!c->buffer_.isNew(r) || row->values[f].asNumber() != number->provisional) continue;
                auto fitted = fitValue(c->fields_[f], Value(*taken));
                if (!fitted) {
                    restore();
                    return fitted.status();
                }
                numbered.push_back({c, r, f, row->values[f]});
                row->values[f] = std::move(fitted).value();
            }
        }
    }
    // One map per pending cursor, at the same index, from provisional negative numbers to stored
    // ones. They are kept apart because each buffer numbers its own new rows.
    std::vector<std::map<std::int64_t, std::int64_t>> inserted(pending.size());
    for (std::size_t i = 0; s && i < pending.size(); ++i)
        s = pending[i]->buffer_.write(*pending[i], inserted[i]);
    if (s) s = tx.commit();
    if (!s) {
        restore();
        return s;  // the transaction rolls back; every buffer keeps its changes
    }
    // The rows are stored by now, so an error here concerns only reading them back. Every cursor
    // is finished regardless, otherwise the later ones would keep buffers and locks for changes
    // already committed; the first error is the one reported.
    Status first = Status::ok();
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (Status f = pending[i]->finishCommit(inserted[i]); !f && first) first = f;
    return first;
}

// Ends only the buffer's claim on its rows: a row the caller has locked explicitly stays locked.
// finishCommit() calls it after the transaction has ended, so the locks cover the whole write.
void Cursor::dropBuffer() {
    std::set<std::int64_t> locks = impl_->bufferLocks;
    for (std::int64_t r : locks) dropLock(r, false);
    buffer_.clear();
}

void Cursor::revert() {
    dropBuffer();
    // The new row the pointer stood on vanished with the buffer and has no stored version to
    // return to, so the cursor goes to eof. A stored row is read again instead, to show its values
    // without the dropped changes.
    if (!eof_ && row_.recno < 0) {
        setEof();
        bof_ = false;
        return;
    }
    (void)reloadCurrent();
}

}  // namespace kalvera::tables
