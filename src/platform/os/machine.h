#pragma once
// Who and where the program runs: the machine identification "<computer name>#<log-on name>" and the
// operating system's texts.

#include <string>

namespace kalvera::os {

std::string computerName();
std::string logonName();
std::string machineIdentity();  // computerName() + "#" + logonName()

struct OsInfo {
    std::string system;   // "Linux"
    std::string build;    // the kernel release, "6.1.0-18-amd64"
    std::string version;  // the kernel's version text, "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 ..."
    std::string machine;  // "x86_64"
};
OsInfo osInfo();

}  // namespace kalvera::os
