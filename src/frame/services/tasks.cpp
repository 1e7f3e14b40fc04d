/*
 * Takes the process list once, writes it as text lines into the list file and fills a new table
 * with the same lines cut into columns. The rows come from the lines in memory, not from reading
 * the file back. The first failing step ends the work, so the list file may be new while the table
 * is missing or incomplete.
 */
#include "frame/services/tasks.h"

#include <QDir>
#include <QFile>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/services/prozessliste.h"
#include "frame/services/tabellenwerte.h"
#include "platform/os/processtable.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"

namespace kalvera {

namespace {
QString tempordner(const globale& g) {
    return g.systemp.isEmpty() ? QDir(g.sys2008).filePath(QStringLiteral("temp")) : g.systemp;
}
// Without a user the mark is empty and the files are called "tasks_.dbf" and "xxx_.txt".
QString marke(const globale& g) { return g.nutzer ? g.nutzer->kennzeichen.trimmed() : QString(); }
}  // namespace

QString tasksdatei(const globale& g) {
    return QDir(tempordner(g)).filePath(QStringLiteral("tasks_") + marke(g) + QStringLiteral(".dbf"));
}

QString taskslistendatei(const globale& g) {
    return QDir(tempordner(g)).filePath(QStringLiteral("xxx_") + marke(g) + QStringLiteral(".txt"));
}

Result<int> tasksaufbauen(globale& g, const os::ProcessTable& prozesse) {
    auto tabelle = prozesse.list();
    // The list is fetched before a file is touched, so a failure here leaves the files of the
    // previous run as they were.
    if (!tabelle) return tabelle.status();
    const QStringList zeilen = tasklisteText(*tabelle);
    QDir().mkpath(tempordner(g));

    QFile text(taskslistendatei(g));
    if (!text.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return Result<int>::fail(err::FileAccessDenied, text.errorString().toStdString());
    // The join puts line ends between the lines; the added one closes the last line.
    text.write(zeilen.join(QLatin1Char('\n')).toUtf8() + "\n");
    text.close();

    using tables::FieldDef;
    // Names and widths must agree with `taskzeile`, whose columns go into these fields unchanged;
    // together they are 200 characters wide.
    const tables::TableDef def{"tasks",
                               {FieldDef::C("pname", 26), FieldDef::C("cpid", 9), FieldDef::C("sname", 17),
                                FieldDef::C("snr", 12), FieldDef::C("spn", 16), FieldDef::C("rest", 120)},
                               {}};
    const QString datei = tasksdatei(g);
    QFile::remove(datei);
    if (Status s = tables::Database::createFreeTable(pfad(datei), def); !s) return s;
    // A workspace of its own keeps this exclusive use apart from the tables open in the main
    // workspace.
    tables::Workspace ws(tables::Settings::unbuffered());
    tables::UseOptions o;
    o.alias = "tasks";
    o.exclusive = true;
    auto c = ws.useFile(pfad(datei), o);
    if (!c) return c.status();
    for (const QString& z : zeilen) {
        const taskzeile t = taskspalten(z);
        if (Status s = c.value()->appendBlank(); !s) return s;
        if (Status s = c.value()->replace({{"pname", wert(t.pname)},
                                           {"cpid", wert(t.cpid)},
                                           {"sname", wert(t.sname)},
                                           {"snr", wert(t.snr)},
                                           {"spn", wert(t.spn)},
                                           {"rest", wert(t.rest)}});
            !s)
            return s;
    }
    if (Status s = c.value()->commit(); !s) return s;
    proceedDespite(ws.close("tasks"), "closing an alias opened here only drops it");
    // Headings count as rows: 150 processes under two heading lines give 152.
    return static_cast<int>(zeilen.size());
}

}  // namespace kalvera
