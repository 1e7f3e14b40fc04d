#pragma once
// The program's own process, the other processes of the machine, and whether the program runs with the
// rights of the system's administrator.

#include <QString>

namespace kalvera {

struct globale;
namespace os {
class ProcessTable;
}

// The program's own process id. Sets g.prozesszahl to the number of running processes whose executable
// is named `cprozess` (letter case counts), this one included; 0 when this process is not among them or
// the process list cannot be read.
long long pid(globale& g, const os::ProcessTable& tabelle, const QString& cprozess);

// The process id of the first process of `cprozess` listed after the process `pidu`; 0 when none, or when
// another process of the image of `pidu` is listed first.
long long pidnext(globale& g, const os::ProcessTable& tabelle, const QString& cprozess, long long pidu);

// Builds the process table `tasks` and shows it in a data sheet from the first row whose image name holds
// `cprozess`. Always 0.
int Tasks(globale& g, const os::ProcessTable& tabelle, const QString& cprozess);

// Writes the plain process list into <systemp>/<mark>/taskliste.txt and shows it as text.
void tasklistshow(globale& g, const os::ProcessTable& tabelle);

// Whether the program runs with the rights of the system's administrator.
bool ladmin();

}  // namespace kalvera
