#pragma once
// The workstation as the program names it: machine name, log-on name, operating system.

#include <QString>

namespace kalvera {

// The machine name: the identification "<machine>#<log-on name>" before its "#", right-trimmed.
QString aplname(const QString& kennung);
QString aplname();
// The log-on name: at most 16 characters after the "#", trimmed.
QString anmname(const QString& kennung);
QString anmname();

// Name and release of the operating system, "Linux 6.1.0-18-amd64".
QString systembezeichnung();

}  // namespace kalvera
