#pragma once
// The start lock file pvsperre.dbf of the program folder. It counts only while a running program holds its
// OS lock: a file left behind by a crash does not block the next start.

#include <QString>

#include "platform/os/filelock.h"

namespace kalvera {

// True when a running program holds the lock file; a file that cannot be examined counts as held.
bool startsperreBelegt(const QString& datei);

// Creates the lock file when missing and takes its lock.
Result<os::FileLock> startsperreNehmen(const QString& datei);

}  // namespace kalvera
