/*
 * Moves and copies regular files so that the target name shows either its former content or the
 * complete new one. moveFile tries a plain rename and falls back to moveFileByCopy when source and
 * target lie on different file systems. copyFile writes a temporary file beside the target, syncs
 * it, checks its size and renames it into place; a reported failure before that removes the
 * temporary. The source is deleted only after the copy has succeeded.
 */
#include "platform/os/filemove.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kalvera::os {

namespace {

int numberFor(int e) {
    switch (e) {
        case ENOENT:
        case ENOTDIR:
            return err::FileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return err::FileAccessDenied;
        case EBUSY:
        case ETXTBSY:
            return err::FileInUse;
        default:
            return err::Io;
    }
}

Status failure(const std::string& what, const std::string& path, int e) {
    return Status::fail(numberFor(e), what + " " + path + ": " + std::strerror(e));
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor to the caller and forgets it, so the destructor does not close it a
    // second time.
    int release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }

  private:
    int fd_;
};

bool writeAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped. On
        // failure errno is left for the caller to read.
        const ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// A rename is durable only once the folder itself is synced. This is best effort: the file is
// already in place, so failures are not reported.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

Status moveFile(const std::string& source, const std::string& target) {
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0) return failure("cannot read", source, errno);
    if (!S_ISREG(st.st_mode)) return Status::fail(err::InvalidValue, source + " is not a file");
    if (::rename(source.c_str(), target.c_str()) == 0) return Status::ok();
    // EXDEV means the paths are on different file systems, the one failure that copying can get
    // round.
    if (errno != EXDEV) return failure("cannot move to", target, errno);
    return moveFileByCopy(source, target);
}

Status copyFile(const std::string& source, const std::string& target, std::size_t blockSize,
                const std::function<void(std::uint64_t rest)>& beforeBlock) {
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return failure("cannot read", source, errno);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) return failure("cannot read", source, errno);
    if (!S_ISREG(st.st_mode)) return Status::fail(err::InvalidValue, source + " is not a file");

    const std::string folder = folderOf(target);
    // Being in the target's folder keeps the final rename within one file system. For
    // "/b/data.txt" the pattern is "/b/.data.txt.XXXXXX".
    std::string temp = folder + "/." + fileOf(target) + ".XXXXXX";
    // mkostemp replaces the X characters in place, so it needs a writable buffer ending in a zero
    // byte.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    Fd out(::mkostemp(name.data(), O_CLOEXEC));
    if (out.get() < 0) return failure("cannot write into", folder, errno);
    temp = name.data();

    // The error number is passed by value, before close and unlink can change errno.
    auto fail = [&](const std::string& what, int e) {
        ::close(out.release());
        ::unlink(temp.c_str());
        return failure(what, target, e);
    };

    // With a buffer of 0 bytes read would return 0, which the loop takes for the end of the file.
    std::vector<char> buffer(blockSize > 0 ? blockSize : 1);
    off_t copied = 0;
    for (;;) {
        // Gets the bytes still to copy: a 10-byte file in blocks of 4 reports 10, 6 and 2. An
        // empty file and the final read at the end report nothing.
        if (beforeBlock && copied < st.st_size) beforeBlock(static_cast<std::uint64_t>(st.st_size - copied));
        const ssize_t r = ::read(in.get(), buffer.data(), buffer.size());
        if (r < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(out.release());
            ::unlink(temp.c_str());
            return failure("cannot read", source, e);
        }
        if (r == 0) break;
        if (!writeAll(out.get(), buffer.data(), static_cast<std::size_t>(r)))
            return fail("cannot write", errno);
        copied += r;
    }
    ::fchmod(out.get(), st.st_mode & 07777);
    // Synced before the rename, so that after a crash the target name does not stand for data that
    // never reached the disk.
    if (::fsync(out.get()) != 0) return fail("cannot write", errno);
    struct stat written {};
    if (::fstat(out.get(), &written) != 0) return fail("cannot check", errno);
    // The size noted at the start is the measure, so a source that grew or shrank during the copy
    // fails here and the old target stays.
    if (written.st_size != st.st_size || copied != st.st_size) {
        ::close(out.release());
        ::unlink(temp.c_str());
        return Status::fail(err::Io, "copy of " + source + " is incomplete");
    }
    // Some file systems report a failed write only on close, so its result is checked before the
    // target is replaced.
    if (::close(out.release()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return failure("cannot write", target, e);
    }
    // rename replaces an existing target in one step; up to here that file was untouched.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return failure("cannot move to", target, e);
    }
    syncFolder(folder);
    return Status::ok();
}

Status moveFileByCopy(const std::string& source, const std::string& target) {
    if (Status s = copyFile(source, target); !s) return s;
    // The target is complete and on disk; a source that cannot be deleted leaves a copy, not a loss.
    if (::unlink(source.c_str()) != 0) return failure("moved, but cannot delete", source, errno);
    return Status::ok();
}

}  // namespace kalvera::os
