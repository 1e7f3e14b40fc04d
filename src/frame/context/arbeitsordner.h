#pragma once
// The running program's own folder for its working tables.

#include <QString>

#include "platform/result.h"

namespace kalvera {

struct globale;

namespace os {
class ProcessTable;
}

// <systemp>/<process id>: private to this instance, so that no other program on the same data folder
// uses its working tables; the log-off removes it, and so does the program's end.
QString arbeitsordner(const globale& g);

// Removes this program's working folder with everything in it.
Status eigenenArbeitsordnerEntfernen(const globale& g);

// Removes the working folders in <systemp> whose programs (processes of that executable name) no
// longer run: a program that crashed leaves its folder to the next start. Answers how many went.
Result<int> verwaisteArbeitsordnerEntfernen(const globale& g, const os::ProcessTable& prozesse,
                                            const QString& programmname);

}  // namespace kalvera
