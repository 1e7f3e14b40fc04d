/*
 * Opens a SQLite database under a file lock, keeps a catalogue of its tables in the _kv_ tables,
 * and changes both together. Opening a file takes the lock on byte 0 first, then connects,
 * registers the SQL functions and prepares the catalogue; the lock lives as long as the Database.
 * A change of structure runs in a transaction that covers the SQL objects and their catalogue
 * rows, so definition() finds the two in step. Changing an existing table also needs its own byte
 * in the lock file, taken by withExclusiveTable(); the methods ending in Unlocked rely on their
 * caller for that.
 */
#include "platform/tables/database.h"

#include <strings.h>

#include <system_error>

#include "platform/os/filelock.h"
#include "platform/tables/fieldvalue.h"
#include "platform/tables/locks.h"
#include "platform/tables/searchtag.h"
#include "platform/tables/sqlcompile.h"
#include "platform/tables/sqlfunctions.h"
#include "platform/tables/sqlite.h"

namespace kalvera::tables {

namespace fs = std::filesystem;

// Defined here so that the header needs no lock types; ~Database() has to stay in this file too,
// because the unique_ptr can only destroy a complete type. For a database from openPrivate() the
// lock inside stays unacquired.
struct Database::Locks {
    os::FileLock open;  // byte 0: the database's own open lock
};

namespace {

// Runs before anything is written, so a bad definition leaves no trace.
Status checkDefinition(const TableDef& def) {
    if (!validName(def.name))
        return Status::fail(err::InvalidValue, "Ungültiger Tabellenname \"" + def.name + "\"");
    if (def.fields.empty()) return Status::fail(err::InvalidValue, "Tabelle " + def.name + " ohne Felder");
    if (Status s = validateFields(def.fields); !s) return s;
    // Compares each name with those before it, ignoring case: "Name" and "NAME" clash, as they
    // would in the NOCASE primary key (tbl, name) of _kv_tags. Search tags are compared among
    // themselves only, so a tag and a search tag may share a name.
    for (std::size_t i = 0; i < def.tags.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (strcasecmp(def.tags[i].name.c_str(), def.tags[j].name.c_str()) == 0)
                return Status::fail(err::InvalidValue, "Index " + def.tags[i].name + " doppelt");
    for (std::size_t i = 0; i < def.searchTags.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (strcasecmp(def.searchTags[i].name.c_str(), def.searchTags[j].name.c_str()) == 0)
                return Status::fail(err::InvalidValue, "Suchindex " + def.searchTags[i].name + " doppelt");
    return Status::ok();
}

// Builds the index from the compiled key. A unique tag must not get "_recno" as a second column:
// record numbers differ from row to row, so two equal keys would then count as different and the
// index would refuse nothing. On a table with rows, creating a unique index fails if keys already
// repeat.
Status createIndex(sqlite3* db, std::string_view table, const CompiledTag& t) {
    // Every index ends in the rowid, so a unique tag's index on the key alone still orders equal keys by
    // record number, as the keyset queries need.
    std::string sql = std::string(t.tag.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                      indexName(table, t.tag.name) + " ON " + quoteIdent(table) + " (" + t.keyTerm +
                      (t.tag.unique ? ")" : ", \"_recno\")");
    // Makes the index partial: rows outside the condition are not in it, so a unique tag lets
    // their keys repeat.
    if (!t.forSql.empty()) sql += " WHERE " + t.forSql;
    return exec(db, sql);
}

// Stores the key and condition as the caller wrote them, not the compiled SQL that createIndex()
// used. Whoever needs the SQL later compiles the definition again.
Status insertTagRow(sqlite3* db, std::string_view table, int ord, const IndexTag& tag) {
    return exec(db,
                "INSERT INTO _kv_tags (tbl, ord, name, keyexpr, forexpr, descending, isunique) "
                "VALUES (?,?,?,?,?,?,?)",
                {Value(table), Value(ord), Value(tag.name), Value(tag.key), Value(tag.forCondition),
                 Value(tag.descending ? 1 : 0), Value(tag.unique ? 1 : 0)},
                "Index eintragen");
}

Status insertSearchTagRow(sqlite3* db, std::string_view table, int ord, const SearchTag& tag) {
    return exec(db, "INSERT INTO _kv_search (tbl, ord, name, keyexpr) VALUES (?,?,?,?)",
                {Value(table), Value(ord), Value(tag.name), Value(tag.key)}, "Suchindex eintragen");
}

// The type goes in as a one-character string, the character being the value of the FieldType;
// definition() casts the first character back. Changing the enum's values would therefore misread
// existing catalogues.
Status insertFieldRow(sqlite3* db, std::string_view table, int ord, const FieldDef& f) {
    return exec(db, "INSERT INTO _kv_fields (tbl, ord, name, type, width, decimals) VALUES (?,?,?,?,?,?)",
                {Value(table), Value(ord), Value(f.name), Value(std::string(1, static_cast<char>(f.type))),
                 Value(f.width), Value(f.decimals)},
                "Feld eintragen");
}

// Steps `st` onto the catalogue row of the table, reading `columns` of _kv_tables.
Status catalogueRow(sqlite3* db, std::string_view columns, std::string_view table, Statement& st) {
    // The columns are pasted into the SQL text, so they must be names fixed in the code; the table
    // name is bound. The NOCASE column finds a table under any ASCII case. The values belong to
    // the statement and can be read only while the caller keeps `st` on this row.
    st = Statement(db, "SELECT " + std::string(columns) + " FROM _kv_tables WHERE name = ?", {Value(table)});
    if (!st.ok()) return st.status();
    if (st.step() != SQLITE_ROW)
        return Status::fail(err::FileNotFound, "Tabelle " + std::string(table) + " existiert nicht");
    return Status::ok();
}

}  // namespace

fs::path Database::sharedFile(const fs::path& programFolder) {
    return programFolder / "daten" / "pvdaten.db";
}

Result<std::shared_ptr<Database>> Database::openProgramFolder(const fs::path& programFolder, Mode mode,
                                                              std::chrono::milliseconds retry) {
    // The database file may be created below, but its folder may not: a missing folder is reported
    // instead of starting an empty database in a wrong place.
    if (!fs::is_directory(programFolder / "daten"))
        return Status::fail(err::FileNotFound, "Verzeichnis daten fehlt in " + programFolder.string());
    return open(sharedFile(programFolder), mode, true, retry);
}

Result<std::shared_ptr<Database>> Database::open(const fs::path& file, Mode mode, bool create,
                                                 std::chrono::milliseconds retry) {
    std::error_code ec;
    if (!create && !fs::exists(file, ec))
        return Status::fail(err::FileNotFound, "Datei fehlt: " + file.string());
    std::shared_ptr<Database> db(new Database());
    db->file_ = file;
    db->mode_ = mode;
    db->locks_ = std::make_unique<Locks>();
    // Taken before SQLite touches the file, so that an exclusive holder is alone from the first
    // access on. Shared holders get along with each other on this byte; an exclusive one gets
    // along with nobody.
    auto lock = os::FileLock::acquire(
        db->lockFile(), {mode == Mode::Exclusive ? os::FileLock::Mode::Exclusive : os::FileLock::Mode::Shared,
                         0, 1, retry, true});
    if (!lock) {
        // Only a lock held by someone else becomes FileAccessDenied with a text for the user;
        // other lock failures pass through unchanged.
        if (lock.status().number == err::FileInUse)
            return Status::fail(err::FileAccessDenied, "Zugriff verweigert: " + file.string() +
                                                           " wird von einem anderen Benutzer verwendet");
        return lock.status();
    }
    db->locks_->open = std::move(lock).value();
    // Without `create` the flag is left out, so a file that disappears after the check above makes
    // the open fail rather than come back empty.
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    // On failure the last shared_ptr goes away here, and the destructor closes the handle before
    // the lock is released.
    if (Status s = db->connect(file.string(), flags); !s) return s;
    return db;
}

// Has neither a path nor an open lock. createTable() works on it because it takes no table lock.
Result<std::shared_ptr<Database>> Database::openPrivate() {
    std::shared_ptr<Database> db(new Database());
    db->locks_ = std::make_unique<Locks>();
    if (Status s = db->connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
        !s)
        return s;
    return db;
}

Status Database::connect(const std::string& name, int flags) {
    // SQLite usually hands out a handle even when opening fails. It stays in db_, where
    // sqliteFailure() can use it and the destructor closes it.
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return sqliteFailure(db_, rc, "Öffnen von " + name);
    sqlite3_extended_result_codes(db_, 1);
    // A statement that meets another connection's lock retries for up to about five seconds before
    // it reports busy.
    sqlite3_busy_timeout(db_, 5000);
    if (registerSqlFunctions(db_) != SQLITE_OK) return sqliteFailure(db_, rc, "Funktionen");
    return prepareSchema();
}

Database::~Database() {
    // The prepared statement has to go before the connection: sqlite3_close_v2 keeps a connection
    // alive while statements on it remain. The members, and with them the open lock, are destroyed
    // after this body, so others get in only once the connection is closed.
    dataVersion_.reset();
    if (db_) sqlite3_close_v2(db_);
}

// Pairs two counters because neither sees everything: data_version ignores commits of this
// connection, total_changes counts only its own rows. From {own 10, others 3}, updating one row
// here gives {11, 3}; a commit elsewhere changes only `others`. Both count per connection, so
// marks of two Database objects cannot be compared.
Result<ChangeMark> Database::changeMark() const {
    // Prepared on first use and then kept, since marks may be asked for often. A statement that
    // fails to prepare is not stored, so the next call tries again.
    if (!dataVersion_) {
        auto st = std::make_unique<Statement>(db_, "PRAGMA data_version");
        if (!st->ok()) return st->status();
        dataVersion_ = std::move(st);
    }
    const int rc = dataVersion_->step();
    if (rc != SQLITE_ROW) {
        // Builds the message before the reset, which is a further call on the connection and could
        // replace its error text.
        Status s = sqliteFailure(db_, rc, "Datenstand");
        dataVersion_->reset();
        return s;
    }
    ChangeMark m;
    m.others = sqlite3_column_int64(dataVersion_->get(), 0);
    // Ends the read; a statement left on its row would keep it open.
    dataVersion_->reset();
    m.own = sqlite3_total_changes64(db_);
    return m;
}

// Appends to the whole name, so "pvdaten.db" gives "pvdaten.db.lck". removeTableFile() builds the
// same name by itself, and the two must agree.
fs::path Database::lockFile() const { return fs::path(file_.string() + ".lck"); }

// Runs on every connect, so each step has to be harmless when repeated. An in-memory database
// keeps its own journal mode, and the WAL request does not fail there.
Status Database::prepareSchema() {
    // WAL lets readers of other processes go on while one writes; a commit cut short by a crash is rolled
    // back by the next connection.
    Status s = exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF;");
    if (!s) return s;
    s = exec(db_,
             "CREATE TABLE IF NOT EXISTS _kv_tables (name TEXT PRIMARY KEY COLLATE NOCASE, slot INTEGER NOT "
             "NULL UNIQUE);"
             "CREATE TABLE IF NOT EXISTS _kv_fields (tbl TEXT NOT NULL COLLATE NOCASE, ord INTEGER NOT NULL, "
             "name TEXT NOT NULL, type TEXT NOT NULL, width INTEGER NOT NULL, decimals INTEGER NOT NULL, "
             "PRIMARY KEY (tbl, ord));"
             "CREATE TABLE IF NOT EXISTS _kv_tags (tbl TEXT NOT NULL COLLATE NOCASE, ord INTEGER NOT NULL, "
             "name TEXT NOT NULL COLLATE NOCASE, keyexpr TEXT NOT NULL, forexpr TEXT NOT NULL, descending "
             "INTEGER NOT NULL, isunique INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (tbl, name));"
             "CREATE TABLE IF NOT EXISTS _kv_search (tbl TEXT NOT NULL COLLATE NOCASE, ord INTEGER NOT NULL, "
             "name TEXT NOT NULL COLLATE NOCASE, keyexpr TEXT NOT NULL, PRIMARY KEY (tbl, name));");
    if (!s) return s;
    // A catalogue written before tags could be unique gets the column; another program opening the same
    // database at this moment may add it first.
    auto hasUniqueColumn = [&] {
        Statement st(db_, "SELECT 1 FROM pragma_table_info('_kv_tags') WHERE name = 'isunique'");
        return st.ok() && st.step() == SQLITE_ROW;
    };
    if (hasUniqueColumn()) return Status::ok();
    // SQLite adds a NOT NULL column only with a default that is not null; the 0 also marks the
    // tags already recorded as not unique.
    s = exec(db_, "ALTER TABLE _kv_tags ADD COLUMN isunique INTEGER NOT NULL DEFAULT 0");
    // Looks again only if the ALTER failed. If the column is there now, another program added it
    // first and that counts as success; otherwise the ALTER's error is returned.
    return s || !hasUniqueColumn() ? s : Status::ok();
}

Status Database::createFreeTable(const fs::path& file, const TableDef& def) {
    std::error_code ec;
    if (fs::exists(file, ec))
        return Status::fail(err::FileExists, "Datei existiert bereits: " + file.string());
    // Checked before open(), which would create the file.
    Status s = checkDefinition(def);
    if (!s) return s;
    auto db = open(file, Mode::Exclusive, true);
    if (!db) return db.status();
    return (*db)->createTable(def);
}

Status Database::removeTableFile(const fs::path& file) {
    fs::path lock(file.string() + ".lck");
    // Asks whether an exclusive lock on byte 0 would meet another holder. Since open() takes at
    // least a shared lock there, any open database answers yes.
    auto held = os::FileLock::heldElsewhere(lock, os::FileLock::Mode::Exclusive, 0, 1);
    if (!held) return held.status();
    if (*held) return Status::fail(err::FileInUse, "Datei ist in Gebrauch: " + file.string());
    std::error_code ec;
    if (!fs::exists(file, ec)) return Status::fail(err::FileNotFound, "Datei fehlt: " + file.string());
    // Only the main file's removal can fail the call; errors on the files beside it are ignored,
    // as they may not exist. A "-wal" file left behind could be taken for the journal of a later
    // database of the same name.
    fs::remove(file, ec);
    if (ec) return Status::fail(err::Io, "Löschen von " + file.string() + ": " + ec.message());
    fs::remove(file.string() + "-wal", ec);
    fs::remove(file.string() + "-shm", ec);
    fs::remove(lock, ec);
    return Status::ok();
}

bool Database::hasTable(std::string_view table) const {
    Statement st(db_, "SELECT 1 FROM _kv_tables WHERE name = ?", {Value(table)});
    return st.ok() && st.step() == SQLITE_ROW;
}

std::vector<std::string> Database::tableNames() const {
    std::vector<std::string> out;
    Statement st(db_, "SELECT name FROM _kv_tables ORDER BY name");
    while (st.ok() && st.step() == SQLITE_ROW) out.push_back(columnText(st.get(), 0));
    return out;
}

Result<TableDef> Database::definition(std::string_view table) const {
    TableDef def;
    {
        Statement st;
        if (Status s = catalogueRow(db_, "name", table, st); !s) return s;
        // Takes the stored spelling rather than the caller's; the Unlocked methods and dropTable()
        // use it for SQL and catalogue rows.
        def.name = columnText(st.get(), 0);
    }
    // Ordered by `ord`, which restores the order in which the fields were created or added.
    Statement fields(db_, "SELECT name, type, width, decimals FROM _kv_fields WHERE tbl = ? ORDER BY ord",
                     {Value(table)});
    if (!fields.ok()) return fields.status();
    while (fields.step() == SQLITE_ROW) {
        FieldDef f;
        f.name = columnText(fields.get(), 0);
        std::string t = columnText(fields.get(), 1);
        f.type = static_cast<FieldType>(t.empty() ? 'C' : t[0]);
        f.width = sqlite3_column_int(fields.get(), 2);
        f.decimals = sqlite3_column_int(fields.get(), 3);
        def.fields.push_back(std::move(f));
    }
    Statement tags(
        db_, "SELECT name, keyexpr, forexpr, descending, isunique FROM _kv_tags WHERE tbl = ? ORDER BY ord",
        {Value(table)});
    if (!tags.ok()) return tags.status();
    while (tags.step() == SQLITE_ROW) {
        IndexTag t;
        t.name = columnText(tags.get(), 0);
        t.key = columnText(tags.get(), 1);
        t.forCondition = columnText(tags.get(), 2);
        t.descending = sqlite3_column_int(tags.get(), 3) != 0;
        t.unique = sqlite3_column_int(tags.get(), 4) != 0;
        def.tags.push_back(std::move(t));
    }
    Statement search(db_, "SELECT name, keyexpr FROM _kv_search WHERE tbl = ? ORDER BY ord", {Value(table)});
    if (!search.ok()) return search.status();
    while (search.step() == SQLITE_ROW)
        def.searchTags.push_back({columnText(search.get(), 0), columnText(search.get(), 1)});
    return def;
}

Result<std::vector<FieldDef>> Database::fields(std::string_view table) const {
    auto def = definition(table);
    if (!def) return def.status();
    return std::move(def).value().fields;
}

Result<std::vector<IndexTag>> Database::tags(std::string_view table) const {
    auto def = definition(table);
    if (!def) return def.status();
    return std::move(def).value().tags;
}

Result<long long> Database::lockSlot(std::string_view table) const {
    Statement st;
    if (Status s = catalogueRow(db_, "slot", table, st); !s) return s;
    return static_cast<long long>(sqlite3_column_int64(st.get(), 0));
}

Status Database::createTable(const TableDef& def) {
    Status s = checkDefinition(def);
    if (!s) return s;
    // Compiles all keys before the transaction begins, so a syntax error costs no write lock and
    // leaves nothing to undo.
    std::vector<CompiledTag> compiled;
    for (const auto& t : def.tags) {
        auto c = compileTag(t, def.fields);
        if (!c) return c.status();
        compiled.push_back(std::move(c).value());
    }
    std::vector<CompiledSearchTag> searchTags;
    for (const auto& t : def.searchTags) {
        auto c = compileSearchTag(def.name, t, def.fields);
        if (!c) return c.status();
        searchTags.push_back(std::move(c).value());
    }
    Transaction tx(db_);
    if (s = tx.begin(); !s) return s;
    // Asked inside the transaction, so the answer still holds when the table is created; asked
    // earlier, another program could create the table in between.
    if (hasTable(def.name))
        return Status::fail(err::FileExists, "Tabelle " + def.name + " existiert bereits");
    if (s = exec(db_, "CREATE TABLE " + quoteIdent(def.name) + " " + tableColumns(def.fields)); !s) return s;
    // The slot is one above the highest in use. In an empty catalogue max() is NULL and coalesce
    // turns it into 0, giving slot 1; with slots 1 and 3 the next is 4. A gap is not refilled, but
    // the highest slot is given out again once its table is dropped.
    s = exec(db_, "INSERT INTO _kv_tables (name, slot) SELECT ?, coalesce(max(slot), 0) + 1 FROM _kv_tables",
             {Value(def.name)}, "Tabelle eintragen");
    if (!s) return s;
    for (std::size_t i = 0; i < def.fields.size(); ++i)
        if (s = insertFieldRow(db_, def.name, static_cast<int>(i), def.fields[i]); !s) return s;
    for (std::size_t i = 0; i < compiled.size(); ++i) {
        if (s = createIndex(db_, def.name, compiled[i]); !s) return s;
        if (s = insertTagRow(db_, def.name, static_cast<int>(i), def.tags[i]); !s) return s;
    }
    for (std::size_t i = 0; i < searchTags.size(); ++i) {
        if (s = createSearchTag(db_, searchTags[i]); !s) return s;
        if (s = insertSearchTagRow(db_, def.name, static_cast<int>(i), def.searchTags[i]); !s) return s;
    }
    return tx.commit();
}

// Finds the table's byte through its slot, so an unknown table fails with FileNotFound before any
// locking. The attempt does not wait: if the table is in use, the call fails at once with
// ExclusiveElsewhere. The lock is a local and is held until `change` has returned and committed.
Status Database::withExclusiveTable(std::string_view table, const std::function<Status()>& change) {
    auto slot = lockSlot(table);
    if (!slot) return slot.status();
    auto lock = os::FileLock::acquire(lockFile(), {os::FileLock::Mode::Exclusive, LockSet::tableByte(*slot),
                                                   1, std::chrono::milliseconds(0), true});
    if (!lock) {
        if (lock.status().number == err::FileInUse)
            return Status::fail(
                err::ExclusiveElsewhere,
                "Ein anderer Nutzer nutzt eine exklusiv benötigte Datei (" + std::string(table) + ")");
        return lock.status();
    }
    return change();
}

// Compares by name only: an existing field, tag or search tag stays as it is even if `def`
// describes it differently. New fields go to the end, so a table with A and C that is asked for A,
// B, C ends up as A, C, B.
Result<std::vector<std::string>> Database::ensureTable(const TableDef& def) {
    if (!hasTable(def.name)) {
        Status s = createTable(def);
        if (!s) return s;
        return std::vector<std::string>{def.name};
    }
    auto current = definition(def.name);
    if (!current) return current.status();
    std::vector<FieldDef> missingFields;
    std::vector<IndexTag> missingTags;
    std::vector<SearchTag> missingSearchTags;
    for (const auto& f : def.fields)
        if (!current->field(f.name)) missingFields.push_back(f);
    for (const auto& t : def.tags)
        if (!current->tag(t.name)) missingTags.push_back(t);
    for (const auto& t : def.searchTags)
        if (!current->searchTag(t.name)) missingSearchTags.push_back(t);
    std::vector<std::string> added;
    // Leaves without locking when nothing is missing, so that a program can call this while others
    // have the table open.
    if (missingFields.empty() && missingTags.empty() && missingSearchTags.empty()) return added;
    Status s = withExclusiveTable(def.name, [&]() -> Status {
        // Fields come first because the new tags may use them in their keys. Each addition commits
        // in its own transaction, so after a failure the earlier ones remain and a repeated call
        // adds only the rest.
        for (const auto& f : missingFields) {
            if (Status st = addFieldUnlocked(def.name, f); !st) return st;
            added.push_back(f.name);
        }
        for (const auto& t : missingTags) {
            if (Status st = addTagUnlocked(def.name, t); !st) return st;
            added.push_back(t.name);
        }
        for (const auto& t : missingSearchTags) {
            if (Status st = addSearchTagUnlocked(def.name, t); !st) return st;
            added.push_back(t.name);
        }
        return Status::ok();
    });
    if (!s) return s;
    return added;
}

Status Database::addFieldUnlocked(std::string_view table, const FieldDef& field) {
    Status s = validateField(field);
    if (!s) return s;
    // Read again under the lock, as the table may have changed since the caller last looked.
    auto def = definition(table);
    if (!def) return def.status();
    if (def->field(field.name))
        return Status::fail(err::FileExists, "Feld " + field.name + " existiert bereits");
    Transaction tx(db_);
    if (s = tx.begin(); !s) return s;
    if (s = exec(db_, "ALTER TABLE " + quoteIdent(def->name) + " ADD COLUMN " + columnDecl(field)); !s)
        return s;
    // Positions start at 0, so the field count is the next free one: with five fields at 0 to 4
    // the new one gets 5. Tags and search tags are numbered the same way.
    if (s = insertFieldRow(db_, def->name, static_cast<int>(def->fields.size()), field); !s) return s;
    return tx.commit();
}

Status Database::addTagUnlocked(std::string_view table, const IndexTag& tag) {
    auto def = definition(table);
    if (!def) return def.status();
    if (def->tag(tag.name)) return Status::fail(err::FileExists, "Index " + tag.name + " existiert bereits");
    auto compiled = compileTag(tag, def->fields);
    if (!compiled) return compiled.status();
    Transaction tx(db_);
    Status s = tx.begin();
    if (!s) return s;
    // Index before catalogue row: if existing rows break a unique tag, the call ends here and
    // commits nothing.
    if (s = createIndex(db_, def->name, *compiled); !s) return s;
    if (s = insertTagRow(db_, def->name, static_cast<int>(def->tags.size()), tag); !s) return s;
    return tx.commit();
}

Status Database::addSearchTagUnlocked(std::string_view table, const SearchTag& tag) {
    auto def = definition(table);
    if (!def) return def.status();
    if (def->searchTag(tag.name))
        return Status::fail(err::FileExists, "Suchindex " + tag.name + " existiert bereits");
    auto compiled = compileSearchTag(def->name, tag, def->fields);
    if (!compiled) return compiled.status();
    Transaction tx(db_);
    Status s = tx.begin();
    if (!s) return s;
    if (s = createSearchTag(db_, *compiled); !s) return s;
    if (s = insertSearchTagRow(db_, def->name, static_cast<int>(def->searchTags.size()), tag); !s) return s;
    return tx.commit();
}

Status Database::addField(std::string_view table, const FieldDef& field) {
    return withExclusiveTable(table, [&] { return addFieldUnlocked(table, field); });
}

Status Database::addTag(std::string_view table, const IndexTag& tag) {
    return withExclusiveTable(table, [&] { return addTagUnlocked(table, tag); });
}

Status Database::dropTable(std::string_view table) {
    // Read before the drop, because the search tags have to be compiled from the field list once
    // more to be removed.
    auto def = definition(table);
    if (!def) return def.status();
    return withExclusiveTable(table, [&]() -> Status {
        Transaction tx(db_);
        Status s = tx.begin();
        if (!s) return s;
        if (s = exec(db_, "DROP TABLE " + quoteIdent(def->name)); !s) return s;
        // DROP TABLE takes the table's ordinary indexes with it; what createSearchTag() made is
        // removed separately through dropSearchTag().
        for (const auto& t : def->searchTags) {
            auto compiled = compileSearchTag(def->name, t, def->fields);
            if (!compiled) return compiled.status();
            if (s = dropSearchTag(db_, *compiled); !s) return s;
        }
        // Each statement binds the one table name. The rows must all go, or a later table of the
        // same name would inherit old fields or tags or collide with their keys.
        for (const char* sql :
             {"DELETE FROM _kv_tables WHERE name = ?", "DELETE FROM _kv_fields WHERE tbl = ?",
              "DELETE FROM _kv_tags WHERE tbl = ?", "DELETE FROM _kv_search WHERE tbl = ?"})
            if (s = exec(db_, sql, {Value(def->name)}, "Tabelle austragen"); !s) return s;
        return tx.commit();
    });
}

}  // namespace kalvera::tables
