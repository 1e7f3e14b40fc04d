#pragma once
// The process table of the machine, read from /proc: process id, parent, executable name and command
// line. Behind an interface so that tests can set the table.

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace kalvera::os {

struct ProcessEntry {
    int pid = 0;
    int parentPid = 0;
    // The executable's file name without folder ("kalvera"); for processes whose executable cannot be
    // read, the file name of the first command-line word, else the kernel's short name.
    std::string name;
    std::vector<std::string> commandLine;
    int sessionId = 0;         // the session the process belongs to
    long long residentKb = 0;  // memory in use (resident set), in KiB
};

class ProcessTable {
  public:
    virtual ~ProcessTable() = default;
    // Every process, in process-id order.
    virtual Result<std::vector<ProcessEntry>> list() const = 0;
};

class ProcProcessTable : public ProcessTable {
  public:
    explicit ProcProcessTable(std::string procRoot = "/proc") : root_(std::move(procRoot)) {}
    Result<std::vector<ProcessEntry>> list() const override;

  private:
    std::string root_;
};

class FakeProcessTable : public ProcessTable {
  public:
    std::vector<ProcessEntry> entries;
    Result<std::vector<ProcessEntry>> list() const override { return entries; }
};

int ownPid();

// The processes whose executable name equals name exactly (letter case counts), in process-id order.
std::vector<ProcessEntry> processesNamed(const std::vector<ProcessEntry>& table, std::string_view name);
int countInstances(const std::vector<ProcessEntry>& table, std::string_view name);
// pid and every process below it (children, their children ...), pid first.
std::vector<int> processTree(const std::vector<ProcessEntry>& table, int pid);

}  // namespace kalvera::os
