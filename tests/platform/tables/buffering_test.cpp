/*
 * Checks how edits are held in a cursor's buffer and reach the table on commit. Two workspaces
 * open the same table: one cursor makes the edits, while the other shows what is stored and
 * whether a row is locked. A third path writes through a raw SQLite connection, which changes rows
 * behind the buffers and so provokes conflicts. Tests also cover unbuffered writes, bulk changes
 * and a commit spanning both cursors.
 */
#include <sqlite3.h>

#include "fixture.h"
#include "platform/tables/sqlfunctions.h"

using namespace kalvera;
using namespace kalvera::tables;
using namespace kalvera::tables::testing;
using namespace std::chrono_literals;

namespace {

class BufferingTest : public TablesTest {
  protected:
    void SetUp() override {
        TablesTest::SetUp();
        // Each row's betrag equals its lfdnr and its record number, so a test can tell by the
        // value which row it reads and whether it is still the original.
        c = openWith({{1, "Adam", Date{2020, 1, 1}, 1}, {2, "Berta", Date{}, 2}, {3, "Carl", Date{}, 3}},
                     Settings::form());
        // A short retry keeps the tests quick where a lock is expected to be refused.
        other.settings().lockRetry = 50ms;
        o = *other.use(db, "kontakte");
    }

    // Writes past the engine's locks, as a program that does not take them would.
    void writeOutside(const std::string& sql) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db->file().c_str(), &raw), SQLITE_OK);
        // Waits up to two seconds for a database lock held by another connection before giving up.
        sqlite3_busy_timeout(raw, 2000);
        registerSqlFunctions(raw);  // the index keys need them
        EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }

    // Moves the pointer of k, and reads through k's own buffer. It therefore shows the stored
    // value only while k has no pending change to that row.
    double stored(Cursor* k, std::int64_t recno) {
        EXPECT_TRUE(k->goTo(recno));
        return k->value("betrag")->asNumber();
    }

    Cursor* c = nullptr;
    Workspace other{Settings::form(), "other"};
    Cursor* o = nullptr;
};

TEST_F(BufferingTest, FieldStateFollowsTheBuffer) {
    // Deletion mark first, then lfdnr, namen, gebdat, betrag, privat, notiz.
    ASSERT_TRUE(c->goTo(2));
    EXPECT_EQ(*c->fieldState(), "1111111");
    ASSERT_TRUE(c->replace("namen", Value("Bruno")));
    // namen is the second field, so with the deletion mark in front its digit is the third: 1
    // unchanged, 2 changed.
    EXPECT_EQ(*c->fieldState(), "1121111");
    ASSERT_TRUE(c->replace("namen", Value("Berta")));  // back to the stored value
    EXPECT_EQ(*c->fieldState(), "1111111");
    ASSERT_TRUE(c->deleteRecord());
    ASSERT_TRUE(c->replace("notiz", Value("x")));
    EXPECT_EQ(*c->fieldState(), "2111112");
    ASSERT_TRUE(c->appendBlank());
    // A new row has a negative temporary number until the commit gives it a real one.
    EXPECT_LT(c->recno(), 0);
    EXPECT_EQ(*c->fieldState(), "3333333");       // new and untouched
    ASSERT_TRUE(c->replace("betrag", Value(0)));  // the blank again: still untouched
    EXPECT_EQ(*c->fieldState(), "3333333");
    ASSERT_TRUE(c->replace("betrag", Value(5)));
    // New rows use 3 for untouched and 4 for changed; betrag is the fifth digit.
    EXPECT_EQ(*c->fieldState(), "3333433");
    ASSERT_TRUE(c->deleteRecord());
    EXPECT_EQ(*c->fieldState(), "4333433");
    c->revert();
    EXPECT_TRUE(c->eof());
    // After the revert there is no current row, hence no state to report.
    EXPECT_FALSE(c->fieldState());
}

TEST_F(BufferingTest, CommitWritesEveryBufferedRowAndNumbersNewRows) {
    ASSERT_TRUE(c->goTo(1));
    ASSERT_TRUE(c->replace("betrag", Value(10)));
    ASSERT_TRUE(c->appendBlank());
    std::int64_t temp = c->recno();
    ASSERT_TRUE(c->replace({{"lfdnr", Value(4)}, {"betrag", Value(40)}}));
    ASSERT_TRUE(c->appendBlank());
    // Temporary numbers count downwards, so several new rows can be pending and can be revisited
    // by number, as the next step does.
    EXPECT_EQ(c->recno(), temp - 1);
    ASSERT_TRUE(c->goTo(temp));
    EXPECT_EQ(c->value("lfdnr")->asNumber(), 4);
    // Nothing reached the table yet.
    EXPECT_EQ(stored(o, 1), 1);
    EXPECT_EQ(*o->recCount(), 3);
    EXPECT_EQ(c->value("betrag")->asNumber(), 40);
    ASSERT_TRUE(c->commit());
    EXPECT_FALSE(c->hasChanges());
    EXPECT_EQ(c->recno(), 4);  // the pointer follows its new row
    EXPECT_EQ(*c->fieldState(), "1111111");
    EXPECT_EQ(stored(o, 1), 10);
    EXPECT_EQ(stored(o, 4), 40);
    // Three stored rows plus two appended ones; the second counts although no field of it was ever
    // set.
    EXPECT_EQ(*o->recCount(), 5);
    // The locks of the committed rows are gone.
    EXPECT_TRUE(o->lock(1));
}

TEST_F(BufferingTest, RevertDropsChangesAndNewRowsAndLocks) {
    ASSERT_TRUE(c->goTo(3));
    ASSERT_TRUE(c->replace("betrag", Value(30)));
    // The lock is taken by the replace itself, not first at the commit.
    EXPECT_EQ(o->lock(3).number, err::RecordLocked);
    ASSERT_TRUE(c->appendBlank());
    c->revert();
    EXPECT_TRUE(c->eof());
    ASSERT_TRUE(c->goTo(3));
    EXPECT_EQ(c->value("betrag")->asNumber(), 3);
    EXPECT_EQ(*c->recCount(), 3);
    EXPECT_TRUE(o->lock(3));
}

TEST_F(BufferingTest, CommitRefusedWhenTheStoredRowChanged) {
    ASSERT_TRUE(c->goTo(1));
    ASSERT_TRUE(c->replace("betrag", Value(11)));
    ASSERT_TRUE(c->goTo(2));
    ASSERT_TRUE(c->replace("betrag", Value(22)));
    // Row 2 changes after its old image was buffered, so the commit finds 99 where it expects 2.
    writeOutside("UPDATE kontakte SET betrag = 99 WHERE _recno = 2");
    Status s = c->commit();
    EXPECT_EQ(s.number, err::UpdateConflict) << s.message;
    // Nothing was written, not even the row without conflict; the buffer keeps both changes.
    EXPECT_EQ(stored(o, 1), 1);
    EXPECT_EQ(stored(o, 2), 99);
    EXPECT_TRUE(c->hasChanges());
    ASSERT_TRUE(c->goTo(1));
    EXPECT_EQ(c->value("betrag")->asNumber(), 11);
    c->revert();
    // The revert discards the old image along with the edit, so the cursor now reads the outside
    // value.
    EXPECT_EQ(stored(c, 2), 99);
    ASSERT_TRUE(c->replace("betrag", Value(23)));  // a fresh image: this one commits
    ASSERT_TRUE(c->commit());
    EXPECT_EQ(stored(o, 2), 23);
}

TEST_F(BufferingTest, CommitRefusedWhenTheStoredRowVanished) {
    ASSERT_TRUE(c->goTo(3));
    ASSERT_TRUE(c->deleteRecord());
    // A row that is gone counts as a conflict, even though the pending change was itself a
    // deletion.
    writeOutside("DELETE FROM kontakte WHERE _recno = 3");
    EXPECT_EQ(c->commit().number, err::UpdateConflict);
}

TEST_F(BufferingTest, UnbufferedWritesAtOnce) {
    Workspace direct(Settings::unbuffered());
    direct.settings().lockRetry = 50ms;
    Cursor* d = *direct.use(db, "kontakte");
    ASSERT_TRUE(d->goTo(2));
    ASSERT_TRUE(d->replace("betrag", Value(7)));
    EXPECT_FALSE(d->hasChanges());
    EXPECT_EQ(stored(o, 2), 7);
    EXPECT_TRUE(o->lock(2));  // the write's own lock was let go
    // The other cursor still holds the lock from the check above, so this write is refused and the
    // stored 7 stays.
    EXPECT_EQ(d->replace("betrag", Value(8)).number, err::RecordLocked);
    EXPECT_EQ(stored(d, 2), 7);
}

TEST_F(BufferingTest, BulkReplaceBuffersAndLocksAllOrNothing) {
    ws->settings().lockRetry = 50ms;
    ASSERT_TRUE(o->lock(3));
    // The condition matches rows 2 and 3, and the foreign lock on row 3 alone refuses both.
    EXPECT_EQ(c->replaceWhere({{"betrag", Value(0)}}, "lfdnr > 1").status().number, err::RecordLocked);
    EXPECT_FALSE(c->hasChanges());
    EXPECT_TRUE(o->lock(2));  // row 2 was not left locked by the refused change
    o->unlock();
    EXPECT_EQ(*c->replaceWhere({{"betrag", Value(0)}}, "lfdnr > 1"), 2);
    // The bulk change is only buffered so far; the table still holds the old 2.
    EXPECT_EQ(stored(o, 2), 2);
    ASSERT_TRUE(c->commit());
    EXPECT_EQ(stored(o, 2), 0);
    EXPECT_EQ(stored(o, 3), 0);
}

TEST_F(BufferingTest, PackRefusedWhileChangesAreBuffered) {
    ASSERT_TRUE(c->goTo(1));
    ASSERT_TRUE(c->deleteRecord());
    EXPECT_EQ(c->pack().number, err::UncommittedChanges);
}

}  // namespace

namespace {

TEST_F(BufferingTest, CommitTogetherStoresAllOrNothing) {
    ASSERT_TRUE(c->appendBlank());
    ASSERT_TRUE(c->replace("lfdnr", Value(4)));
    ASSERT_TRUE(o->goTo(2));
    ASSERT_TRUE(o->replace("betrag", Value(22)));
    // Makes the image buffered by the second cursor stale, while the first cursor's new row has no
    // conflict of its own.
    writeOutside("UPDATE kontakte SET betrag = 99 WHERE _recno = 2");
    // The second alias's conflict keeps the first alias's new row out of the table as well.
    EXPECT_EQ(Cursor::commitTogether({c, o}).number, err::UpdateConflict);
    EXPECT_TRUE(c->hasChanges());
    EXPECT_TRUE(o->hasChanges());
    EXPECT_EQ(*o->count("lfdnr = 4"), 0);

    // Only the conflicting cursor starts over. The first keeps its pending row, which the second
    // attempt then stores.
    o->revert();
    ASSERT_TRUE(o->goTo(2));
    ASSERT_TRUE(o->replace("betrag", Value(23)));
    ASSERT_TRUE(Cursor::commitTogether({c, o}));
    EXPECT_FALSE(c->hasChanges());
    EXPECT_FALSE(o->hasChanges());
    EXPECT_EQ(*o->count("lfdnr = 4"), 1);
    EXPECT_EQ(stored(c, 2), 23);
    EXPECT_TRUE(c->lock(2));  // the committed rows' locks are gone
}

}  // namespace
