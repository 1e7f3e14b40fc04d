/*
 * Takes, changes and queries byte-range locks through fcntl's open-file-description commands.
 * LockFile owns the descriptor, and its lock() goes through setWithRetry, which polls because
 * F_OFD_SETLK does not wait. FileLock puts a single range on a LockFile of its own and remembers
 * start, length and mode so that change() can ask for the same range again. The helpers pass errno
 * values, negated by openLockFile, and the public methods turn them into a Status.
 */
#include "platform/os/filelock.h"

#include <fcntl.h>
#include <sys/stat.h>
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

short typeOf(LockMode m) { return m == LockMode::Shared ? F_RDLCK : F_WRLCK; }

// Tries the lock until it is granted or the retry time has passed. Answers 0, EAGAIN or another errno.
int setWithRetry(int fd, short type, long long start, long long length, std::chrono::milliseconds retry) {
    // The steady clock keeps the wait independent of changes to the system time. With a retry of 0
    // the lock is still tried once.
    auto deadline = std::chrono::steady_clock::now() + retry;
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        struct flock fl = range(type, start, length);
        if (fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
        int e = errno;
        if (e == EINTR) continue;
        // POSIX allows either number for a conflicting lock; both are reported as EAGAIN, the one
        // value lock() treats as "in use".
        if (e != EAGAIN && e != EACCES) return e;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return EAGAIN;
        // Pauses grow 2, 4, 8, 16, 32, then 50 ms, and the last is cut to the time left, so one
        // more try follows at the deadline.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

Status fromErrno(int e, const std::filesystem::path& file) {
    if (e == ENOENT)
        return Status::fail(kalvera::err::FileNotFound, "Datei nicht gefunden: " + file.string());
    return Status::fail(kalvera::err::Io, "Sperrdatei " + file.string() + ": " + std::strerror(e));
}

// The mode of a new lock file: that of its folder without execute bits, and never writable by others.
mode_t modeFor(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    // A bare file name has no parent path, and stat on an empty path would fail.
    if (folder.empty()) folder = ".";
    struct stat st {};
    mode_t m = ::stat(folder.c_str(), &st) == 0 ? st.st_mode : 0640;
    // A folder of 0755 gives 0644, 0700 gives 0600 and 0777 gives 0664.
    return m & 0664;
}

// Opens a lock file; a file this call creates gets its mode explicitly, so that the umask does not decide
// who may lock it. Answers the descriptor or -errno.
int openLockFile(const std::filesystem::path& file, bool create) {
    // The count bounds the loop when creating says "exists" and opening says "missing" every time,
    // as a dangling symbolic link does.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (create) {
            // O_EXCL makes it certain that this call created the file, so the mode is set only on
            // a new one. Until fchmod runs, only the owner can open it.
            int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_CREAT | O_EXCL, 0600);
            if (fd >= 0) {
                (void)::fchmod(fd, modeFor(file));
                return fd;
            }
            if (errno != EEXIST) return -errno;
        }
        int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        // An exclusive lock on a read-only descriptor is refused by the kernel with EBADF, which
        // lock() reports as err::Io.
        if (fd < 0 && errno == EACCES) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);  // shared locks only
        if (fd >= 0) {
            struct stat st {};
            // Only the owner may change the mode, hence the check of the user; the mask removes
            // write for others and keeps the remaining bits.
            if (::fstat(fd, &st) == 0 && (st.st_mode & S_IWOTH) && st.st_uid == ::geteuid())
                (void)::fchmod(fd, st.st_mode & 07775);
            return fd;
        }
        if (errno != ENOENT || !create) return -errno;
        // removed between the two opens: try again
    }
    return -EAGAIN;
}

}  // namespace

Result<LockFile> LockFile::open(const std::filesystem::path& file, bool create) {
    int fd = openLockFile(file, create);
    if (fd < 0) return fromErrno(-fd, file);
    LockFile f;
    f.fd_ = fd;
    return f;
}

// Emptying the source keeps its destructor from closing the descriptor that now belongs here.
LockFile::LockFile(LockFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

LockFile& LockFile::operator=(LockFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

LockFile::~LockFile() { close(); }

Status LockFile::lock(long long start, long long length, LockMode mode, std::chrono::milliseconds retry) {
    if (fd_ < 0) return Status::fail(err::InvalidValue, "Sperrdatei nicht geöffnet");
    // To fcntl a length of 0 means "to the end of the file, however far it grows" and a negative
    // one reaches back before the start, so neither may get through.
    if (length <= 0 || start < 0) return Status::fail(err::InvalidValue, "Ungültiger Sperrbereich");
    // F_OFD_SETLK converts a held range in place; a refused change leaves the old lock as it was.
    int e = setWithRetry(fd_, typeOf(mode), start, length, retry);
    if (e == 0) return Status::ok();
    if (e == EAGAIN) return Status::fail(err::FileInUse, "Bereich gesperrt");
    return Status::fail(err::Io, std::string("Sperre: ") + std::strerror(e));
}

void LockFile::unlock(long long start, long long length) {
    if (fd_ < 0 || length <= 0) return;
    struct flock fl = range(F_UNLCK, start, length);
    while (fcntl(fd_, F_OFD_SETLK, &fl) != 0 && errno == EINTR) {
    }
}

bool LockFile::isNamedBy(const std::filesystem::path& file) const {
    struct stat mine {
    }, named{};
    if (fd_ < 0 || ::fstat(fd_, &mine) != 0 || ::stat(file.c_str(), &named) != 0) return false;
    // Inode numbers are unique only within a device, so both must match. The open descriptor keeps
    // its inode from being reused, so a replacement file cannot pass as this one.
    return mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

void LockFile::close() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the description drops its locks
        fd_ = -1;
    }
}

Result<FileLock> FileLock::acquire(const std::filesystem::path& file, const Options& o) {
    // Tested before opening, although lock() tests it too, so that a bad range does not leave a
    // newly created file behind.
    if (o.length <= 0 || o.start < 0)
        return Result<FileLock>::fail(err::InvalidValue, "Ungültiger Sperrbereich");
    auto opened = LockFile::open(file, o.create);
    if (!opened) return opened.status();
    FileLock lock;
    lock.file_ = std::move(opened).value();
    // On failure the local FileLock closes the description when it goes out of scope.
    Status s = lock.file_.lock(o.start, o.length, o.mode, o.retry);
    if (!s) {
        if (s.number == err::FileInUse)
            return Result<FileLock>::fail(err::FileInUse, "Bereich gesperrt: " + file.string());
        return s;
    }
    lock.mode_ = o.mode;
    lock.start_ = o.start;
    lock.length_ = o.length;
    return lock;
}

Result<bool> FileLock::heldElsewhere(const std::filesystem::path& file, Mode mode, long long start,
                                     long long length) {
    // This separate description makes locks held within this process count as well. Closing it
    // drops none of them, since they belong to other descriptions.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return false;
        return fromErrno(errno, file);
    }
    struct flock fl = range(typeOf(mode), start, length);
    int rc = fcntl(fd, F_OFD_GETLK, &fl);
    // Saved at once because close may overwrite errno.
    int e = errno;
    ::close(fd);
    if (rc != 0) return fromErrno(e, file);
    // F_OFD_GETLK sets the type to F_UNLCK when nothing conflicts; otherwise it fills in the lock
    // that stands in the way.
    return fl.l_type != F_UNLCK;
}

Status FileLock::change(Mode mode, std::chrono::milliseconds retry) {
    if (!file_.isOpen()) return Status::fail(err::InvalidValue, "Keine Sperre gehalten");
    if (mode == mode_) return Status::ok();
    Status s = file_.lock(start_, length_, mode, retry);
    if (!s) return s;
    // Updated only after the kernel agreed, so mode_ keeps matching the lock that is held.
    mode_ = mode;
    return Status::ok();
}

}  // namespace kalvera::os
