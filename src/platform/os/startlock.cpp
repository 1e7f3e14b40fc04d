/*
 * Builds a start lock from an exclusive file lock plus a check that the file name still leads to
 * the locked file.
 */
#include "platform/os/startlock.h"

#include <unistd.h>

namespace kalvera::os {

Result<StartLock> StartLock::take(const std::filesystem::path& file) {
    FileLock::Options o;
    o.mode = LockMode::Exclusive;
    o.create = true;
    o.retry = std::chrono::milliseconds{0};
    for (int attempt = 0; attempt < 20; ++attempt) {
        auto lock = FileLock::acquire(file, o);
        // A refused lock ends the attempts at once; only a file that lost its name is tried again.
        if (!lock) return lock.status();
        // The holder before may have removed the file between our open and our lock.
        if (!lock->isNamedBy(file)) continue;
        StartLock s;
        s.file_ = file;
        s.lock_ = std::move(lock).value();
        return s;
    }
    return Status::fail(err::FileInUse, "Startsperre " + file.string() + " wechselt ständig");
}

bool StartLock::heldElsewhere(const std::filesystem::path& file) {
    auto r = FileLock::heldElsewhere(file, LockMode::Shared);
    return !r.isOk() || *r;
}

void StartLock::releaseAndRemove() {
    if (!lock_.held()) return;
    // Unlinked while still locked: after a release, another start could lock the file and then
    // lose its name to this unlink.
    if (lock_.isNamedBy(file_)) ::unlink(file_.c_str());
    lock_.release();
}

}  // namespace kalvera::os
