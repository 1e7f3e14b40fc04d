#include "platform/os/startlock.h"

namespace kalvera::os {

Result<StartLock> StartLock::take(const std::filesystem::path& file) {
    FileLock::Options o;
    o.mode = LockMode::Exclusive;
    o.create = true;
    o.retry = std::chrono::milliseconds{0};
    auto lock = FileLock::acquire(file, o);
    if (!lock) return lock.status();
    StartLock s;
    s.file_ = file;
    s.lock_ = std::move(lock).value();
    return s;
}

bool StartLock::heldElsewhere(const std::filesystem::path& file) {
    auto r = FileLock::heldElsewhere(file, LockMode::Shared);
    return !r.isOk() || *r;
}

}  // namespace kalvera::os
