#include "frame/logon/rechfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "frame/context/arbeitsordner.h"
#include "frame/context/globale.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/fehlerbehandlung.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

using tables::FieldDef;
using tables::Value;

int makeverzfile(globale& g, tables::Workspace& aufrufer, const QString& relverz, const QString&,
                 const QString& dateinamen, const QString& maske) {
    const std::string gewaehlt = aufrufer.selectedAlias();
    // The table is filled in a workspace of its own, so that no handle of it stays open afterwards.
    tables::Workspace ws(tables::Settings::unbuffered());
    const QString ordner = arbeitsordner(g);
    QDir().mkpath(ordner);
    const QString datei = QDir(ordner).filePath(dateinamen + QStringLiteral(".dbf"));
    const tables::TableDef def{dateinamen.toStdString(),
                               {FieldDef::C("fn", 64), FieldDef::I("fs"), FieldDef::D("fd"),
                                FieldDef::C("ft", 5), FieldDef::C("ftype1", 1)},
                               {{"ffdes", "DTOS(fd) + ft", "", true}}};
    if (!tables::Database::createFreeTable(pfad(datei), def)) return 0;
    tables::UseOptions o;
    o.alias = dateinamen.toStdString();
    o.noSelect = true;
    auto c = ws.useFile(pfad(datei), o);
    if (!c) return 0;

    // The folder is listed by its path; the program's current folder never changes.
    const QDir verzeichnis(QDir(g.sys2008).filePath(relverz));
    int zahl = 0;
    Status ergebnis = Status::ok();
    if (!verzeichnis.exists()) {
        if (g.dialoge) {
            ui::Message m;
            m.text = QStringLiteral("Das Verzeichnis ") + relverz + QStringLiteral(" fehlt!");
            m.title = QStringLiteral("makeverzfile");
            m.icon = ui::Icon::Exclamation;
            m.explains = true;
            g.dialoge->messageBox(m);
        }
    } else {
        const QFileInfoList dateien =
            verzeichnis.entryInfoList({maske}, QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& f : dateien) {
            if (f.isHidden()) continue;
            tables::Cursor& t = *c.value();
            const QDateTime geaendert = f.lastModified();
            Status s = t.appendBlank();
            if (s)
                s = t.replace({{"fn", wert(f.fileName().toUpper())},
                               {"fs", Value(static_cast<long long>(f.size()))},
                               {"fd", wert(geaendert.date())},
                               {"ft", wert(geaendert.time().toString(QStringLiteral("hh:mm")))},
                               {"ftype1", Value(f.isWritable() ? "." : "R")}});
            if (!s) {
                ergebnis = s;
                break;
            }
            ++zahl;
        }
        if (ergebnis) ergebnis = c.value()->commit();
        if (!ergebnis) {
            // the list holds what was committed: nothing of this run
            c.value()->revert();
            zahl = 0;
            (void)fehlermelden(g, QStringLiteral("makeverzfile"), dateinamen, ergebnis);
        }
    }
    proceedDespite(ws.close(dateinamen.toStdString()), "closing an alias opened here only drops it");
    proceedDespite(aufrufer.select(gewaehlt), "the caller's alias may be gone; then none is selected");
    return zahl;
}

}  // namespace kalvera
