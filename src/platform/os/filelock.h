#pragma once
// Advisory lock of a byte range of a file, held by an open-file description of its own (F_OFD_SETLK):
// the kernel drops it when the holder closes it or dies, so a crashed program never leaves one behind.
// Two FileLock objects conflict with each other even inside one process.

#include <chrono>
#include <filesystem>

#include "platform/result.h"

namespace kalvera::os {

class FileLock {
  public:
    enum class Mode { Shared, Exclusive };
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
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    bool held() const { return fd_ >= 0; }
    Mode mode() const { return mode_; }
    // Changes a held lock to the other mode in place; on conflict the lock keeps its old mode.
    Status change(Mode mode, std::chrono::milliseconds retry = std::chrono::milliseconds{0});
    void release();

  private:
    int fd_ = -1;
    Mode mode_ = Mode::Exclusive;
    long long start_ = 0;
    long long length_ = 1;
};

}  // namespace kalvera::os
