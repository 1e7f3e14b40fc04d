// Running numbers taken inside the commit that stores their rows, and unique index tags behind them.

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "fixture.h"

using namespace kalvera;
using namespace kalvera::tables;
using namespace kalvera::tables::testing;

namespace {

// The last flag makes the tag unique, and its condition restricts that to rows not deleted, so a
// deleted row's number can be used again.
TableDef numbered() {
    return {"faelle",
            {FieldDef::N("lfdnr", 8), FieldDef::C("wer", 12)},
            {IndexTag{"lfdnr", "lfdnr", "!DELETED()", false, true}}};
}
// Has no tags at all, since several items carry the number of the same case.
TableDef items() { return {"posten", {FieldDef::N("lfdnr", 8), FieldDef::C("wer", 12)}, {}}; }

// Adds a table of cases with unique numbers and a table of items that repeat their case's number,
// the pair that newCase fills and commits together.
class RunningNumberTest : public TablesTest {
  protected:
    void SetUp() override {
        TablesTest::SetUp();
        ASSERT_TRUE(db->createTable(numbered()));
        ASSERT_TRUE(db->createTable(items()));
    }

    // A new case with two items, all carrying the number the case's table shows now plus one, committed
    // with the running number taken in the commit.
    static Result<double> newCase(Cursor& cases, Cursor& posten, const std::string& who) {
        // Only a guess: other programs may read the same highest number before either commits. If
        // two see 4, both write 5 into their buffers, and the commit decides which number each
        // case really gets.
        double provisional = cases.max("lfdnr").value().asNumber() + 1;
        for (Cursor* c : {&cases, &posten, &posten}) {
            // One row for the case, then two for the items, as `posten` is listed twice. A failed
            // status is returned as the result, which stops before anything is committed.
            if (Status s = c->appendBlank(); !s) return s;
            if (Status s = c->replace({{"lfdnr", Value(provisional)}, {"wer", Value(who)}}); !s) return s;
        }
        // Names the field and the provisional value to look for, so that the rows of both cursors
        // holding it get the number taken in the commit. That number is the result.
        return Cursor::commitTogether({&cases, &posten}, {&cases, "lfdnr", provisional});
    }
};

TEST_F(RunningNumberTest, UniqueTagRefusesADuplicateAmongUndeletedRows) {
    Workspace w(Settings::unbuffered());
    Cursor* c = *w.use(db, "faelle");
    ASSERT_TRUE(c->appendBlank());
    ASSERT_TRUE(c->replace("lfdnr", Value(1)));
    ASSERT_TRUE(c->appendBlank());
    // The workspace is unbuffered, so the duplicate is refused by the change itself and not by a
    // later commit.
    Status dup = c->replace("lfdnr", Value(1));
    EXPECT_EQ(dup.number, err::KeyNotUnique) << dup.message;
    ASSERT_TRUE(c->goTo(1));
    ASSERT_TRUE(c->deleteRecord());
    ASSERT_TRUE(c->goTo(2));
    EXPECT_TRUE(c->replace("lfdnr", Value(1)));  // a deleted row keeps no number
    ASSERT_TRUE(c->goTo(1));
    // Bringing record 1 back would put its number 1 beside the one record 2 has taken over, so the
    // deletion has to stand.
    EXPECT_EQ(c->recall().number, err::KeyNotUnique);
    ASSERT_TRUE(db->definition("faelle")->tags.front().unique);
}

TEST_F(RunningNumberTest, FourProgramsStartingCasesAtOnceGetDistinctNumbersAndTheirItemsFollow) {
    constexpr int kPrograms = 4, kCases = 20;
    std::filesystem::path file = db->file();
    std::vector<pid_t> programs;
    for (int p = 0; p < kPrograms; ++p) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto cdb = Database::open(file);
            if (!cdb) _exit(1);
            Workspace w(Settings::form(), "program");
            Cursor* cases = *w.use(*cdb, "faelle");
            Cursor* posten = *w.use(*cdb, "posten");
            for (int i = 0; i < kCases; ++i) {
                // Program and round make the text distinct for each case, such as 2/17, so that
                // items can be matched to their case by more than the number.
                auto n = newCase(*cases, *posten, std::to_string(p) + "/" + std::to_string(i));
                if (!n) _exit(2);
            }
            _exit(0);
        }
        programs.push_back(pid);
    }
    for (pid_t pid : programs) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    Workspace w(Settings::unbuffered());
    Cursor* cases = *w.use(db, "faelle");
    Cursor* posten = *w.use(db, "posten");
    std::set<double> numbers;
    for (Status st = cases->top(); st && !cases->eof(); st = cases->skip()) {
        double n = cases->value("lfdnr")->asNumber();
        numbers.insert(n);
        // Both items must carry the final number of their case. Had only the case been renumbered
        // in the commit, its items would still show the provisional one and the count would fall
        // short.
        EXPECT_EQ(*posten->count("lfdnr = ?1 AND wer = ?2", {Value(n), *cases->value("wer")}), 2)
            << cases->value("wer")->trimmed();
    }
    // 4 programs with 20 cases each give 80 numbers without a duplicate. As the highest is also
    // 80, none was skipped.
    EXPECT_EQ(numbers.size(), std::size_t(kPrograms * kCases));
    EXPECT_EQ(*numbers.rbegin(), kPrograms * kCases);
}

TEST_F(RunningNumberTest, AFailedCommitLeavesTheProvisionalNumber) {
    Workspace w(Settings::form(), "w");
    Cursor* cases = *w.use(db, "faelle");
    Cursor* posten = *w.use(db, "posten");
    ASSERT_TRUE(newCase(*cases, *posten, "erster"));
    // A buffered change of a row that a program without the engine's locks changes meanwhile.
    ASSERT_TRUE(posten->goTo(1));
    // Stays in the buffer, so the file still holds the old text when the second connection writes
    // to the same row.
    ASSERT_TRUE(posten->replace("wer", Value("hier")));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db->file().c_str(), &raw), SQLITE_OK);
    // A plain connection is enough for this, because the table has no index keys that need the
    // engine's functions.
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE posten SET wer = 'dort' WHERE _recno = 1", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    ASSERT_TRUE(cases->appendBlank());
    // The provisional 7 differs on purpose from the next free number, which is 2 after the one
    // case stored above, so the two cannot be mixed up in the checks.
    ASSERT_TRUE(cases->replace("lfdnr", Value(7)));
    auto failed = Cursor::commitTogether({cases, posten}, {cases, "lfdnr", 7});
    EXPECT_EQ(failed.status().number, err::UpdateConflict);
    // The conflict in the items stopped the commit for both tables. The new case still shows 7, so
    // the second attempt can pass the same provisional number.
    EXPECT_EQ(cases->value("lfdnr")->asNumber(), 7);
    // Drops the buffered change that caused the conflict; the appended case belongs to the other
    // cursor and stays pending.
    posten->revert();
    auto taken = Cursor::commitTogether({cases, posten}, {cases, "lfdnr", 7});
    ASSERT_TRUE(taken) << taken.status().message;
    // The number follows from the stored cases, 1 + 1, and not from the provisional 7. The cursor
    // shows it as well once the commit is through.
    EXPECT_EQ(*taken, 2);
    EXPECT_EQ(cases->value("lfdnr")->asNumber(), 2);
    EXPECT_EQ(Cursor::commitTogether({cases}, {cases, "nichtda", 1}).status().number, err::FieldNotFound);
}

}  // namespace
