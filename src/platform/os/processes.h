#pragma once
// Programs the program starts: always with an argument list, never through a shell, so an argument
// reaches the program exactly as given. The object remembers what it started: the program ends only
// those processes, unless ending a process is the user's explicit command.

#include <map>
#include <string>
#include <vector>

#include "platform/result.h"

namespace kalvera::os {

enum class Authority {
    Program,      // the program's own decision: only processes it started
    UserCommand,  // the user chose the process to end (task bar)
};

class Processes {
  public:
    Processes() = default;
    // Children that are still running are left running.
    ~Processes();
    Processes(const Processes&) = delete;
    Processes& operator=(const Processes&) = delete;

    // Starts the program and goes on; the result is its process id. A program name without "/" is
    // looked up in PATH. A program that cannot be started gives err::FileNotFound or err::Io.
    Result<int> start(const std::string& program, const std::vector<std::string>& args);
    // As start, with the program's standard output written into the file `outputFile` (created or
    // emptied; the program's output is not read through a shell redirection).
    Result<int> start(const std::string& program, const std::vector<std::string>& args,
                      const std::string& outputFile);
    // Starts the program and waits for its end: its exit code (128 + signal when killed by one).
    // timeoutMs < 0 waits without limit; when the time runs out the result is err::TimedOut and the
    // process keeps running (it can be waited for again or ended).
    Result<int> run(const std::string& program, const std::vector<std::string>& args, int timeoutMs);
    Result<int> run(const std::string& program, const std::vector<std::string>& args, int timeoutMs,
                    const std::string& outputFile);
    // Waits for a process started here (see run). Not started here: err::NotPermitted.
    // run and wait block the calling thread; a window that must stay alive meanwhile polls isRunning
    // from a timer instead.
    Result<int> wait(int pid, int timeoutMs);

    bool startedHere(int pid) const { return children_.count(pid) != 0; }
    // A process started here that has not ended yet.
    bool isRunning(int pid);

    // Ends the process and the processes it started in turn: asks them to terminate, and kills those
    // left after graceMs. Authority::Program ends only processes started here; no authority ends this
    // program itself or the system's first process. A process that is already gone is no failure.
    Status end(int pid, Authority who, int graceMs = 2000);

  private:
    struct Child {
        bool ended = false;
        int exitCode = 0;
    };
    bool reap(int pid, bool block);

    std::map<int, Child> children_;
};

}  // namespace kalvera::os
