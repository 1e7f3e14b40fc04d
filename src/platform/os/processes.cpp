/*
 * Starts child processes, waits for them and ends them, with one record per child in children_.
 * start adds the record and reap alone marks it ended, with the exit code; wait, isRunning, end
 * and the destructor all learn of a child's end through reap. Records stay after the end, so the
 * exit code can be asked for again. Processes that are not children cannot be collected, so end
 * judges them by signal 0 and /proc instead. There is no locking around the map.
 */
#include "platform/os/processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/os/processtable.h"

extern char** environ;

namespace kalvera::os {

namespace {

using Clock = std::chrono::steady_clock;
// Sleep between two looks in the polling loops; a timed wait can overrun its deadline by about one
// step.
constexpr auto kPollStep = std::chrono::milliseconds(5);

// A normal exit with 3 gives 3, death by SIGTERM (15) gives 143; -1 stands for a status that is
// neither.
int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// A process that no longer runs: gone, or a zombie its parent has not collected yet.
bool goneOrZombie(int pid) {
    // Signal 0 delivers nothing and only tests the process. EPERM means that it exists under
    // another user, so ESRCH alone counts as gone here.
    if (kill(pid, 0) == -1 && errno == ESRCH) return true;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return true;
    // The name in parentheses may hold ")" itself, so the last one counts: in "42 (a) b) Z 1" the
    // state letter stands two characters after it.
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

}  // namespace

Processes::~Processes() {
    // Collects children that have ended meanwhile so that they do not stay zombies. reap never
    // erases a record, which keeps this iteration valid.
    for (auto& [pid, child] : children_) {
        if (!child.ended) reap(pid, false);
    }
}

Result<int> Processes::start(const std::string& program, const std::vector<std::string>& args) {
    return start(program, args, std::string());
}

Result<int> Processes::start(const std::string& program, const std::vector<std::string>& args,
                             const std::string& outputFile) {
    if (program.empty()) return Result<int>::fail(err::FileNotFound, "no program given");
    std::vector<char*> argv;
    // posix_spawnp wants char* but does not change the strings. The pointers borrow from program
    // and args, which outlive the call; the null at the end closes the list.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A child inherits the caller's blocked signals. With an empty mask, a SIGTERM blocked in the
    // calling thread still reaches the child.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (!outputFile.empty())
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &files, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        const int number = (rc == ENOENT || rc == ENOTDIR) ? err::FileNotFound
                           : (rc == EACCES || rc == EPERM) ? err::FileAccessDenied
                                                           : err::Io;
        return Result<int>::fail(number, program + ": " + std::strerror(rc));
    }
    // Assigned rather than inserted: the system may reuse the id of a collected child, and the old
    // record with its exit code must then give way.
    children_[static_cast<int>(pid)] = Child{};
    return static_cast<int>(pid);
}

Result<int> Processes::run(const std::string& program, const std::vector<std::string>& args, int timeoutMs) {
    return run(program, args, timeoutMs, std::string());
}

Result<int> Processes::run(const std::string& program, const std::vector<std::string>& args, int timeoutMs,
                           const std::string& outputFile) {
    auto pid = start(program, args, outputFile);
    if (!pid) return pid;
    return wait(*pid, timeoutMs);
}

bool Processes::reap(int pid, bool block) {
    auto it = children_.find(pid);
    if (it == children_.end()) return false;
    // A child can be collected only once. Another waitpid would answer ECHILD and overwrite the
    // stored exit code with -1 below.
    if (it->second.ended) return true;
    int status = 0;
    pid_t r;
    do {
        // With WNOHANG a child that still runs gives 0, which matches neither case below and ends
        // in false.
        r = waitpid(pid, &status, block ? 0 : WNOHANG);
    } while (r == -1 && errno == EINTR);
    if (r == pid) {
        it->second.ended = true;
        it->second.exitCode = exitCodeOf(status);
        return true;
    }
    if (r == -1 && errno == ECHILD) {
        // Collected elsewhere; its exit code is lost.
        it->second.ended = true;
        it->second.exitCode = -1;
        return true;
    }
    return false;
}

Result<int> Processes::wait(int pid, int timeoutMs) {
    if (!startedHere(pid)) {
        return Result<int>::fail(err::NotPermitted,
                                 "process " + std::to_string(pid) + " was not started here");
    }
    if (timeoutMs < 0) {
        reap(pid, true);
    } else {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        // The child is looked at before the clock, so timeoutMs 0 still reports one that has
        // already ended.
        while (!reap(pid, false)) {
            if (Clock::now() >= deadline) {
                return Result<int>::fail(err::TimedOut, "process " + std::to_string(pid) +
                                                            " still running after " +
                                                            std::to_string(timeoutMs) + " ms");
            }
            std::this_thread::sleep_for(kPollStep);
        }
    }
    return children_[pid].exitCode;
}

bool Processes::isRunning(int pid) { return startedHere(pid) && !reap(pid, false); }

Status Processes::end(int pid, Authority who, int graceMs) {
    if (pid <= 1 || pid == ownPid()) {
        return Status::fail(err::NotPermitted, "process " + std::to_string(pid) + " may not be ended");
    }
    if (who == Authority::Program && !startedHere(pid)) {
        return Status::fail(err::NotPermitted,
                            "process " + std::to_string(pid) + " was not started by the program");
    }
    // isRunning collects a child that has ended, so no signal goes to an id that may since belong
    // to another process.
    if (startedHere(pid) && !isRunning(pid)) return Status::ok();
    if (!startedHere(pid) && kill(pid, 0) == -1) {
        if (errno == ESRCH) return Status::ok();
        return Status::fail(err::NotPermitted,
                            "process " + std::to_string(pid) + ": " + std::strerror(errno));
    }

    // The tree is read before any signal: once a parent dies, its children get another parent and
    // could no longer be found from pid. If the table cannot be read, only pid itself is handled.
    std::vector<int> tree{pid};
    if (auto table = ProcProcessTable().list()) tree = processTree(*table, pid);
    auto ended = [this](int p) { return startedHere(p) ? reap(p, false) : goneOrZombie(p); };

    for (int p : tree) kill(p, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::milliseconds(graceMs < 0 ? 0 : graceMs);
    for (;;) {
        bool all = true;
        // ended(p) stands first so that it runs for each process even after one was found running;
        // this is what collects the children.
        for (int p : tree) all = ended(p) && all;
        if (all) return Status::ok();
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(kPollStep);
    }
    // Checked afresh, since a process may have ended after the last round.
    for (int p : tree) {
        if (!ended(p)) kill(p, SIGKILL);
    }
    // A killed process is gone at once unless it hangs in the kernel.
    const auto killDeadline = Clock::now() + std::chrono::seconds(1);
    while (!ended(pid)) {
        if (Clock::now() >= killDeadline) {
            return Status::fail(err::TimedOut, "process " + std::to_string(pid) + " did not end");
        }
        std::this_thread::sleep_for(kPollStep);
    }
    return Status::ok();
}

}  // namespace kalvera::os
