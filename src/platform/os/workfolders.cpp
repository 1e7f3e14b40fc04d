/*
 * Finds and removes working folders whose program no longer runs. workFolderPid reads the process
 * id from a folder's name, the given process table tells which ids are still in use, and
 * removeWorkFolder deletes the rest.
 */
#include "platform/os/workfolders.h"

#include <charconv>
#include <set>
#include <system_error>

namespace kalvera::os {

int workFolderPid(std::string_view folderName, std::string_view prefix) {
    if (folderName.size() <= prefix.size() || folderName.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view digits = folderName.substr(prefix.size());
    int pid = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // Only the plain spelling of a positive id counts. With prefix "w", "w123" gives 123, while
    // "w12x", "w-5", "w0123" and a number too large for int give 0.
    if (ec != std::errc() || end != digits.data() + digits.size() || pid <= 0 || digits.front() == '0')
        return 0;
    return pid;
}

Status removeWorkFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (ec) return Status::fail(err::Io, "Arbeitsordner " + folder.string() + ": " + ec.message());
    return Status::ok();
}

Result<int> removeAbandonedWorkFolders(const std::filesystem::path& parent, std::string_view prefix,
                                       const std::vector<ProcessEntry>& table, std::string_view programName) {
    std::set<int> running;
    // Filtered by program name, so an id now used by another program does not protect the folder.
    for (const ProcessEntry& p : processesNamed(table, programName)) running.insert(p.pid);
    std::error_code ec;
    std::filesystem::directory_iterator it(parent, ec);
    if (ec)
        return ec == std::errc::no_such_file_or_directory ? Result<int>(0)
                                                          : Result<int>::fail(err::Io, ec.message());
    int removed = 0;
    // Keeps the first failure while the loop goes on; later ones do not replace it, and it is
    // returned instead of the count.
    Status failure = Status::ok();
    for (const auto& entry : it) {
        const int pid = workFolderPid(entry.path().filename().string(), prefix);
        // Only folders: a file of such a name is somebody else's.
        if (pid == 0 || running.count(pid) || !entry.is_directory(ec)) continue;
        if (Status s = removeWorkFolder(entry.path()); s)
            ++removed;
        else if (failure)
            failure = s;
    }
    if (!failure) return failure;
    return removed;
}

}  // namespace kalvera::os
