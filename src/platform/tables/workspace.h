#pragma once
// A workspace: the open tables (aliases) of the main program or of one form, with the selected alias, the
// workspace settings, and the workspace's table and record locks. Two aliases of one table each have their
// own record pointer, order, filter and buffer; the locks belong to the workspace, so they never conflict
// with each other, while they do conflict with other workspaces of this process and with other processes.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/tables/settings.h"
#include "platform/tables/tabledef.h"
#include "platform/tables/value.h"

namespace kalvera::tables {

class Cursor;
class Database;
class LockSet;

struct UseOptions {
    std::string alias;              // empty: the table's name
    std::optional<bool> exclusive;  // empty: the workspace setting
    bool noSelect = false;          // leave the selected alias as it is
    std::string order;              // tag to order by; empty: record order
};

struct SelectQuery {
    std::vector<std::string> fields;   // empty: all fields
    std::string condition;             // empty: all visible rows
    std::vector<Value> params;         // values of ?1, ?2 ... in the condition
    std::vector<std::string> orderBy;  // field names; empty: record order of the source
    bool descending = false;
};

class Workspace {
  public:
    explicit Workspace(Settings settings = Settings::form(), std::string name = {});
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const std::string& name() const { return name_; }
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }

    // Opens a table of `db` under an alias and (unless noSelect) selects it. An alias already in use is
    // err::AliasInUse; a table held exclusively elsewhere, or an exclusive open while others hold the table,
    // is err::FileAccessDenied (after the lock retry time).
    Result<Cursor*> use(const std::shared_ptr<Database>& db, std::string_view table,
                        const UseOptions& options = {});
    // Opens the one table of a free table file.
    Result<Cursor*> useFile(const std::filesystem::path& file, const UseOptions& options = {});
    // Select into a cursor: a temporary table with the chosen fields of the rows of `source`'s table that
    // meet the condition (deleted rows left out while hidden; the alias's own filter does not apply), opened
    // under `alias` and selected; an open alias of that name is replaced. The cursor vanishes when closed.
    Result<Cursor*> selectInto(std::string_view alias, Cursor& source, const SelectQuery& query);
    // Creates an empty cursor: a temporary table with these fields in a database of this program alone
    // (no other program, and no other workspace, sees it), opened under `alias` and selected; an open alias
    // of that name is replaced. The cursor vanishes when closed. It takes no locks.
    Result<Cursor*> createCursor(std::string_view alias, const std::vector<FieldDef>& fields);

    Cursor* cursor(std::string_view alias) const;  // nullptr when not open
    bool isOpen(std::string_view alias) const { return cursor(alias) != nullptr; }
    std::vector<std::string> aliases() const;

    // Selects an open alias; the empty alias selects none. Unknown alias: err::AliasNotFound.
    Status select(std::string_view alias);
    Cursor* selected() const;
    std::string selectedAlias() const;

    // Closing drops the alias's buffered changes and its locks.
    Status close(std::string_view alias);
    void closeAll();

    // For the engine: the workspace's locks on the lock file of `db`.
    LockSet& locks(const Database& db);

  private:
    std::string name_;
    Settings settings_;
    std::map<std::string, std::unique_ptr<Cursor>, std::less<>> cursors_;  // by lower-case alias
    std::string selected_;
    std::map<std::string, std::unique_ptr<LockSet>, std::less<>> locks_;  // by lock file
    std::map<std::string, std::shared_ptr<Database>, std::less<>> freeFiles_;
    std::shared_ptr<Database> private_;  // holds the tables of createCursor; made with the first of them
    int tempCounter_ = 0;

    // Opens a temporary table under `alias` (replacing an open alias of that name) and selects it; `fill`
    // creates the table of the new cursor.
    Result<Cursor*> openTemporary(std::string_view alias, const std::shared_ptr<Database>& db,
                                  const std::function<Status(Cursor&)>& fill);
};

}  // namespace kalvera::tables
