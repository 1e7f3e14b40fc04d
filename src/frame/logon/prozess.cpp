/*
 * Reads the machine's process list and turns it into a process id, an instance count, a data sheet
 * or a text file. The functions that take an os::ProcessTable work from the list as it stands at
 * the call, and a list that cannot be read gives a fallback value. Results are left behind too:
 * pid sets g.prozesszahl, Tasks leaves the alias `tasks` open for its sheet, tasklistshow writes a
 * file. No order of calls is needed between them.
 */
#include "frame/logon/prozess.h"

#include <unistd.h>

#include <QDir>
#include <QFile>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/forms/datenblattfenster.h"
#include "frame/services/prozessliste.h"
#include "frame/services/tabellenwerte.h"
#include "frame/services/tasks.h"
#include "platform/os/processtable.h"
#include "platform/tables/workspace.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {
// Without g.dialoge the failure stays silent, so the callers still have to return their own 0.
void nichtErstellt(globale& g, const QString& datei, const QString& titel) {
    if (!g.dialoge) return;
    ui::Message m;
    m.text = datei + QStringLiteral(" konnte nicht erstellt werden!");
    m.title = titel;
    m.explains = true;
    g.dialoge->messageBox(m);
}
QString marke(const globale& g) { return g.nutzer ? g.nutzer->kennzeichen.trimmed() : QString(); }
}  // namespace

long long pid(globale& g, const os::ProcessTable& tabelle, const QString& cprozess) {
    // Reset first, so that an unreadable list or a foreign name leaves 0 and not the count of an
    // earlier call.
    g.prozesszahl = 0;
    const int eigene = os::ownPid();
    const auto liste = tabelle.list();
    if (!liste) return eigene;
    // Instances are counted only when this process is one of them: a program of that name that this
    // process is not does not make it an instance.
    const auto gleiche = os::processesNamed(liste.value(), cprozess.toStdString());
    // With own id 812 and the name held by 640 and 812 the count becomes 2; held by 640 alone it
    // stays 0.
    for (const auto& p : gleiche)
        if (p.pid == eigene) g.prozesszahl = static_cast<int>(gleiche.size());
    return eigene;
}

long long pidnext(globale& g, const os::ProcessTable& tabelle, const QString& cprozess, long long pidu) {
    programmrahmen rahmen(g, QStringLiteral("pidnext"));
    const auto liste = tabelle.list();
    if (!liste) {
        nichtErstellt(g, QStringLiteral("Prozessliste"),
                      QStringLiteral("pidnext(") + cprozess + QLatin1Char(')'));
        return 0;
    }
    // The search runs on the CSV form of the list, not on the process entries that pid compares.
    return pidnextAusListe(tasklisteCsv(*liste), cprozess, pidu);
}

int Tasks(globale& g, const os::ProcessTable& tabelle, const QString& cprozess) {
    programmrahmen rahmen(g, QStringLiteral("Tasks"));
    auto r = tasksaufbauen(g, tabelle);
    if (!r) {
        nichtErstellt(g, taskslistendatei(g), QStringLiteral("Kalvera->Tasks()"));
        return 0;
    }
    // The table file is already built here; without a main workspace there is just nothing to open
    // it in.
    if (!g.hauptarbeitsbereich) return 0;
    tables::Workspace& ws = *g.hauptarbeitsbereich;
    const std::string gewaehlt = ws.selectedAlias();
    proceedDespite(ws.close("tasks"), "the table is built anew next; an alias not open is no failure");
    tables::UseOptions o;
    o.alias = "tasks";
    o.noSelect = true;
    auto c = ws.useFile(pfad(tasksdatei(g)), o);
    if (!c) return 0;
    // from the first row of the program on; none holds it: an empty sheet
    auto erste = c.value()->locate("AT(?1, pname) > 0", {wert(cprozess)});
    // AT finds the name anywhere in pname. A first hit in record 7 gives the filter RECNO() >= 7,
    // so later rows show whatever their image; no hit gives -1 and the filter .F., which hides
    // every row.
    const long long ab = erste && *erste ? c.value()->recno() : -1;
    if (Status s =
            ab > 0 ? c.value()->setFilter("RECNO() >= ?1", {tables::Value(ab)}) : c.value()->setFilter(".F.");
        !s)
        return 0;
    if (Status s = c.value()->top(); !s) return 0;
    auto* blatt = new datenblattfenster(*c.value(), QStringLiteral("tasks"), g.bildschirm);
    // No pointer to the sheet is kept, so Qt has to delete it when it is closed.
    blatt->setAttribute(Qt::WA_DeleteOnClose);
    blatt->setFont(QFont(QStringLiteral("Courier")));
    blatt->show();
    proceedDespite(ws.select(gewaehlt), "the caller's alias may be gone; then none is selected");
    return 0;
}

void tasklistshow(globale& g, const os::ProcessTable& tabelle) {
    programmrahmen rahmen(g, QStringLiteral("tasklistshow"));
    const auto liste = tabelle.list();
    if (!liste || !g.dialoge) return;
    // g.systemp wins over the temp folder below g.sys2008; "/tmp/k" with the mark "ab" gives
    // "/tmp/k/ab".
    const QString ordner =
        QDir(g.systemp.isEmpty() ? QDir(g.sys2008).filePath(QStringLiteral("temp")) : g.systemp)
            .filePath(marke(g));
    QDir().mkpath(ordner);
    const QString text = tasklisteText(*liste).join(QLatin1Char('\n'));
    QFile f(QDir(ordner).filePath(QStringLiteral("taskliste.txt")));
    // The message below takes its text from memory, so the list is shown even when the file cannot
    // be opened.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) f.write(text.toUtf8() + "\n");
    ui::Message m;
    m.text = text;
    m.title = QStringLiteral("taskliste.txt");
    m.explains = true;
    g.dialoge->messageBox(m);
}

// The effective user id counts, so a program started through sudo answers true as well.
bool ladmin() { return ::geteuid() == 0; }

}  // namespace kalvera
