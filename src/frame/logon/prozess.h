#pragma once
// The program's own process and the number of its running instances.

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

}  // namespace kalvera
