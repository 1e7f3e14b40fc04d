#include "platform/os/filelock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace kalvera::os {

namespace {

struct flock range(short type, long long start, long long length) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    fl.l_pid = 0;  // required for OFD locks
    return fl;
}

short typeOf(FileLock::Mode m) { return m == FileLock::Mode::Shared ? F_RDLCK : F_WRLCK; }

// Tries the lock until it is granted or the retry time has passed. Answers 0, EAGAIN or another errno.
int setWithRetry(int fd, short type, long long start, long long length, std::chrono::milliseconds retry) {
    auto deadline = std::chrono::steady_clock::now() + retry;
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        struct flock fl = range(type, start, length);
        if (fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
        int e = errno;
        if (e == EINTR) continue;
        if (e != EAGAIN && e != EACCES) return e;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return EAGAIN;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

Status fromErrno(int e, const std::filesystem::path& file) {
    if (e == ENOENT)
        return Status::fail(kalvera::err::FileNotFound, "Datei nicht gefunden: " + file.string());
    return Status::fail(kalvera::err::Io, "Sperrdatei " + file.string() + ": " + std::strerror(e));
}

}  // namespace

Result<FileLock> FileLock::acquire(const std::filesystem::path& file, const Options& o) {
    if (o.length <= 0 || o.start < 0)
        return Result<FileLock>::fail(err::InvalidValue, "Ungültiger Sperrbereich");
    int flags = O_RDWR | O_CLOEXEC | (o.create ? O_CREAT : 0);
    int fd = ::open(file.c_str(), flags, 0666);
    if (fd < 0 && errno == EACCES && o.mode == Mode::Shared) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fromErrno(errno, file);
    int e = setWithRetry(fd, typeOf(o.mode), o.start, o.length, o.retry);
    if (e != 0) {
        ::close(fd);
        if (e == EAGAIN) return Result<FileLock>::fail(err::FileInUse, "Bereich gesperrt: " + file.string());
        return fromErrno(e, file);
    }
    FileLock lock;
    lock.fd_ = fd;
    lock.mode_ = o.mode;
    lock.start_ = o.start;
    lock.length_ = o.length;
    return lock;
}

Result<bool> FileLock::heldElsewhere(const std::filesystem::path& file, Mode mode, long long start,
                                     long long length) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return false;
        return fromErrno(errno, file);
    }
    struct flock fl = range(typeOf(mode), start, length);
    int rc = fcntl(fd, F_OFD_GETLK, &fl);
    int e = errno;
    ::close(fd);
    if (rc != 0) return fromErrno(e, file);
    return fl.l_type != F_UNLCK;
}

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(other.fd_), mode_(other.mode_), start_(other.start_), length_(other.length_) {
    other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        mode_ = other.mode_;
        start_ = other.start_;
        length_ = other.length_;
        other.fd_ = -1;
    }
    return *this;
}

FileLock::~FileLock() { release(); }

Status FileLock::change(Mode mode, std::chrono::milliseconds retry) {
    if (fd_ < 0) return Status::fail(err::InvalidValue, "Keine Sperre gehalten");
    if (mode == mode_) return Status::ok();
    // F_OFD_SETLK converts the lock in place; a refused upgrade leaves the old lock as it was.
    int e = setWithRetry(fd_, typeOf(mode), start_, length_, retry);
    if (e == EAGAIN) return Status::fail(err::FileInUse, "Bereich gesperrt");
    if (e != 0) return Status::fail(err::Io, std::strerror(e));
    mode_ = mode;
    return Status::ok();
}

void FileLock::release() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the description drops its locks
        fd_ = -1;
    }
}

}  // namespace kalvera::os
