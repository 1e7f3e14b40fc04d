#pragma once
// The process table `tasks` of the task bar: the machine's plain process list cut into its fixed columns.

#include <QString>

#include "platform/result.h"

namespace kalvera {

struct globale;
namespace os {
class ProcessTable;
}

// <systemp>/tasks_<mark>.dbf and the plain list it is read from, <systemp>/xxx_<mark>.txt.
QString tasksdatei(const globale& g);
QString taskslistendatei(const globale& g);

// Writes the plain list of the process table into the list file and builds the table `tasks` from it anew,
// one row per line (the heading lines included). Answers the number of rows.
Result<int> tasksaufbauen(globale& g, const os::ProcessTable& prozesse);

}  // namespace kalvera
