/*
 * Queries the system for host, user and kernel texts; a failed query gives an empty result, except
 * that the user falls back to the environment and then to the numeric id.
 */
#include "platform/os/machine.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace kalvera::os {

std::string computerName() {
    char name[HOST_NAME_MAX + 1] = {};
    // The last byte stays zero, so a name that fills the buffer is still terminated.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string logonName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry; only a null found tells that case.
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name) {
        return found->pw_name;
    }
    for (const char* var : {"USER", "LOGNAME"}) {
        if (const char* v = std::getenv(var); v && *v) return v;
    }
    return std::to_string(geteuid());
}

std::string machineIdentity() { return computerName() + "#" + logonName(); }

OsInfo osInfo() {
    utsname u{};
    if (uname(&u) != 0) return {};
    return {u.sysname, u.release, u.version, u.machine};
}

}  // namespace kalvera::os
