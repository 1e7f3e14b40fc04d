/*
 * Stores the number of running instances of a program in the shared state, 0 when the process list
 * fails, and returns its own process id.
 */
#include "frame/prozess.h"

#include "frame/globale.h"
#include "platform/os/processtable.h"

namespace kalvera {

long long pid(globale& g, const os::ProcessTable& tabelle, const QString& cprozess) {
    g.prozesszahl = 0;
    if (const auto liste = tabelle.list(); liste.isOk())
        g.prozesszahl = os::countInstances(liste.value(), cprozess.toStdString());
    return os::ownPid();
}

}  // namespace kalvera
