#pragma once
// A lock that one program of a folder holds while it runs, such as the start lock of a program folder.
//
// Taking it is one step: the file is created or opened as it is (never removed and made anew), then locked
// without waiting on that same open description. A file left behind by a crashed program is simply taken
// over, and of any number of simultaneous starts exactly one holds the lock. The lock ends with the holder
// (release, destruction or death); a file left without a holder means nothing.
//
// Only the holder removes the file, while it holds it (releaseAndRemove). A start that opened the file just
// before and locks it just after therefore finds that the name no longer leads to what it locked, and
// starts over on the name.

#include <filesystem>

#include "platform/os/filelock.h"
#include "platform/result.h"

namespace kalvera::os {

class StartLock {
  public:
    // err::FileInUse while another holder has it; err::Io (or FileNotFound for a missing folder) when the
    // file cannot be opened.
    static Result<StartLock> take(const std::filesystem::path& file);
    // Whether a running program holds it (a file that cannot be examined counts as held).
    static bool heldElsewhere(const std::filesystem::path& file);

    StartLock() = default;
    bool held() const { return lock_.held(); }
    const std::filesystem::path& file() const { return file_; }
    void release() { lock_.release(); }
    // Removes the file (when its name still leads to the locked file) and releases the lock.
    void releaseAndRemove();

  private:
    std::filesystem::path file_;
    FileLock lock_;
};

}  // namespace kalvera::os
