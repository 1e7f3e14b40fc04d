/*
 * Lists the files of a folder into a table, one row per file with name, size, date, time and a
 * mark for write access. The three public functions share one path: dateienlisten reads the
 * folder, ordnerfehlt reports a missing one, zeilenanfuegen appends and commits the rows, and the
 * number of files is returned. makeverzfile creates a table and closes it again, updaterechfiles
 * refills one that is already open, and anzdir creates one, leaves it open and shows it. An open
 * table given to updaterechfiles needs the columns of listendefinition.
 */
#include "frame/logon/rechfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "frame/context/arbeitsordner.h"
#include "frame/context/globale.h"
#include "frame/forms/datenblattfenster.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/fehlerbehandlung.h"
#include "platform/os/paths.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

using tables::FieldDef;
using tables::Value;

namespace {

// DTOS writes the date as yyyymmdd, so that text order is time order: 5 March 2024, 09:07 gives
// "2024030509:07".
constexpr const char* schluessel = "DTOS(fd) + ft";

// `zeitbreite` is the width of ft and must not be smaller than the one given to zeilenanfuegen, or
// the time would not fit. Both tags use the same key and differ in direction; ffasc is added on
// request only.
tables::TableDef listendefinition(const QString& name, int zeitbreite, bool aufsteigend) {
    tables::TableDef def{name.toStdString(),
                         {FieldDef::C("fn", 64), FieldDef::I("fs"), FieldDef::D("fd"),
                          FieldDef::C("ft", zeitbreite), FieldDef::C("ftype1", 1)},
                         {{"ffdes", schluessel, "", true}}};
    if (aufsteigend) def.tags.push_back({"ffasc", schluessel, "", false});
    return def;
}

// The files of the folder that match the mask (letter case ignored), folders and hidden files left out;
// none when the folder is missing, which the caller is told through `fehlt`.
QFileInfoList dateienlisten(const QString& ordner, const QString& maske, bool& fehlt) {
    const QDir verzeichnis(ordner);
    // A missing folder and an empty one both give an empty list; `fehlt` is what tells them apart.
    fehlt = !verzeichnis.exists();
    if (fehlt) return {};
    // The entries stay in the order the file system gives them; sorting is left to the tags of the
    // table.
    QFileInfoList aus;
    // name filters compare whatever the case of the names
    for (const QFileInfo& f :
         verzeichnis.entryInfoList({maske}, QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort))
        if (!f.isHidden()) aus << f;
    return aus;
}

void ordnerfehlt(globale& g, const QString& ordner, const QString& programm) {
    if (!g.dialoge) return;
    ui::Message m;
    m.text = QStringLiteral("Das Verzeichnis ") + ordner + QStringLiteral(" fehlt!");
    m.title = programm;
    m.icon = ui::Icon::Exclamation;
    m.explains = true;
    g.dialoge->messageBox(m);
}

// Stops at the first row that fails and commits once, after the last one. On a failure nothing has
// been committed here, and makeverzfile and updaterechfiles call revert on the cursor.
Status zeilenanfuegen(tables::Cursor& t, const QFileInfoList& dateien, bool ohneEndung, int zeitbreite) {
    for (const QFileInfo& f : dateien) {
        if (Status s = t.appendBlank(); !s) return s;
        const QDateTime geaendert = f.lastModified();
        const QString name = f.fileName().toUpper();
        // The text has eight characters with leading zeros: width 5 cuts "14:03:59" to "14:03",
        // width 8 keeps it whole.
        const QString zeit = geaendert.time().toString(QStringLiteral("hh:mm:ss")).left(zeitbreite);
        // Without the ending, "RE1001.V2.PDF" is stored as "RE1001", so files that differ only
        // after the first dot get rows of the same name. ftype1 is "R" when the running user may
        // not write the file.
        if (Status s = t.replace({{"fn", wert(ohneEndung ? name.section(QLatin1Char('.'), 0, 0) : name)},
                                  {"fs", Value(static_cast<long long>(f.size()))},
                                  {"fd", wert(geaendert.date())},
                                  {"ft", wert(zeit)},
                                  {"ftype1", Value(f.isWritable() ? "." : "R")}});
            !s)
            return s;
    }
    return t.commit();
}

}  // namespace

int makeverzfile(globale& g, tables::Workspace& aufrufer, const QString& relverz, const QString&,
                 const QString& dateinamen, const QString& maske) {
    const std::string gewaehlt = aufrufer.selectedAlias();
    // The table is filled in a workspace of its own, so that no handle of it stays open afterwards.
    tables::Workspace ws(tables::Settings::unbuffered());
    const QString ordner = arbeitsordner(g);
    QDir().mkpath(ordner);
    const QString datei = QDir(ordner).filePath(dateinamen + QStringLiteral(".dbf"));
    // A result of 0 stands for a table that could not be made or opened as well as for a folder
    // without matching files.
    if (!tables::Database::createFreeTable(pfad(datei), listendefinition(dateinamen, 5, false))) return 0;
    tables::UseOptions o;
    o.alias = dateinamen.toStdString();
    o.noSelect = true;
    auto c = ws.useFile(pfad(datei), o);
    if (!c) return 0;

    // The folder is listed by its path; the program's current folder never changes.
    bool fehlt = false;
    // The folder is read after the table has been made, so a missing folder still leaves an empty
    // table behind.
    const QFileInfoList dateien = dateienlisten(QDir(g.sys2008).filePath(relverz), maske, fehlt);
    if (fehlt) ordnerfehlt(g, relverz, QStringLiteral("makeverzfile"));
    int zahl = 0;
    if (!fehlt) {
        // The count is set only after the commit, so it never speaks of rows that were not
        // written.
        if (Status s = zeilenanfuegen(*c.value(), dateien, false, 5); s) {
            zahl = static_cast<int>(dateien.size());
        } else {
            // the list holds what was committed: nothing of this run
            c.value()->revert();
            (void)fehlermelden(g, QStringLiteral("makeverzfile"), dateinamen, s);
        }
    }
    proceedDespite(ws.close(dateinamen.toStdString()), "closing an alias opened here only drops it");
    proceedDespite(aufrufer.select(gewaehlt), "the caller's alias may be gone; then none is selected");
    return zahl;
}

int updaterechfiles(globale& g, tables::Workspace& ws, const QString& relverz, const QString& alina,
                    const QString& maske) {
    programmrahmen rahmen(g, QStringLiteral("updaterechfiles"));
    const std::string gewaehlt = ws.selectedAlias();
    tables::Cursor* t = ws.cursor(alina.toStdString());
    // Reported as a failed SELECT when an error handler is set. The folder has not been read yet,
    // and no table has been changed.
    if (!t) {
        if (g.fehlerbehandlung)
            g.fehlerbehandlung(
                g, {err::AliasNotFound, QStringLiteral("Alias ") + alina + QStringLiteral(" nicht gefunden"),
                    QStringLiteral("SELECT ") + alina, QStringLiteral("updaterechfiles"), 0});
        return 0;
    }
    bool fehlt = false;
    const QFileInfoList dateien = dateienlisten(QDir(g.sys2008).filePath(relverz), maske, fehlt);
    // After the message the refill still runs with an empty list, so the rows of the earlier
    // refresh go even when the folder is missing.
    if (fehlt) ordnerfehlt(g, relverz, QStringLiteral("updaterechfiles"));
    int zahl = 0;
    // Deleting and appending count as one operation for mitfehlerbehandlung. Either failure
    // reverts the cursor before its status is handed on, so that half a refill is not left
    // pending.
    const Status s = mitfehlerbehandlung(g, QStringLiteral("updaterechfiles"), 0,
                                         QStringLiteral("APPEND rechfiles"), [&]() -> Status {
                                             auto weg = t->deleteWhere(".T.");
                                             if (!weg) {
                                                 t->revert();
                                                 return weg.status();
                                             }
                                             Status a = zeilenanfuegen(*t, dateien, true, 5);
                                             if (!a) t->revert();
                                             return a;
                                         });
    if (s) zahl = static_cast<int>(dateien.size());
    // A failed move to the first row does not change the count; the rows are committed by then.
    if (Status oben = t->top(); !oben) zahl = s ? zahl : 0;
    proceedDespite(ws.select(gewaehlt), "the caller's alias may be gone; then none is selected");
    return zahl;
}

int anzdir(globale& g, tables::Workspace& ws, const QString& dirpfad, const QString& alina) {
    programmrahmen rahmen(g, QStringLiteral("anzdir"));
    // The one name serves as file name, alias and title of the sheet.
    const QString name = alina.trimmed().isEmpty() ? QStringLiteral("files") : alina.trimmed();
    // Checked before the name becomes part of a path; a refused name ends the call before any file
    // or alias is touched.
    if (!os::checkName(name.toStdString())) return 0;
    const std::string gewaehlt = ws.selectedAlias();
    const QString ordner = arbeitsordner(g);
    QDir().mkpath(ordner);
    const QString datei = QDir(ordner).filePath(name + QStringLiteral(".dbf"));
    proceedDespite(ws.close(name.toStdString()), "the table file is made anew next; an alias not open is no failure");
    // Unlike makeverzfile, which leaves this to its caller, an old table file is removed here. One
    // that cannot be removed ends the call, since the new table needs the same file name.
    if (QFile::exists(datei) && !tables::Database::removeTableFile(pfad(datei))) return 0;
    // Width 10 leaves room for the eight characters of the full time that are written below.
    if (!tables::Database::createFreeTable(pfad(datei), listendefinition(name, 10, true))) return 0;
    tables::UseOptions o;
    o.alias = name.toStdString();
    o.noSelect = true;
    auto c = ws.useFile(pfad(datei), o);
    if (!c) return 0;
    bool fehlt = false;
    // `dirpfad` is used as given, not looked up below g.sys2008 as `relverz` is in the other two
    // functions.
    const QFileInfoList dateien = dateienlisten(dirpfad, QStringLiteral("*.*"), fehlt);
    if (fehlt) ordnerfehlt(g, dirpfad, QStringLiteral("anzdir"));
    int zahl = 0;
    if (Status s = zeilenanfuegen(*c.value(), dateien, false, 8); s) zahl = static_cast<int>(dateien.size());
    // With ffdes set, the first row is the newest file. The sheet needs the order, the move and a
    // main window; the count is returned without them too.
    if (Status s = c.value()->setOrder("ffdes"); s && c.value()->top()) {
        if (g.bildschirm) {
            auto* blatt = new datenblattfenster(*c.value(), name, g.bildschirm);
            // Closing the sheet deletes only the window object; the alias is not closed here and
            // stays open in `ws` for the caller.
            blatt->setAttribute(Qt::WA_DeleteOnClose);
            blatt->show();
        }
    }
    proceedDespite(ws.select(gewaehlt), "the caller's alias may be gone; then none is selected");
    return zahl;
}

}  // namespace kalvera
