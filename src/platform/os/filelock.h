#pragma once
// Advisory locks of byte ranges of a file, held by open-file descriptions (F_OFD_SETLK): the kernel drops
// them when the holder closes the description or dies, so a crashed program never leaves one behind.
//
// A LockFile is one open description that carries any number of locked ranges of one holder: its ranges never
// conflict with each other, while they conflict with every other description, in this process or another.
// A FileLock is one range on a description of its own.
//
// A lock file that does not exist is created with the mode of its folder (without execute bits) and never
// writable by others; an existing one of this user that others may write loses that bit when opened.

#include <chrono>
#include <filesystem>

#include "platform/result.h"

namespace kalvera::os {

enum class LockMode { Shared, Exclusive };

class LockFile {
  public:
    // Opens (with `create`, creates) the file. A missing file without `create` gives err::FileNotFound.
    static Result<LockFile> open(const std::filesystem::path& file, bool create = true);

    LockFile() = default;
    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&& other) noexcept;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile();

    bool isOpen() const { return fd_ >= 0; }
    // Locks a range (length > 0), or changes the mode of a range held already; a range that someone else
    // holds in a conflicting mode gives err::FileInUse after `retry`, and what was held stays as it was.
    Status lock(long long start, long long length, LockMode mode,
                std::chrono::milliseconds retry = std::chrono::milliseconds{0});
    void unlock(long long start, long long length);
    // Whether `file` still names the file this description is open on (it may have been removed or replaced).
    bool isNamedBy(const std::filesystem::path& file) const;
    // Closes the description, dropping every range.
    void close();

  private:
    int fd_ = -1;
};

class FileLock {
  public:
    using Mode = LockMode;
    struct Options {
        Mode mode = Mode::Exclusive;
        long long start = 0;                 // first byte of the range (may lie beyond the end of the file)
        long long length = 1;                // number of bytes, > 0
        std::chrono::milliseconds retry{0};  // keep trying this long before giving up
        bool create = true;                  // create the file when missing
    };

    // Takes the lock. A range held by someone else gives err::FileInUse after the retry time; a file that
    // cannot be opened gives err::FileNotFound or err::Io.
    static Result<FileLock> acquire(const std::filesystem::path& file, const Options& options);
    static Result<FileLock> acquire(const std::filesystem::path& file) { return acquire(file, Options{}); }

    // Whether some other holder has a lock on the range that would conflict with `mode` (the file is not
    // created; a missing file has no holder).
    static Result<bool> heldElsewhere(const std::filesystem::path& file, Mode mode, long long start = 0,
                                      long long length = 1);

    FileLock() = default;

    bool held() const { return file_.isOpen(); }
    Mode mode() const { return mode_; }
    // Changes a held lock to the other mode in place; on conflict the lock keeps its old mode.
    Status change(Mode mode, std::chrono::milliseconds retry = std::chrono::milliseconds{0});
    void release() { file_.close(); }
    bool isNamedBy(const std::filesystem::path& file) const { return file_.isNamedBy(file); }

  private:
    LockFile file_;
    Mode mode_ = Mode::Exclusive;
    long long start_ = 0;
    long long length_ = 1;
};

}  // namespace kalvera::os
