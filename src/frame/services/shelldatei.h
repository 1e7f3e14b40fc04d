#pragma once
// Runs an outside program and waits for the file it is to leave behind.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/result.h"

namespace kalvera {

struct globale;
namespace os {
class Processes;
}

struct shelldateiergebnis {
    bool vorhanden = false;       // the result file exists
    std::optional<int> exitcode;  // the program's exit status; none when it could not be started
    Status status;                // why it could not be started, or why the stale file stayed
    explicit operator bool() const { return vorhanden; }
};

// Runs `programm` with the argument list (never through a shell) and waits for its end; with `ausgabe` its
// standard output becomes the file `dn`. A result file left by an earlier run is deleted before the start,
// so only this run can make it exist. Then waits up to `sek` seconds, one wait window of a second each,
// for `dn` to exist.
shelldateiergebnis shelldatei(globale& g, os::Processes& prozesse, const QString& programm,
                              const QStringList& argumente, const QString& dn, int sek, bool ausgabe = false);

}  // namespace kalvera
