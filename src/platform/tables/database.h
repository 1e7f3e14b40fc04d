#pragma once
// A SQLite database file holding tables. The program folder's "daten/pvdaten.db" holds the shared tables; a
// free table is a SQLite file of its own holding one table. Beside each database lies its lock file
// ("<file>.lck") with the open locks of its tables and the record locks.
//
// Record numbers are the rowid: stable, the physical order. Every table has the hidden columns "_recno"
// and "_deleted" (the deletion mark).
//
// Threads and ownership: a Database is one SQLite connection without a mutex of its own; it, and every
// workspace and cursor that uses it, is used on one thread at a time (the thread that opened it, as a rule).
// It is shared: each cursor holds a shared_ptr to its database, so the database stays open while a caller or
// a cursor of any workspace still holds it, and closes with the last of them. Only the engine itself reaches
// the connection.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/tables/settings.h"
#include "platform/tables/tabledef.h"

struct sqlite3;

namespace kalvera::tables {

class Statement;

// What a database has seen committed: the rows changed through this connection and SQLite's data version,
// which moves with every commit of any other connection, of this process or another one.
struct ChangeMark {
    long long own = -1;
    long long others = -1;
    bool operator==(const ChangeMark&) const = default;
};

class Database : public std::enable_shared_from_this<Database> {
  public:
    enum class Mode { Shared, Exclusive };

    // Opens (and, with `create`, creates) a database file. Exclusive refuses while another holder has the
    // database open (err::FileAccessDenied, after trying for `retry`: by default the lock retry time of a
    // workspace) and keeps everyone else out until closed.
    static Result<std::shared_ptr<Database>> open(const std::filesystem::path& file, Mode mode = Mode::Shared,
                                                  bool create = true,
                                                  std::chrono::milliseconds retry = kLockRetry);
    // The shared database of a program folder: <folder>/daten/pvdaten.db.
    static std::filesystem::path sharedFile(const std::filesystem::path& programFolder);
    static Result<std::shared_ptr<Database>> openProgramFolder(const std::filesystem::path& programFolder,
                                                               Mode mode = Mode::Shared,
                                                               std::chrono::milliseconds retry = kLockRetry);

    // A free table: a new database file holding the one table `def`. Fails when the file exists.
    static Status createFreeTable(const std::filesystem::path& file, const TableDef& def);
    // Deletes a table file (with its journal and lock files); refused with err::FileInUse while anyone
    // has it open.
    static Status removeTableFile(const std::filesystem::path& file);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path lockFile() const;
    bool exclusive() const { return mode_ == Mode::Exclusive; }

    bool hasTable(std::string_view table) const;
    std::vector<std::string> tableNames() const;
    Result<TableDef> definition(std::string_view table) const;
    Result<std::vector<FieldDef>> fields(std::string_view table) const;
    Result<std::vector<IndexTag>> tags(std::string_view table) const;

    // Creates the table with its tags; err::FileExists when it exists, err::Syntax for a bad tag key.
    Status createTable(const TableDef& def);
    // Creates the table when missing, else adds the fields, tags and search tags it lacks (rows are kept).
    // Answers the names of what was added. A change needs the table exclusively (err::ExclusiveElsewhere
    // while open).
    Result<std::vector<std::string>> ensureTable(const TableDef& def);
    // Adds a field at the end of the table; every row gets the field's blank. Needs the table exclusively.
    Status addField(std::string_view table, const FieldDef& field);
    Status addTag(std::string_view table, const IndexTag& tag);
    // Drops a table of this database; needs it exclusively.
    Status dropTable(std::string_view table);

    // The change mark now. Two equal marks mean that no table of the database changed in between; a copy of
    // rows kept beside the tables is current while the mark stays. Costs a read of the shared WAL index.
    Result<ChangeMark> changeMark() const;

    // For the engine: the table's lock slot in the lock file.
    Result<long long> lockSlot(std::string_view table) const;

  private:
    sqlite3* handle() const { return db_; }
    Database() = default;
    // A database of this program alone, in memory: no file and no lock file. It holds the temporary
    // tables of workspace cursors (Workspace::createCursor) and vanishes with its last holder.
    static Result<std::shared_ptr<Database>> openPrivate();
    friend class Workspace;
    Status connect(const std::string& name, int flags);
    Status prepareSchema();
    Status withExclusiveTable(std::string_view table, const std::function<Status()>& change);
    Status addFieldUnlocked(std::string_view table, const FieldDef& field);
    Status addTagUnlocked(std::string_view table, const IndexTag& tag);
    Status addSearchTagUnlocked(std::string_view table, const SearchTag& tag);
    friend class Cursor;

    std::filesystem::path file_;
    Mode mode_ = Mode::Shared;
    sqlite3* db_ = nullptr;
    struct Locks;
    std::unique_ptr<Locks> locks_;
    mutable std::unique_ptr<Statement> dataVersion_;
};

}  // namespace kalvera::tables
