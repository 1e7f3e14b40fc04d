#include "evaluation/rechentabellen.h"

#include <QFile>

#include "frame/context/globale.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/fehlerbehandlung.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

using tables::FieldDef;

namespace rechentabellendef {

tables::TableDef pv_save() {
    return {"pv_save",
            {FieldDef::C("nutzer", 5), FieldDef::T("zeit"), FieldDef::C("lskt", 50), FieldDef::M("ole1"),
             FieldDef::N("ss", 5), FieldDef::N("sl", 5)},
            {{"zeit", "zeit", "!DELETED()", true}}};
}

tables::TableDef pv_res() {
    return {"pv_res",
            {FieldDef::C("nutzer", 5), FieldDef::T("zeit"), FieldDef::N("znr", 3), FieldDef::C("anw", 80),
             FieldDef::C("kommentar", 80), FieldDef::C("pv_r", 80)},
            {{"zeit", "zeit", "!DELETED()", false}}};
}

tables::TableDef resultate() {
    // pvzahl has five digits: the first part of the key must step by 100000, or results from 10000 on would
    // sort into the next group.
    return {"resultate",
            {FieldDef::C("nutzer", 5), FieldDef::N("default", 2), FieldDef::N("pvzahl", 5),
             FieldDef::C("resultat", 120), FieldDef::C("pvtyp", 1)},
            {{"pvzahl", "100000 * default + pvzahl", "!DELETED()", false}}};
}

}  // namespace rechentabellendef

void crea_excl(globale& g, tables::Workspace& ws, const QString& alias, const QString& datei) {
    tables::TableDef def;
    if (alias == QLatin1String("pv_save"))
        def = rechentabellendef::pv_save();
    else if (alias == QLatin1String("pv_res"))
        def = rechentabellendef::pv_res();
    else if (alias == QLatin1String("resultate"))
        def = rechentabellendef::resultate();
    else {
        if (g.dialoge) g.dialoge->waitForKey(QStringLiteral("PV-Programmfehler ENTER"));
        return;
    }
    const QString programm = QStringLiteral("crea_excl");
    if (!QFile::exists(datei)) {
        if (Status s = tables::Database::createFreeTable(pfad(datei), def); !s) {
            (void)fehlermelden(g, programm, QStringLiteral("CREATE TABLE ") + datei, s);
            return;
        }
    }
    const std::string a = alias.toStdString();
    if (ws.isOpen(a)) proceedDespite(ws.close(a), "the table is made afresh below");
    tables::UseOptions o;
    o.alias = a;
    o.noSelect = true;
    if (auto r = ws.useFile(pfad(datei), o); !r)
        (void)fehlermelden(g, programm, QStringLiteral("USE ") + datei, r.status());
}

}  // namespace kalvera
