/*
 * Lays down the columns of the exchange tables and hands out a table of such a layout empty. The
 * name in a definition serves twice in ftptabelle_leer: as alias in the workspace and, with
 * ".dbf", as file name in the folder. Callers can therefore fill the returned cursor at once,
 * without looking for old rows.
 */
#include "ftp/ftptabellen.h"

#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"

namespace kalvera {

using tables::FieldDef;

namespace ftptabellen {

tables::TableDef crackstring() {
    return {"crackstring",
            {FieldDef::C("cfilename", 240), FieldDef::C("caltername", 14), FieldDef::I("nfilesize"),
             FieldDef::T("tcreate"), FieldDef::T("taccess"), FieldDef::T("twrite"), FieldDef::C("catt", 1)},
            {}};
}

// f1 and f2 are as wide as the parts that ftp_typteilen cuts.
tables::TableDef verzeichnis(const std::string& name) {
    return {name,
            {FieldDef::L("selmark"), FieldDef::C("f1", 64), FieldDef::C("f2", 3), FieldDef::I("fs"),
             FieldDef::T("flw"), FieldDef::C("att", 9)},
            {}};
}

tables::TableDef ftpdir() {
    return {"ftpdir",
            {FieldDef::C("d", 1), FieldDef::C("datei", 64), FieldDef::I("bytes"), FieldDef::T("zeit"),
             FieldDef::N("att", 3)},
            {}};
}

}  // namespace ftptabellen

Result<tables::Cursor*> ftptabelle_leer(tables::Workspace& ws, const std::filesystem::path& ordner,
                                        const tables::TableDef& def) {
    // def is not compared with an open table, which keeps the columns it has.
    if (tables::Cursor* c = ws.cursor(def.name)) {
        auto geloescht = c->deleteWhere("");
        if (!geloescht) return geloescht.status();
        if (c->buffered()) {
            if (Status s = c->commit(); !s) return s;
        }
        return c;
    }
    const std::filesystem::path datei = ordner / (def.name + ".dbf");
    std::error_code ec;
    if (std::filesystem::exists(datei, ec)) {
        if (Status s = tables::Database::removeTableFile(datei); !s) return s;
    }
    if (Status s = tables::Database::createFreeTable(datei, def); !s) return s;
    tables::UseOptions o;
    o.alias = def.name;
    // Keeps the caller's selected table current.
    o.noSelect = true;
    return ws.useFile(datei, o);
}

}  // namespace kalvera
