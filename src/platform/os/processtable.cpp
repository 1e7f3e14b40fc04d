/*
 * Reads the process table from the numbered folders under root_ and answers questions about a
 * table already read. list takes one entry per process from stat, statm, cmdline and the exe link;
 * only stat is required, while the others leave defaults or lead to another source for the name.
 * The functions below it work on the vector they are given and never read /proc, so their answers
 * are as old as that table.
 */
#include "platform/os/processtable.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

namespace kalvera::os {

namespace {

// Plain reads: a process that exits while its files are read makes read() fail with ESRCH, which a
// file stream would turn into an exception.
bool readWhole(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    char buf[4096];
    // Files in /proc report no useful size, so this reads until read gives 0. A signal in between
    // only repeats the read.
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

std::string baseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Each NUL ends one argument, so empty ones are kept and the last NUL adds none: "a", NUL, NUL,
// "b", NUL gives "a", "" and "b".
std::vector<std::string> splitNul(const std::string& s) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (start < s.size()) {
        auto end = s.find('\0', start);
        if (end == std::string::npos) end = s.size();
        parts.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// /proc/<pid>/stat: "pid (comm) state ppid ..."; the short name may itself hold ")" and blanks.
bool parseStat(const std::string& stat, std::string& comm, int& ppid, int& session) {
    // From the first "(" to the last ")": "12 (a) b) S 1 12 9" gives the name "a) b", parent 1 and
    // session 9.
    const auto open = stat.find('(');
    const auto close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    comm = stat.substr(open + 1, close - open - 1);
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    int pgrp = 0;
    if (!(rest >> state >> ppid)) return false;
    // State and parent are required; a line that ends before the session still counts, with
    // session 0.
    if (!(rest >> pgrp >> session)) session = 0;
    return true;
}

// Tells the process folders from entries such as "self" or "meminfo". An empty text is no number.
bool allDigits(const char* s) {
    if (!*s) return false;
    for (; *s; ++s) {
        if (*s < '0' || *s > '9') return false;
    }
    return true;
}

}  // namespace

Result<std::vector<ProcessEntry>> ProcProcessTable::list() const {
    DIR* dir = opendir(root_.c_str());
    if (!dir) return Result<std::vector<ProcessEntry>>::fail(err::Io, root_ + ": " + std::strerror(errno));
    std::vector<ProcessEntry> table;
    while (dirent* e = readdir(dir)) {
        if (!allDigits(e->d_name)) continue;
        const std::string base = root_ + "/" + e->d_name;
        std::string stat;
        std::string comm;
        ProcessEntry p;
        p.pid = std::atoi(e->d_name);
        // A process that ended while the table was read is left out.
        if (!readWhole(base + "/stat", stat) || !parseStat(stat, comm, p.parentPid, p.sessionId)) continue;
        std::string statm;
        if (readWhole(base + "/statm", statm)) {
            std::istringstream pages(statm);
            long long size = 0, resident = 0;
            // statm counts in pages: with pages of 4096 bytes, 250 resident pages give 250 * 4 =
            // 1000 KiB.
            if (pages >> size >> resident) p.residentKb = resident * (sysconf(_SC_PAGESIZE) / 1024);
        }
        std::string cmdline;
        if (readWhole(base + "/cmdline", cmdline)) p.commandLine = splitNul(cmdline);

        char link[4096];
        // readlink writes no terminating NUL, so the text is built from the returned length. It
        // fails for kernel threads and for processes the caller may not inspect; the name then
        // comes from the command line or from stat.
        const ssize_t n = readlink((base + "/exe").c_str(), link, sizeof link - 1);
        if (n > 0) {
            std::string exe(link, static_cast<std::size_t>(n));
            // A program file replaced while it runs is shown with this mark.
            const std::string deleted = " (deleted)";
            // "/opt/kalvera (deleted)" becomes "/opt/kalvera", so a program still running from a
            // replaced file keeps its name in processesNamed and countInstances.
            if (exe.size() > deleted.size() &&
                exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0) {
                exe.resize(exe.size() - deleted.size());
            }
            p.name = baseName(exe);
        } else if (!p.commandLine.empty() && !p.commandLine.front().empty()) {
            p.name = baseName(p.commandLine.front());
        } else {
            p.name = comm;
        }
        table.push_back(std::move(p));
    }
    closedir(dir);
    // readdir promises no order.
    std::sort(table.begin(), table.end(),
              [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
    return table;
}

int ownPid() { return static_cast<int>(getpid()); }

// The table may come from the caller in any order, so the result is sorted here again.
std::vector<ProcessEntry> processesNamed(const std::vector<ProcessEntry>& table, std::string_view name) {
    std::vector<ProcessEntry> found;
    for (const auto& p : table) {
        if (p.name == name) found.push_back(p);
    }
    std::sort(found.begin(), found.end(),
              [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
    return found;
}

int countInstances(const std::vector<ProcessEntry>& table, std::string_view name) {
    return static_cast<int>(
        std::count_if(table.begin(), table.end(), [&](const ProcessEntry& p) { return p.name == name; }));
}

// Breadth first, with tree as both result and queue: if 20 has parent 10 and 30 has parent 20, pid
// 10 gives 10, 20, 30. pid is in the result even when the table does not hold it.
std::vector<int> processTree(const std::vector<ProcessEntry>& table, int pid) {
    std::vector<int> tree{pid};
    // An index, because push_back may move the vector's storage. The search in tree keeps each id
    // single, so the loop ends even if parent links form a circle.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (const auto& p : table) {
            if (p.parentPid == tree[i] && p.pid != tree[i] &&
                std::find(tree.begin(), tree.end(), p.pid) == tree.end()) {
                tree.push_back(p.pid);
            }
        }
    }
    return tree;
}

}  // namespace kalvera::os
