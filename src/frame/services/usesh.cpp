/*
 * Makes sure a table is open under its trimmed name and then selects it on request. Opening runs
 * inside the error handler, with the database from the global state or, when there is none, one
 * opened from the program folder.
 */
#include "frame/services/usesh.h"

#include "frame/context/globale.h"
#include "frame/texts/fehlerbehandlung.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"

namespace kalvera {

Status usesh(globale& g, tables::Workspace& ws, const QString& name, bool noselect) {
    const std::string alias = name.trimmed().toStdString();
    if (!ws.isOpen(alias)) {
        Status offen = mitfehlerbehandlung(
            g, QStringLiteral("usesh"), 0, QStringLiteral("USE ") + name + " SHARED", [&]() -> Status {
                std::shared_ptr<tables::Database> db = g.datenbank;
                if (!db) {
                    auto eigene = tables::Database::openProgramFolder(g.sys2008.toStdString());
                    if (!eigene) return eigene.status();
                    db = *eigene;
                }
                tables::UseOptions o;
                o.alias = alias;
                o.exclusive = false;
                // Opening leaves the selection alone; the last line selects, so new and already
                // open tables are treated alike.
                o.noSelect = true;
                auto c = ws.use(db, alias, o);
                return c ? Status::ok() : c.status();
            });
        if (!offen) return offen;
    }
    return noselect ? Status::ok() : ws.select(alias);
}

Status usesh(globale& g, const QString& name, bool noselect) {
    // The other overload takes the workspace by reference, so null has to be caught before the
    // call.
    if (!g.hauptarbeitsbereich) return Status::fail(err::AliasNotFound, "kein Arbeitsbereich");
    return usesh(g, *g.hauptarbeitsbereich, name, noselect);
}

}  // namespace kalvera
