/*
 * Checks file locks between handles of one process, between processes, and over many byte ranges
 * of one open file. Each test gets an empty folder from the fixture and works on one lock file in
 * it. Where a second process is needed, the fixture forks a child that takes the lock and reports
 * through a pipe before the test goes on. Most attempts use a wait of 0 ms, so a conflict shows at
 * once as FileInUse.
 */
#include "platform/os/filelock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

using namespace kalvera;
using os::FileLock;
using namespace std::chrono_literals;

namespace {

class FileLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("kalvera_filelock_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        file = dir / "test.lck";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A child process that takes the lock, reports through the pipe and then waits to be killed or for
    // `holdFor` to pass.
    pid_t childHolding(FileLock::Mode mode, long long start, std::chrono::milliseconds holdFor) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            auto lock = FileLock::acquire(file, {mode, start, 1, 0ms, true});
            char ok = lock ? '1' : '0';
            (void)!write(fds[1], &ok, 1);
            std::this_thread::sleep_for(holdFor);
            // _exit skips destructors and the buffers copied from the parent, so the child runs
            // none of the test program's cleanup. The lock goes with the process, not through its
            // destructor.
            _exit(0);
        }
        // Without this the parent would itself keep the pipe open, and the read below would hang
        // if the child died before reporting.
        close(fds[1]);
        char ok = 0;
        EXPECT_EQ(read(fds[0], &ok, 1), 1);
        close(fds[0]);
        EXPECT_EQ(ok, '1');
        return pid;
    }

    std::filesystem::path dir, file;
};

// Classic POSIX record locks belong to the whole process and would grant both requests. The
// refusals expected here need locks that belong to the single handle.
TEST_F(FileLockTest, ModesConflictWithinOneProcess) {
    struct Case {
        FileLock::Mode first, second;
        long long secondStart;
        bool granted;
    } cases[] = {
        {FileLock::Mode::Shared, FileLock::Mode::Shared, 0, true},
        {FileLock::Mode::Shared, FileLock::Mode::Exclusive, 0, false},
        {FileLock::Mode::Exclusive, FileLock::Mode::Shared, 0, false},
        {FileLock::Mode::Exclusive, FileLock::Mode::Exclusive, 0, false},
        {FileLock::Mode::Exclusive, FileLock::Mode::Exclusive, 1, true},  // another byte
        {FileLock::Mode::Exclusive, FileLock::Mode::Exclusive, (1LL << 40) + 7, true},
    };
    // Both locks end with each round, so the next case starts with a free file.
    for (const auto& c : cases) {
        auto a = FileLock::acquire(file, {c.first, 0, 1, 0ms, true});
        ASSERT_TRUE(a);
        auto b = FileLock::acquire(file, {c.second, c.secondStart, 1, 0ms, true});
        EXPECT_EQ(b.isOk(), c.granted);
        if (!c.granted) {
            EXPECT_EQ(b.status().number, err::FileInUse);
        }
    }
}

TEST_F(FileLockTest, ReleasedOnDestructionAndByRelease) {
    {
        auto a = FileLock::acquire(file);
        ASSERT_TRUE(a);
        // "Elsewhere" means any other handle, even one in this same process.
        EXPECT_TRUE(*FileLock::heldElsewhere(file, FileLock::Mode::Exclusive));
    }
    EXPECT_FALSE(*FileLock::heldElsewhere(file, FileLock::Mode::Exclusive));
    auto b = FileLock::acquire(file);
    ASSERT_TRUE(b);
    FileLock moved = std::move(b).value();
    moved.release();
    EXPECT_FALSE(moved.held());
    EXPECT_TRUE(FileLock::acquire(file));
}

TEST_F(FileLockTest, UpgradeRefusedKeepsSharedLock) {
    auto mine = FileLock::acquire(file, {FileLock::Mode::Shared, 0, 1, 0ms, true});
    auto other = FileLock::acquire(file, {FileLock::Mode::Shared, 0, 1, 0ms, true});
    ASSERT_TRUE(mine && other);
    FileLock m = std::move(mine).value();
    // Another shared holder blocks the upgrade. The refusal must not cost the lock already held,
    // or the caller would go on reading unprotected.
    EXPECT_EQ(m.change(FileLock::Mode::Exclusive).number, err::FileInUse);
    EXPECT_EQ(m.mode(), FileLock::Mode::Shared);
    // Still held: an exclusive lock is refused.
    EXPECT_FALSE(FileLock::acquire(file, {FileLock::Mode::Exclusive, 0, 1, 0ms, true}));
    std::move(other).value().release();
    EXPECT_TRUE(m.change(FileLock::Mode::Exclusive));
}

TEST_F(FileLockTest, RetryWaitsForAnotherProcessToLetGo) {
    // The child holds byte 5 for 300 ms: long enough for the immediate attempt to fail, and far
    // below the 5000 ms that the second attempt may wait.
    pid_t pid = childHolding(FileLock::Mode::Exclusive, 5, 300ms);
    EXPECT_FALSE(FileLock::acquire(file, {FileLock::Mode::Exclusive, 5, 1, 0ms, true}));
    auto waited = FileLock::acquire(file, {FileLock::Mode::Exclusive, 5, 1, 5000ms, true});
    EXPECT_TRUE(waited) << waited.status().message;
    waitpid(pid, nullptr, 0);
}

TEST_F(FileLockTest, KilledHolderLeavesNoLock) {
    // 60 seconds make sure that the child is ended by the signal and not by its own timeout.
    pid_t pid = childHolding(FileLock::Mode::Exclusive, 0, 60s);
    EXPECT_TRUE(*FileLock::heldElsewhere(file, FileLock::Mode::Shared));
    kill(pid, SIGKILL);
    // Once waitpid returns, the kernel has closed the child's files and dropped its lock; checking
    // earlier would be a race.
    waitpid(pid, nullptr, 0);
    EXPECT_FALSE(*FileLock::heldElsewhere(file, FileLock::Mode::Shared));
    EXPECT_TRUE(FileLock::acquire(file));
}

TEST_F(FileLockTest, MissingFolderAndBadRange) {
    EXPECT_EQ(FileLock::acquire(dir / "missing" / "x.lck").status().number, err::FileNotFound);
    // The third value is the length, and an empty range is refused.
    EXPECT_EQ(FileLock::acquire(file, {FileLock::Mode::Shared, 0, 0, 0ms, true}).status().number,
              err::InvalidValue);
    // Asking about a file that does not exist is no error: nobody holds it.
    EXPECT_FALSE(*FileLock::heldElsewhere(dir / "none.lck", FileLock::Mode::Exclusive));
}

}  // namespace

namespace {

using os::LockFile;
using os::LockMode;

// Follows byte 15 from one open file to the other while the bytes around it stay locked.
TEST_F(FileLockTest, OneDescriptionCarriesManyRangesThatConflictOnlyWithOthers) {
    auto mine = LockFile::open(file);
    auto other = LockFile::open(file);
    ASSERT_TRUE(mine && other);
    LockFile& m = mine.value();
    LockFile& o = other.value();
    for (long long b = 10; b < 20; ++b) ASSERT_TRUE(m.lock(b, 1, LockMode::Exclusive));
    EXPECT_TRUE(m.lock(15, 1, LockMode::Exclusive));  // its own ranges never conflict
    EXPECT_EQ(o.lock(15, 1, LockMode::Shared).number, err::FileInUse);
    m.unlock(15, 1);
    EXPECT_TRUE(o.lock(15, 1, LockMode::Shared));
    EXPECT_EQ(o.lock(14, 1, LockMode::Shared).number, err::FileInUse);  // its neighbours stay locked
    // The other file's shared lock on byte 15 now keeps the former owner out.
    EXPECT_EQ(m.lock(15, 1, LockMode::Exclusive).number, err::FileInUse);
    m.close();
    // Closing drops all remaining ranges at once. The other file's own shared byte 15 lies within
    // 10 to 19 and does not stand in the way.
    EXPECT_TRUE(o.lock(10, 10, LockMode::Exclusive));
}

TEST_F(FileLockTest, NewLockFilesFollowTheFolderAndOthersNeverWrite) {
    // The mask applies to the whole process and would hide bits that the lock code sets, so it is
    // cleared here and put back at the end.
    mode_t oldMask = umask(0);
    struct Case {
        std::filesystem::perms folder;
        unsigned expected;
    } cases[] = {
        {std::filesystem::perms(0700), 0600},
        {std::filesystem::perms(0750), 0640},
        {std::filesystem::perms(0775), 0664},
        {std::filesystem::perms(0777), 0664},
    };
    // The expected mode is the folder's without execute bits and without write for others: 0750
    // gives 0640, 0777 gives 0664.
    for (const auto& c : cases) {
        auto sub = dir / ("f" + std::to_string(static_cast<unsigned>(c.folder)));
        std::filesystem::create_directories(sub);
        std::filesystem::permissions(sub, c.folder);
        // The lock ends with this statement but its file stays, so the mode can be read
        // afterwards.
        ASSERT_TRUE(FileLock::acquire(sub / "x.lck"));
        auto p = std::filesystem::status(sub / "x.lck").permissions();
        EXPECT_EQ(static_cast<unsigned>(p) & 0777, c.expected) << std::oct << static_cast<unsigned>(c.folder);
    }
    // A file of an older version that others could write loses that bit.
    auto old = dir / "old.lck";
    {
        std::FILE* f = std::fopen(old.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    std::filesystem::permissions(old, std::filesystem::perms(0666));
    ASSERT_TRUE(FileLock::acquire(old));
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(old).permissions()) & 0777, 0664u);
    umask(oldMask);
}

}  // namespace
