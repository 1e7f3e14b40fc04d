/*
 * Checks who may lock, change or open a table when several workspaces or processes use it at once.
 * Workspaces on one database object stand for users within a process, while forked children open
 * the file over connections of their own. Some children are killed while they hold locks or are
 * committing, and the parent then looks at what is left in the file. Others run to their end and
 * report through their exit code. The rows seeded in SetUp are the starting values that later sums
 * and comparisons rely on.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "fixture.h"
#include "platform/tables/sqlfunctions.h"

using namespace kalvera;
using namespace kalvera::tables;
using namespace kalvera::tables::testing;
using namespace std::chrono_literals;

namespace {

// Cuts the time a refused lock keeps being retried to 100 ms, so that a test expecting a refusal
// gets it soon but can still measure that there was a wait.
Settings quick() {
    Settings s = Settings::form();
    s.lockRetry = 100ms;
    return s;
}

// Seeds three rows and closes the workspace that wrote them, so each test starts with no cursor
// open. Children started through child() are listed in `children` until they are killed and
// reaped.
class LockingTest : public TablesTest {
  protected:
    void SetUp() override {
        TablesTest::SetUp();
        // Record number, lfdnr and betrag agree in each row: record 2 holds 2. Tests below use
        // this to tell an untouched row from a changed one.
        openWith({{1, "A", Date{}, 1}, {2, "B", Date{}, 2}, {3, "C", Date{}, 3}});
        ws.reset();
    }
    void TearDown() override {
        // Children still running have the database file open, so they must be gone before the base
        // class deletes the folder.
        for (pid_t p : children) {
            kill(p, SIGKILL);
            waitpid(p, nullptr, 0);
        }
        TablesTest::TearDown();
    }

    // Runs `work` in a child process with a connection of its own; the child writes one byte to the pipe
    // when `work` calls ready(), and is killed at the end of the test at the latest.
    pid_t child(const std::function<void(const std::function<void()>&)>& work) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        // The child gets a copy of this whole process, including the fixture and its open
        // database. It must open its own connection by path, because an SQLite connection must not
        // be carried across a fork.
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            work([&] {
                char one = '1';
                (void)!write(fds[1], &one, 1);
            });
            // Ends the child without returning into the test and without running destructors or
            // exit handlers on its copies of the parent's objects.
            _exit(0);
        }
        // With the parent's copy of the write end closed, a child that exits before ready() leaves
        // no writer. The read below then returns 0 and fails the expectation instead of blocking
        // for good.
        close(fds[1]);
        char got = 0;
        EXPECT_EQ(read(fds[0], &got, 1), 1) << "child did not get ready";
        close(fds[0]);
        children.push_back(pid);
        return pid;
    }

    void killChild(pid_t pid) {
        kill(pid, SIGKILL);
        // Returns only when the child has ended, so callers can check its locks right away. The
        // pid is then dropped from the list, since the system may give the number to another
        // process and TearDown would signal that one.
        waitpid(pid, nullptr, 0);
        children.erase(std::remove(children.begin(), children.end(), pid), children.end());
    }

    std::vector<pid_t> children;
};

TEST_F(LockingTest, TwoWorkspacesContendForARecord) {
    Workspace a(quick(), "a"), b(quick(), "b");
    Cursor* ca = *a.use(db, "kontakte");
    Cursor* cb = *b.use(db, "kontakte");
    ASSERT_TRUE(ca->goTo(1));
    ASSERT_TRUE(ca->replace("betrag", Value(10)));  // the first change locks the row
    ASSERT_TRUE(cb->goTo(1));
    // Timing the refused change shows that replace() kept trying for the lockRetry of workspace b
    // rather than giving up at the first attempt.
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(cb->replace("betrag", Value(20)).number, err::RecordLocked);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 100ms);  // retried for the workspace's time
    EXPECT_EQ(cb->lock().number, err::RecordLocked);
    EXPECT_TRUE(cb->lock(2));  // other rows stay free
    EXPECT_TRUE(cb->lock(3));  // several locks per table
    EXPECT_TRUE(cb->isLocked(2) && cb->isLocked(3));
    ASSERT_TRUE(ca->commit());
    EXPECT_TRUE(cb->lock(1));
    // Without multiple locks a new lock lets go of the others.
    b.settings().multiLocks = false;
    // Lets go of the locks on records 1, 2 and 3 taken above, so that the check below sees only
    // the effect of the two new locks.
    cb->unlock();
    ASSERT_TRUE(cb->lock(2));
    ASSERT_TRUE(cb->lock(3));
    EXPECT_FALSE(cb->isLocked(2));
    // The other workspace getting record 2 proves that the lock was really released, not just
    // forgotten by cb.
    EXPECT_TRUE(ca->lock(2));
}

TEST_F(LockingTest, AliasesOfOneWorkspaceShareItsLocks) {
    Workspace a(quick(), "a");
    Cursor* first = *a.use(db, "kontakte");
    Cursor* second = *a.use(db, "kontakte", {.alias = "zweite"});
    ASSERT_TRUE(first->lock(1));
    EXPECT_TRUE(second->lock(1));
    // Both aliases asked for record 1, so this gives up only the second one's claim; the workspace
    // keeps the lock until the first alias unlocks too.
    second->unlock();
    Workspace b(quick(), "b");
    Cursor* other = *b.use(db, "kontakte");
    EXPECT_EQ(other->lock(1).number, err::RecordLocked);  // still held by the first alias
    first->unlock();
    EXPECT_TRUE(other->lock(1));
}

TEST_F(LockingTest, ExclusiveOpeningAndOperationsThatNeedIt) {
    Workspace a(quick(), "a"), b(quick(), "b");
    auto exclusive = a.use(db, "kontakte", {.exclusive = true});
    ASSERT_TRUE(exclusive);
    EXPECT_EQ(b.use(db, "kontakte").status().number, err::FileAccessDenied);
    EXPECT_TRUE(a.use(db, "kontakte", {.alias = "again"}));  // the same workspace may open it again
    ASSERT_TRUE(a.close("kontakte"));
    ASSERT_TRUE(a.close("again"));
    Cursor* shared = *b.use(db, "kontakte");
    EXPECT_EQ(a.use(db, "kontakte", {.exclusive = true}).status().number, err::FileAccessDenied);
    Cursor* mine = *a.use(db, "kontakte");
    // These operations need the table alone. Cursor `mine` is open shared and b has the table open
    // as well, so each is refused until b closes it.
    EXPECT_EQ(mine->pack().number, err::ExclusiveElsewhere);
    EXPECT_EQ(mine->zap().number, err::ExclusiveElsewhere);
    EXPECT_EQ(mine->addField(FieldDef::C("neu", 3)).number, err::ExclusiveElsewhere);
    // The definition names a field the table does not have yet, so ensureTable would have to alter
    // the table and meets the same refusal.
    EXPECT_EQ(db->ensureTable({"kontakte", {FieldDef::C("neu", 3)}, {}}).status().number,
              err::ExclusiveElsewhere);
    // The refused zap and pack left all three rows in place.
    EXPECT_EQ(*mine->recCount(), 3);
    (void)shared;
    ASSERT_TRUE(b.close("kontakte"));
    ASSERT_TRUE(mine->addField(FieldDef::C("neu", 3)));
    ASSERT_TRUE(mine->goTo(1));
    // Rows that existed before the field was added read as blanks in its full width, here three.
    EXPECT_EQ(*mine->value("neu"), Value("   "));
    EXPECT_TRUE(mine->pack());
    // Shared again after the operation: another workspace can open the table.
    EXPECT_TRUE(b.use(db, "kontakte"));
}

TEST_F(LockingTest, AnotherProcessHoldsLocksUntilKilled) {
    std::filesystem::path dbFile = db->file();
    pid_t pid = child([&](const std::function<void()>& ready) {
        auto cdb = Database::open(dbFile);
        if (!cdb) _exit(1);
        Workspace w(Settings::form(), "child");
        Cursor* k = *w.use(*cdb, "kontakte");
        if (!k->goTo(2) || !k->replace("betrag", Value(99)))
            _exit(1);  // locked and buffered, never committed
        Workspace x(Settings::form(), "exclusive");
        ready();
        // Keeps the workspace and its locks alive until the parent kills the child; the limit ends
        // the child by itself if that never happens.
        std::this_thread::sleep_for(60s);
    });
    Workspace a(quick(), "a");
    Cursor* k = *a.use(db, "kontakte");
    EXPECT_EQ(k->lock(2).number, err::RecordLocked);
    EXPECT_TRUE(k->lock(1));
    // pack() needs the whole table, so the child merely having it open is enough to refuse it,
    // whichever rows are locked.
    EXPECT_EQ(k->pack().number, err::ExclusiveElsewhere);
    killChild(pid);
    EXPECT_TRUE(k->lock(2));
    ASSERT_TRUE(k->goTo(2));
    EXPECT_EQ(k->value("betrag")->asNumber(), 2);  // the dead buffer never reached the table
    ASSERT_TRUE(a.close("kontakte"));
    EXPECT_TRUE(a.use(db, "kontakte", {.exclusive = true}));
}

TEST_F(LockingTest, ExclusiveUseInAnotherProcess) {
    std::filesystem::path dbFile = db->file();
    pid_t pid = child([&](const std::function<void()>& ready) {
        auto cdb = Database::open(dbFile);
        if (!cdb) _exit(1);
        Workspace w(Settings::form(), "child");
        // Exiting before ready() makes the parent's read in child() fail, so a child that could
        // not open the table is reported there.
        if (!w.use(*cdb, "kontakte", {.exclusive = true})) _exit(1);
        ready();
        std::this_thread::sleep_for(60s);
    });
    Workspace a(quick(), "a");
    EXPECT_EQ(a.use(db, "kontakte").status().number, err::FileAccessDenied);
    killChild(pid);
    EXPECT_TRUE(a.use(db, "kontakte"));
}

TEST_F(LockingTest, ProcessKilledInTheMiddleOfCommitsLeavesConsistentRows) {
    std::filesystem::path dbFile = db->file();
    {
        Workspace w(Settings::unbuffered());
        Cursor* k = *w.use(db, "kontakte");
        // Adds 400 rows to the three from SetUp, which gives the 403 records whose last one is
        // locked further down.
        for (int i = 0; i < 400; ++i) {
            ASSERT_TRUE(k->appendBlank());
            ASSERT_TRUE(k->replace("lfdnr", Value(i + 10)));
        }
        // An empty condition reaches every row, so all amounts start out equal at 0.
        ASSERT_TRUE(k->replaceWhere({{"betrag", Value(0)}}, ""));
    }
    // Each child counts its rounds from 1 again, so the amount left by the previous child is no
    // proof of a new commit. If the first pass ended at 12, the next one waits until 13 shows up.
    double highest = 0;
    for (auto delay : {40ms, 90ms, 170ms}) {
        pid_t pid = child([&](const std::function<void()>& ready) {
            auto cdb = Database::open(dbFile);
            if (!cdb) _exit(1);
            Workspace w(Settings::form(), "child");
            Cursor* k = *w.use(*cdb, "kontakte");
            ready();
            // Every commit sets all rows to the same new amount, so a torn commit would show two amounts.
            for (int round = 1;; ++round) {
                if (!k->replaceWhere({{"betrag", Value(round)}}, "")) _exit(2);
                if (!k->commit()) _exit(3);
            }
        });
        // Under load the first commit can take long: kill only once one has landed, then at the delay.
        {
            Workspace watch(Settings::unbuffered(), "watch");
            Cursor* w = *watch.use(db, "kontakte");
            // Gives up after 1000 looks with 10 ms between them, so a child that never commits
            // cannot hang the test.
            for (int i = 0; i < 1000 && w->max("betrag")->asNumber() <= highest; ++i)
                std::this_thread::sleep_for(10ms);
        }
        std::this_thread::sleep_for(delay);
        killChild(pid);
        Workspace a(quick(), "after");
        auto k = a.use(db, "kontakte", {.exclusive = true});  // no lock of the dead process is left
        ASSERT_TRUE(k) << k.status().message;
        Cursor* c = *k;
        double first = c->max("betrag")->asNumber();
        highest = std::max(highest, first);
        // If every row carries the highest amount, the last commit arrived whole. Rows still
        // holding the amount of an earlier round would make the count smaller than recCount.
        EXPECT_EQ(*c->count("betrag = ?1", {Value(first)}), *c->recCount())
            << "after " << delay.count() << " ms";
        for (std::int64_t r : {1, 200, 403}) EXPECT_TRUE(c->lock(r));
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dbFile.c_str(), &raw), SQLITE_OK);
        // The integrity check compares index entries with their rows, and some index keys call the
        // engine's own functions, which a plain connection does not know.
        registerSqlFunctions(raw);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
        sqlite3_finalize(st);
        sqlite3_close(raw);
    }
    EXPECT_GT(highest, 0) << "the child never committed";
}

namespace {
// Counts the entries in Linux's list of this process's open descriptors. The one used to read that
// list is included in each call, so it cancels out when two counts are subtracted.
int openDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}
}  // namespace

TEST_F(LockingTest, BufferedChangeOfAHundredThousandRowsLocksAndCommitsUnderTheDefaultFileLimit) {
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    struct rlimit limit = old;
    // Lowers only the soft limit, and never raises one that is already smaller. The hard limit
    // stays as it was, which allows the old value to be set again at the end.
    limit.rlim_cur = std::min<rlim_t>(old.rlim_cur, 1024);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db->file().c_str(), &raw), SQLITE_OK);
        registerSqlFunctions(raw);  // the index keys use them
        // Inserts the numbers 4 to 100003, which are 100000 rows behind the three from SetUp and
        // make 100003 in all.
        ASSERT_EQ(
            sqlite3_exec(raw,
                         "WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 100003) "
                         "INSERT INTO kontakte (lfdnr) SELECT i FROM n",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
    }
    int before = openDescriptors();
    Workspace w(Settings::form(), "bulk");
    Cursor* k = *w.use(db, "kontakte");
    auto changed = k->replaceWhere({{"betrag", Value(7)}}, "");
    ASSERT_TRUE(changed) << changed.status().message;
    EXPECT_EQ(*changed, 100003);
    // A descriptor for each locked row would run into the limit of 1024 long before the last row,
    // so the number of open files must not grow with the number of locks.
    EXPECT_LT(openDescriptors() - before, 16);
    Workspace other(quick(), "other");
    Cursor* o = *other.use(db, "kontakte");
    // The first, a middle and the last record stand for the whole range; the same three must be
    // free again after the commit.
    for (std::int64_t r : {1, 50000, 100003}) EXPECT_EQ(o->lock(r).number, err::RecordLocked) << r;
    Status committed = k->commit();
    EXPECT_TRUE(committed) << committed.message;
    EXPECT_EQ(*o->count("betrag = 7"), 100003);
    for (std::int64_t r : {1, 50000, 100003}) EXPECT_TRUE(o->lock(r)) << r;
    setrlimit(RLIMIT_NOFILE, &old);
}

// Four programs each add one to the same field a hundred times through goTo, lock, read, replace and
// commit: every increment must arrive.
TEST_F(LockingTest, FourProcessesIncrementingOneFieldUnderLocksLoseNothing) {
    constexpr int kProcesses = 4;
    constexpr int kRounds = 100;
    std::filesystem::path dbFile = db->file();
    std::vector<pid_t> workers;
    for (int p = 0; p < kProcesses; ++p) {
        // These workers end by themselves and are reaped below, so they bypass child() and its
        // list.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto cdb = Database::open(dbFile);
            if (!cdb) _exit(1);
            Workspace w(Settings::form(), "worker");
            Cursor* k = *w.use(*cdb, "kontakte");
            for (int round = 0; round < kRounds; ++round) {
                if (!k->goTo(1)) _exit(2);
                // A lock still refused after the workspace's retry time is simply asked for again,
                // as the other workers are bound to let go. Any other failure ends the worker with
                // code 3.
                Status locked = k->lock();
                while (locked.number == err::RecordLocked) locked = k->lock();
                if (!locked) _exit(3);
                // The read has to come after the lock. Two workers that both read 5 before locking
                // would both store 6, and one increment would be lost. As goTo ran before the lock
                // was granted, the value must also reflect what another worker committed in
                // between.
                double seen = k->value("betrag")->asNumber();
                if (!k->replace("betrag", Value(seen + 1))) _exit(4);
                if (!k->commit()) _exit(5);
                k->unlock();
            }
            _exit(0);
        }
        workers.push_back(pid);
    }
    for (pid_t pid : workers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "worker ended with " << status;
    }
    Workspace a(quick(), "after");
    Cursor* k = *a.use(db, "kontakte");
    ASSERT_TRUE(k->goTo(1));
    // Record 1 starts with 1 from SetUp, so four workers with 100 rounds each must end at 401.
    EXPECT_EQ(k->value("betrag")->asNumber(), 1 + kProcesses * kRounds);
}

}  // namespace
