/*
 * Converts the lock file's name to the file system's encoding and leaves the locking to the
 * platform layer.
 */
#include "frame/app/startsperre.h"

#include <QFile>

namespace kalvera {

bool startsperreBelegt(const QString& datei) {
    return os::StartLock::heldElsewhere(QFile::encodeName(datei).toStdString());
}

Result<os::StartLock> startsperreNehmen(const QString& datei) {
    return os::StartLock::take(QFile::encodeName(datei).toStdString());
}

}  // namespace kalvera
