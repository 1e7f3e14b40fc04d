#include "frame/logon/sperrtabelle.h"

#include "frame/services/tabellenwerte.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"

namespace kalvera {

Status sperrtabelle_schreiben(const QString& datei, const QDateTime& zeit) {
    const tables::TableDef def{"pvsperre", {tables::FieldDef::T("zeit")}, {}};
    if (Status s = tables::Database::createFreeTable(pfad(datei), def); !s) return s;
    tables::Workspace ws(tables::Settings::unbuffered());
    auto c = ws.useFile(pfad(datei));
    if (!c) return c.status();
    if (Status s = c.value()->appendBlank(); !s) return s;
    return c.value()->replace("zeit", wert(zeit));
}

}  // namespace kalvera
