#include "frame/logon/prozess.h"

#include "frame/context/globale.h"
#include "platform/os/processtable.h"

namespace kalvera {

long long pid(globale& g, const os::ProcessTable& tabelle, const QString& cprozess) {
    g.prozesszahl = 0;
    const int eigene = os::ownPid();
    const auto liste = tabelle.list();
    if (!liste) return eigene;
    // Instances are counted only when this process is one of them: a program of that name that this
    // process is not does not make it an instance.
    const auto gleiche = os::processesNamed(liste.value(), cprozess.toStdString());
    for (const auto& p : gleiche)
        if (p.pid == eigene) g.prozesszahl = static_cast<int>(gleiche.size());
    return eigene;
}

}  // namespace kalvera
