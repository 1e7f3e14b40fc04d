#include "platform/os/startlock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <vector>

using namespace kalvera;
using os::StartLock;

namespace {

class StartLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("kalvera_startlock_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = dir / "pvsperre.dbf";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir, file;
};

TEST_F(StartLockTest, HeldUntilReleasedAndTakenOverFromALeftFile) {
    {
        auto first = StartLock::take(file);
        ASSERT_TRUE(first) << first.status().message;
        EXPECT_TRUE(StartLock::heldElsewhere(file));
        EXPECT_EQ(StartLock::take(file).status().number, err::FileInUse);
    }
    ASSERT_TRUE(std::filesystem::exists(file));  // left behind, as after a crash
    EXPECT_FALSE(StartLock::heldElsewhere(file));
    auto again = StartLock::take(file);
    EXPECT_TRUE(again) << again.status().message;
}

// Six programs started at the same moment on one folder, after the previous holder was killed and left its
// file: each round exactly one gets past the lock.
TEST_F(StartLockTest, OfSixSimultaneousStartsAfterACrashExactlyOneWins) {
    constexpr int kStarts = 6;
    constexpr int kRounds = 25;
    for (int round = 0; round < kRounds; ++round) {
        int go[2], results[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(results), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kStarts; ++i) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(go[1]);
                ::close(results[0]);
                char c;
                (void)!::read(go[0], &c, 1);  // all start when the parent closes the pipe
                auto lock = StartLock::take(file);
                char answer = lock ? 'W' : (lock.status().number == err::FileInUse ? 'L' : 'E');
                (void)!::write(results[1], &answer, 1);
                pause();  // runs until killed, like a program that keeps going
                _exit(0);
            }
            children.push_back(pid);
        }
        ::close(go[0]);
        ::close(results[1]);
        ::close(go[1]);  // the starting shot
        int winners = 0, losers = 0;
        for (int i = 0; i < kStarts; ++i) {
            char answer = 0;
            ASSERT_EQ(::read(results[0], &answer, 1), 1);
            if (answer == 'W') ++winners;
            if (answer == 'L') ++losers;
        }
        ::close(results[0]);
        EXPECT_EQ(winners, 1) << "round " << round;
        EXPECT_EQ(losers, kStarts - 1) << "round " << round;
        for (pid_t pid : children) kill(pid, SIGKILL);  // the winner crashes and leaves its file
        for (pid_t pid : children) waitpid(pid, nullptr, 0);
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_FALSE(StartLock::heldElsewhere(file));
    }
}

// The previous program ends and removes its file at the moment six new ones start, each trying for a while:
// a start that opened the old file before it went and locks it after must not count as holding the lock.
TEST_F(StartLockTest, OfSixStartsWhileTheHolderRemovesItsFileExactlyOneWins) {
    constexpr int kStarts = 6;
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round) {
        int go[2], results[2], ready[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(results), 0);
        ASSERT_EQ(pipe(ready), 0);
        pid_t holder = fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            ::close(go[1]);
            auto lock = StartLock::take(file);
            char c = lock ? '1' : '0';
            (void)!::write(ready[1], &c, 1);
            (void)!::read(go[0], &c, 1);
            lock.value().releaseAndRemove();
            _exit(0);
        }
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ASSERT_EQ(c, '1');
        std::vector<pid_t> children;
        for (int i = 0; i < kStarts; ++i) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(go[1]);
                char x;
                (void)!::read(go[0], &x, 1);
                auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
                auto lock = StartLock::take(file);
                while (!lock && std::chrono::steady_clock::now() < until) lock = StartLock::take(file);
                char answer = lock ? 'W' : 'L';
                (void)!::write(results[1], &answer, 1);
                pause();
                _exit(0);
            }
            children.push_back(pid);
        }
        ::close(go[0]);
        ::close(results[1]);
        ::close(go[1]);
        int winners = 0;
        for (int i = 0; i < kStarts; ++i) {
            char answer = 0;
            ASSERT_EQ(::read(results[0], &answer, 1), 1);
            if (answer == 'W') ++winners;
        }
        EXPECT_EQ(winners, 1) << "round " << round;
        ::close(results[0]);
        ::close(ready[0]);
        ::close(ready[1]);
        waitpid(holder, nullptr, 0);
        for (pid_t pid : children) kill(pid, SIGKILL);
        for (pid_t pid : children) waitpid(pid, nullptr, 0);
    }
}

}  // namespace
