/*
 * Keeps a workspace's cursors under lower-cased aliases and opens, selects and closes them. Each
 * way of opening checks the alias, builds a cursor held by a local unique_ptr, opens or fills it,
 * moves it to the top and only then puts it into cursors_, so a failure leaves no half-open alias
 * behind. Callers get plain pointers to cursors the workspace owns, which end with close or
 * closeAll. The selection is stored as a name and looked up when asked for.
 */
#include "platform/tables/workspace.h"

#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/locks.h"
#include "platform/text/utf8.h"

namespace kalvera::tables {

namespace {
// Lookups, inserts and selected_ share this form, so that "Kunden" and "KUNDEN" name one alias.
std::string key(std::string_view alias) { return text::lower(alias); }
}  // namespace

Workspace::Workspace(Settings settings, std::string name)
    : name_(std::move(name)), settings_(std::move(settings)) {}

// Members are destroyed in reverse order of declaration, which would take locks_ before cursors_;
// closing here lets the cursors go while the lock sets still exist.
Workspace::~Workspace() { closeAll(); }

LockSet& Workspace::locks(const Database& db) {
    std::string file = db.lockFile().string();
    auto it = locks_.find(file);
    // Held by pointer and not erased by closeAll, so the reference handed out lasts as long as the
    // workspace.
    if (it == locks_.end()) it = locks_.emplace(file, std::make_unique<LockSet>(db.lockFile())).first;
    return *it->second;
}

Result<Cursor*> Workspace::use(const std::shared_ptr<Database>& db, std::string_view table,
                               const UseOptions& o) {
    if (!db) return Status::fail(err::FileNotFound, "Keine Datenbank");
    std::string alias = o.alias.empty() ? std::string(table) : o.alias;
    if (!validName(alias)) return Status::fail(err::InvalidValue, "Ungültiger Aliasname \"" + alias + "\"");
    if (cursors_.count(key(alias)))
        return Status::fail(err::AliasInUse, "Alias " + alias + " ist bereits belegt");
    auto def = db->definition(table);
    if (!def) return def.status();
    // An explicit false in the options wins over an exclusive workspace setting; only an unset
    // option falls back to it.
    bool exclusive = o.exclusive.value_or(settings_.exclusive);
    std::unique_ptr<Cursor> c(new Cursor(*this, db, def->name, alias));
    Status s = c->open(*def, exclusive);
    if (!s) return s;
    // Set before top(), so that the cursor starts on the first record of this order.
    if (!o.order.empty()) {
        if (s = c->setOrder(o.order); !s) return s;
    }
    (void)c->top();
    Cursor* raw = c.get();
    cursors_.emplace(key(alias), std::move(c));
    if (!o.noSelect) selected_ = key(alias);
    return raw;
}

Result<Cursor*> Workspace::useFile(const std::filesystem::path& file, const UseOptions& o) {
    // Different spellings of one path, such as a/../b and b, give one key and share one open
    // database. It stays in freeFiles_ until closeAll, even when its cursors are closed.
    std::string k = std::filesystem::absolute(file).lexically_normal().string();
    std::shared_ptr<Database> db;
    if (auto it = freeFiles_.find(k); it != freeFiles_.end()) {
        db = it->second;
    } else {
        auto opened = Database::open(file, Database::Mode::Shared, false, settings_.lockRetry);
        if (!opened) return opened.status();
        db = *opened;
        freeFiles_.emplace(k, db);
    }
    auto names = db->tableNames();
    if (names.empty())
        return Status::fail(err::FileNotFound, "Datei " + file.string() + " enthält keine Tabelle");
    return use(db, names.front(), o);
}

Result<Cursor*> Workspace::selectInto(std::string_view alias, Cursor& source, const SelectQuery& query) {
    return openTemporary(alias, source.database(), [&](Cursor& c) { return c.fillFrom(source, query); });
}

Result<Cursor*> Workspace::createCursor(std::string_view alias, const std::vector<FieldDef>& fields) {
    // Made once and shared by later calls; after closeAll the next call opens a new one.
    if (!private_) {
        auto db = Database::openPrivate();
        if (!db) return db.status();
        private_ = *db;
    }
    return openTemporary(alias, private_, [&](Cursor& c) { return c.createEmpty(fields); });
}

Result<Cursor*> Workspace::openTemporary(std::string_view alias, const std::shared_ptr<Database>& db,
                                         const std::function<Status(Cursor&)>& fill) {
    std::string a(alias);
    if (!validName(a)) return Status::fail(err::InvalidValue, "Ungültiger Aliasname \"" + a + "\"");
    if (cursors_.count(key(a))) {
        if (Status s = close(a); !s) return s;  // a new cursor under an open alias replaces it
    }
    // The counter separates the temporary tables of this workspace, the address those of other
    // workspaces alive in the same process.
    std::string temp = "_kvc_" + std::to_string(++tempCounter_) + "_" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(this));
    std::unique_ptr<Cursor> c(new Cursor(*this, db, temp, a));
    // An open cursor of this name is already closed by now, so when fill fails the alias stays
    // free.
    Status s = fill(*c);
    if (!s) return s;
    (void)c->top();
    Cursor* raw = c.get();
    cursors_.emplace(key(a), std::move(c));
    selected_ = key(a);
    return raw;
}

Cursor* Workspace::cursor(std::string_view alias) const {
    auto it = cursors_.find(key(alias));
    return it == cursors_.end() ? nullptr : it->second.get();
}

std::vector<std::string> Workspace::aliases() const {
    std::vector<std::string> out;
    for (const auto& [k, c] : cursors_) out.push_back(c->alias());
    return out;
}

Status Workspace::select(std::string_view alias) {
    if (alias.empty()) {
        selected_.clear();
        return Status::ok();
    }
    if (!cursor(alias))
        return Status::fail(err::AliasNotFound, "Alias " + std::string(alias) + " nicht gefunden");
    selected_ = key(alias);
    return Status::ok();
}

Cursor* Workspace::selected() const { return selected_.empty() ? nullptr : cursor(selected_); }

std::string Workspace::selectedAlias() const {
    Cursor* c = selected();
    return c ? c->alias() : std::string();
}

Status Workspace::close(std::string_view alias) {
    auto it = cursors_.find(key(alias));
    if (it == cursors_.end())
        return Status::fail(err::AliasNotFound, "Alias " + std::string(alias) + " nicht gefunden");
    // Compared before erase, which ends the life of it->first. No other alias is selected in its
    // place.
    if (selected_ == it->first) selected_.clear();
    cursors_.erase(it);
    return Status::ok();
}

void Workspace::closeAll() {
    cursors_.clear();
    selected_.clear();
    freeFiles_.clear();
    private_.reset();
}

}  // namespace kalvera::tables
