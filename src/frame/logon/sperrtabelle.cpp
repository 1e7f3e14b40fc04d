#include "frame/logon/sperrtabelle.h"

#include <QFile>

#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"

namespace kalvera {

Status sperrtabelle_schreiben(const QString& datei, const QDateTime& zeit) {
    const tables::TableDef def{"pvsperre", {tables::FieldDef::T("zeit")}, {}};
    // The file may be new and empty, a table left by an earlier start, or anything else left behind: what is
    // not a table is emptied in place (never removed, the caller holds its lock) and made one.
    auto db = tables::Database::open(pfad(datei), tables::Database::Mode::Shared, true);
    if (!db) {
        if (!QFile::resize(datei, 0)) return db.status();
        db = tables::Database::open(pfad(datei), tables::Database::Mode::Shared, true);
        if (!db) return db.status();
    }
    if (auto made = db.value()->ensureTable(def); !made) return made.status();
    tables::Workspace ws(tables::Settings::unbuffered());
    auto c = ws.use(db.value(), def.name);
    if (!c) return c.status();
    tables::Cursor& k = *c.value();
    if (Status s = k.top(); !s) return s;
    if (k.eof()) {
        if (Status s = k.appendBlank(); !s) return s;
    }
    return k.replace("zeit", wert(zeit));
}

}  // namespace kalvera
