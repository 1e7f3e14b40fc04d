/*
 * Wraps the platform's copy and move for Qt paths and takes file names out of paths. Names are
 * turned into the local file encoding just before each platform call. The path functions work on
 * the text alone, except the folder search, which reads the disk.
 */
#include "frame/services/dateien.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "frame/context/globale.h"
#include "frame/texts/texte.h"
#include "platform/os/filemove.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

std::string lokal(const QString& pfad) { return QFile::encodeName(pfad).toStdString(); }

}  // namespace

Status filecopy(const QString& quelle, const QString& ziel) {
    return os::copyFile(lokal(quelle.trimmed()), lokal(ziel.trimmed()));
}

Status hfilecopy(globale& g, const QString& quelle, const QString& ziel) {
    // The callback is handed the bytes still to copy; without dialogs the copy runs silently.
    return os::copyFile(lokal(quelle), lokal(ziel), 1000, [&g](std::uint64_t rest) {
        if (g.dialoge)
            g.dialoge->waitWindow(QStringLiteral(">>>") + QString::number(rest).rightJustified(10), 10);
    });
}

bool filemove(const QString& quelle, const QString& ziel) {
    if (!QFile::exists(quelle)) return false;
    return os::moveFile(lokal(quelle), lokal(ziel)).isOk();
}

QString filename(const QString& pfad) {
    const QString text = rtrim(pfad);
    return text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
}

QString dateinamen(const QString& pfad) {
    // Paths written by the program use "/", paths taken over from older data "\".
    const QString text = rtrim(pfad);
    // Without a separator both searches give -1, so the name starts at 0 and the whole text is
    // kept.
    const qsizetype ordner =
        std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    QString name = text.mid(ordner + 1);
    const qsizetype punkt = name.indexOf(QLatin1Char('.'));
    if (punkt >= 0) name.truncate(punkt);
    return name;
}

QString dateiImOrdner(const QString& ordner, const QString& name) {
    const QDir dir(ordner);
    // The exact name is tried first, so it wins over a neighbour that differs only in case.
    if (QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
    for (const QString& vorhanden : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (vorhanden.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(vorhanden);
    return dir.filePath(name);
}

}  // namespace kalvera
