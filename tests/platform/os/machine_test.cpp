/*
 * Compares the computer, user and system texts with what uname and the password database report,
 * so the expected values fit whichever machine runs the tests.
 */
#include "platform/os/machine.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

using namespace kalvera::os;

TEST(Machine, IdentityIsComputerHashLogon) {
    const std::string computer = computerName();
    const std::string logon = logonName();
    ASSERT_FALSE(computer.empty());
    ASSERT_FALSE(logon.empty());
    EXPECT_EQ(machineIdentity(), computer + "#" + logon);
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    EXPECT_EQ(computer, u.nodename);
    // The effective user may have no entry in the password database, as in some containers; the
    // comparison is then left out.
    if (const passwd* pw = getpwuid(geteuid())) {
        EXPECT_EQ(logon, pw->pw_name);
    }
}

TEST(Machine, OsTextsFromUname) {
    const OsInfo os = osInfo();
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    EXPECT_EQ(os.system, u.sysname);
    EXPECT_EQ(os.build, u.release);
    EXPECT_EQ(os.version, u.version);
    EXPECT_EQ(os.machine, u.machine);
}
