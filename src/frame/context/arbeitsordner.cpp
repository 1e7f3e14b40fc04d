/*
 * Derives the working folder's path from the temporary folder and a process id, and leaves the
 * deleting to the platform layer.
 */
#include "frame/context/arbeitsordner.h"

#include <QCoreApplication>
#include <QDir>

#include "frame/context/globale.h"
#include "platform/os/processtable.h"
#include "platform/os/workfolders.h"

namespace kalvera {

namespace {
QString tempordner(const globale& g) {
    return g.systemp.isEmpty() ? g.sys2008 + QStringLiteral("/temp") : g.systemp;
}
}  // namespace

QString arbeitsordner(const globale& g) {
    // While pidna is still 0, Qt supplies the id; with pidna 4711 the folder ends in "/4711".
    const long long pid = g.pidna > 0 ? g.pidna : QCoreApplication::applicationPid();
    return QDir(tempordner(g)).filePath(QString::number(pid));
}

Status eigenenArbeitsordnerEntfernen(const globale& g) {
    return os::removeWorkFolder(arbeitsordner(g).toStdString());
}

Result<int> verwaisteArbeitsordnerEntfernen(const globale& g, const os::ProcessTable& prozesse,
                                            const QString& programmname) {
    auto tabelle = prozesse.list();
    // Without the process list, running programs could not be told from ended ones, so nothing is
    // removed.
    if (!tabelle) return tabelle.status();
    return os::removeAbandonedWorkFolders(tempordner(g).toStdString(), "", *tabelle,
                                          programmname.toStdString());
}

}  // namespace kalvera
