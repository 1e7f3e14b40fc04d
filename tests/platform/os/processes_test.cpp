/*
 * Starts real child processes and checks how they get their arguments, how their end is reported
 * and who may end them. A Processes object may end what it started itself; for other processes it
 * needs the user's command. Ending begins with SIGTERM and turns to SIGKILL after a grace time,
 * and it reaches the child's own children too. Where a test depends on another process getting
 * ready, it polls for a visible sign instead of sleeping for a fixed time.
 */
#include "platform/os/processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/os/processtable.h"

namespace fs = std::filesystem;
using namespace kalvera;
using namespace kalvera::os;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/kalvera-os-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
};

std::vector<std::string> readArgs(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::string cur;
    // The NUL ends an argument rather than separating two, so empty arguments survive: "a", NUL,
    // NUL gives "a" and "".
    for (char c : all) {
        if (c == '\0') {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return args;
}

// Signal 0 only tests whether the process can be signalled. A zombie still counts as alive, so a
// false result for a child also shows that it has been collected.
bool alive(int pid) { return kill(pid, 0) == 0; }

// Waits until the process is gone or a zombie, for a process that is not our child.
bool goneWithin(int pid, int ms) {
    for (int i = 0; i < ms / 5; ++i) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string stat;
        if (!std::getline(in, stat)) return true;
        // The program name stands in parentheses and may contain ")" itself, so the last one
        // counts. The state letter follows after one blank.
        auto close = stat.rfind(')');
        if (close != std::string::npos && stat[close + 2] == 'Z') return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace

TEST(Spawn, ArgumentsArriveLiterallyWithoutAShell) {
    TempDir dir;
    const fs::path out = dir.path / "args";
    // Each of these would be split, expanded or run by a shell. If one were involved, the files
    // "pwned" or "x" could appear.
    const std::vector<std::string> args = {
        "zwei Wörter", "$(touch " + (dir.path / "pwned").string() + ")", "a;b|c&&d", "*", "'\"`\\", "",
        "> x"};
    std::vector<std::string> all{out.string()};
    all.insert(all.end(), args.begin(), args.end());

    Processes p;
    auto rc = p.run(ARGDUMP_PATH, all, 5000);
    ASSERT_TRUE(rc.isOk()) << rc.status().message;
    EXPECT_EQ(*rc, 0);
    EXPECT_EQ(readArgs(out), args);
    EXPECT_FALSE(fs::exists(dir.path / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "x"));
}

TEST(Spawn, ExitCodesAndFailures) {
    Processes p;
    struct Case {
        std::string program;
        std::vector<std::string> args;
        int errorNumber;
        int exitCode;
    } cases[] = {
        {"true", {}, err::None, 0},
        {"false", {}, err::None, 1},
        {"sh", {"-c", "kill -TERM $$"}, err::None, 128 + SIGTERM},
        {"kalvera-no-such-program", {}, err::FileNotFound, 0},
        {"/nonexistent/folder/prog", {}, err::FileNotFound, 0},
        {"", {}, err::FileNotFound, 0},
    };
    for (const auto& c : cases) {
        auto rc = p.run(c.program, c.args, 5000);
        EXPECT_EQ(rc.status().number, c.errorNumber) << c.program;
        // In the rows that expect an error the exit code is only a filler.
        if (rc) {
            EXPECT_EQ(*rc, c.exitCode) << c.program;
        }
    }
}

TEST(Spawn, TimeoutLeavesTheChildRunningUntilEnded) {
    Processes p;
    auto pid = p.start("sleep", {"30"});
    ASSERT_TRUE(pid.isOk());
    // Running out of time is an error of the wait alone; the child is left as it was.
    auto rc = p.wait(*pid, 50);
    EXPECT_EQ(rc.status().number, err::TimedOut);
    EXPECT_TRUE(p.isRunning(*pid));
    EXPECT_TRUE(p.end(*pid, Authority::Program, 1000).isOk());
    EXPECT_FALSE(p.isRunning(*pid));
    EXPECT_FALSE(alive(*pid));
    // Waiting for an ended child gives its exit status.
    auto again = p.wait(*pid, 0);
    ASSERT_TRUE(again.isOk());
    EXPECT_EQ(*again, 128 + SIGTERM);
}

TEST(Spawn, StartDoesNotWait) {
    Processes p;
    auto pid = p.start("sleep", {"30"});
    ASSERT_TRUE(pid.isOk());
    EXPECT_TRUE(p.startedHere(*pid));
    EXPECT_TRUE(p.isRunning(*pid));
    EXPECT_TRUE(p.end(*pid, Authority::Program, 1000).isOk());
}

TEST(End, OnlyOwnProcessesUnlessTheUserSaysSo) {
    Processes ours;
    Processes other;
    // Started through a second object, so for "ours" it is a foreign process although both belong
    // to this program.
    auto foreign = other.start("sleep", {"30"});
    ASSERT_TRUE(foreign.isOk());

    EXPECT_EQ(ours.end(*foreign, Authority::Program).number, err::NotPermitted);
    EXPECT_TRUE(alive(*foreign));
    EXPECT_EQ(ours.wait(*foreign, 0).status().number, err::NotPermitted);

    EXPECT_TRUE(ours.end(*foreign, Authority::UserCommand, 1000).isOk());
    EXPECT_FALSE(other.isRunning(*foreign));

    // Even the user's command must not reach these. To kill(), 0 means the caller's own process
    // group and -1 every process it may signal.
    for (int pid : {ownPid(), 1, 0, -1}) {
        EXPECT_EQ(ours.end(pid, Authority::UserCommand).number, err::NotPermitted) << pid;
    }
    EXPECT_TRUE(alive(1));
}

TEST(End, EndsTheProcessesTheChildStarted) {
    Processes p;
    // The shell here only builds a child with a child of its own.
    auto pid = p.start("sh", {"-c", "sleep 30 & wait"});
    ASSERT_TRUE(pid.isOk());
    int grandchild = 0;
    // The shell needs a moment to start its child, so the process table is read again every 5 ms,
    // up to 2000 times.
    for (int i = 0; i < 2000 && grandchild == 0; ++i) {
        auto table = ProcProcessTable().list();
        ASSERT_TRUE(table.isOk());
        for (const auto& e : *table) {
            if (e.parentPid == *pid && e.name == "sleep") grandchild = e.pid;
        }
        if (!grandchild) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(grandchild, 0);
    EXPECT_TRUE(p.end(*pid, Authority::Program, 1000).isOk());
    EXPECT_FALSE(p.isRunning(*pid));
    // The grandchild is not ours to wait for, and until its new parent collects it, it may remain
    // as a zombie; goneWithin accepts that state.
    EXPECT_TRUE(goneWithin(grandchild, 10000));
}

TEST(End, AProcessThatIgnoresTerminateIsKilledAfterTheGrace) {
    Processes p;
    const std::string bereit = ::testing::TempDir() + "trap_" + std::to_string(::getpid());
    // A leftover file of the same name would look like the ready sign.
    std::remove(bereit.c_str());
    // The argument after the command text becomes $0 in the shell. The file is created only after
    // the trap is set, so its presence shows that SIGTERM is now ignored.
    auto pid = p.start("sh", {"-c", "trap '' TERM; : > \"$0\"; while :; do sleep 0.01; done", bereit});
    ASSERT_TRUE(pid.isOk());
    // Terminate only once the trap is set, however slow the machine is.
    for (int i = 0; i < 2000 && !std::ifstream(bereit); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(std::ifstream(bereit));
    std::remove(bereit.c_str());
    EXPECT_TRUE(p.end(*pid, Authority::Program, 100).isOk());
    EXPECT_FALSE(p.isRunning(*pid));
    // 137, that is 128 + 9: the process fell to SIGKILL after the 100 ms of grace, not to SIGTERM.
    EXPECT_EQ(*p.wait(*pid, 0), 128 + SIGKILL);
}
