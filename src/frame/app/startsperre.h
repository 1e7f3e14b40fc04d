#pragma once
// The start lock file pvsperre.dbf of the program folder. It counts only while a running program holds its
// OS lock: a file left behind by a crash does not block the next start.

#include <QString>

#include "platform/os/startlock.h"

namespace kalvera {

// True when a running program holds the lock file; a file that cannot be examined counts as held.
bool startsperreBelegt(const QString& datei);

// Takes the lock file's lock in one step, creating the file when missing (err::FileInUse while held).
Result<os::StartLock> startsperreNehmen(const QString& datei);

}  // namespace kalvera
