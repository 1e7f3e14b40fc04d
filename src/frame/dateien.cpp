/*
 * Copies, moves and takes apart file names for the frame. Both copy functions share kopieren and
 * differ in block size, trimming of the names and progress display; failures come back as a Status
 * or as false.
 */
#include "frame/dateien.h"

#include <QFile>
#include <QSaveFile>

#include "frame/globale.h"
#include "frame/texte.h"
#include "platform/os/filemove.h"
#include "platform/ui/dialogs.h"

namespace kalvera {

namespace {

Status kopieren(const QString& quelle, const QString& ziel, qint64 blockgroesse,
                const std::function<void(qint64 rest)>& vorBlock) {
    QFile ein(quelle);
    if (!ein.open(QIODevice::ReadOnly)) return Status::fail(err::FileNotFound, quelle.toStdString());
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // copy leaves an existing target as it was.
    QSaveFile aus(ziel);
    if (!aus.open(QIODevice::WriteOnly)) return Status::fail(err::Io, ziel.toStdString());
    // The size is taken once: an empty source skips the loop and still yields an empty target.
    qint64 rest = ein.size();
    while (rest > 0) {
        if (vorBlock) vorBlock(rest);
        const QByteArray block = ein.read(std::min(rest, blockgroesse));
        // An empty block while bytes are still due means the read failed; without this test the
        // loop would not end.
        if (block.isEmpty() || aus.write(block) != block.size()) {
            aus.cancelWriting();
            return Status::fail(err::Io, ziel.toStdString());
        }
        rest -= block.size();
    }
    if (!aus.commit()) return Status::fail(err::Io, ziel.toStdString());
    return Status::ok();
}

}  // namespace

Status filecopy(const QString& quelle, const QString& ziel) {
    return kopieren(quelle.trimmed(), ziel.trimmed(), 1 << 16, {});
}

Status hfilecopy(globale& g, const QString& quelle, const QString& ziel) {
    // The callback gets the bytes still to copy before each block: 2500 bytes show 2500, 1500 and
    // 500.
    return kopieren(quelle, ziel, 1000, [&g](qint64 rest) {
        if (g.dialoge)
            g.dialoge->waitWindow(QStringLiteral(">>>") + QString::number(rest).rightJustified(10), 10);
    });
}

bool filemove(const QString& quelle, const QString& ziel) {
    if (!QFile::exists(quelle)) return false;
    return os::moveFile(QFile::encodeName(quelle).toStdString(), QFile::encodeName(ziel).toStdString())
        .isOk();
}

QString filename(const QString& pfad) {
    const QString text = rtrim(pfad);
    // Without a slash lastIndexOf gives -1, so the text is taken from position 0, that is, whole.
    return text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
}

QString dateinamen(const QString& pfad) {
    // Paths written by the program use "/", paths taken over from older data "\".
    const QString text = rtrim(pfad);
    const qsizetype ordner =
        std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    QString name = text.mid(ordner + 1);
    // Cuts at the first dot, not the last: "daten/liste.alt.dbf" gives "liste".
    const qsizetype punkt = name.indexOf(QLatin1Char('.'));
    if (punkt >= 0) name.truncate(punkt);
    return name;
}

}  // namespace kalvera
