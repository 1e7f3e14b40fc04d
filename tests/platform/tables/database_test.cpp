/*
 * Exercises the database layer below the cursors: the stored table definitions, upgrades and
 * drops, the mark that shows whether data has changed, tables in files of their own, and shared
 * against exclusive opening. Changing a table's structure or removing its file needs the table
 * closed, so the tests end a workspace by reset or by scope before such a step, and some try it
 * too early on purpose to see the refusal. The change mark and the locks are tested with second
 * connections, a forked process and a thread.
 */
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "fixture.h"

using namespace kalvera;
using namespace kalvera::tables;
using namespace kalvera::tables::testing;

namespace {

class DatabaseTest : public TablesTest {};

TEST_F(DatabaseTest, DefinitionsAreKeptAndListed) {
    EXPECT_TRUE(db->hasTable("kontakte"));
    // Table names are found regardless of case.
    EXPECT_TRUE(db->hasTable("KONTAKTE"));
    EXPECT_FALSE(db->hasTable("fehlt"));
    auto def = db->definition("kontakte");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->fields, contactsDef().fields);
    EXPECT_EQ(def->tags, contactsDef().tags);
    // The list is compared whole, so this has to come before the test creates its second table.
    EXPECT_EQ(db->tableNames(), std::vector<std::string>{"kontakte"});
    EXPECT_EQ(db->fields("fehlt").status().number, err::FileNotFound);
    EXPECT_TRUE(std::filesystem::exists(folder / "daten" / "pvdaten.db"));
    // A double field comes back as one, with its decimals.
    ASSERT_TRUE(db->createTable({"messung", {FieldDef::B("wert", 14)}}));
    EXPECT_EQ(db->definition("messung")->fields, std::vector<FieldDef>{FieldDef::B("wert", 14)});
}

// Each definition breaks one rule. N with width 5 and 4 decimals has no room left for a digit and
// the point, as 0.1234 already takes six places. Field names and tag names that differ by case
// count as duplicates, _recno is not available as a field name, and a tag's key and condition are
// compiled against the new table's own fields, hence FieldNotFound and Syntax.
TEST_F(DatabaseTest, BadDefinitionsAreRefused) {
    struct Case {
        TableDef def;
        int error;
    } cases[] = {
        {contactsDef(), err::FileExists},
        {{"1tab", {FieldDef::C("a", 1)}, {}}, err::InvalidValue},
        {{"t", {}, {}}, err::InvalidValue},
        {{"t", {FieldDef::C("a", 0)}, {}}, err::InvalidValue},
        {{"t", {FieldDef::C("a", 255)}, {}}, err::InvalidValue},
        {{"t", {FieldDef::N("a", 5, 4)}, {}}, err::InvalidValue},
        {{"t", {FieldDef::B("a", 19)}, {}}, err::InvalidValue},
        {{"t", {FieldDef::C("_recno", 3)}, {}}, err::InvalidValue},
        {{"t", {FieldDef::C("a", 3), FieldDef::N("A", 3)}, {}}, err::InvalidValue},
        {{"t", {FieldDef::C("a\"; DROP", 3)}, {}}, err::InvalidValue},
        {{"t", {FieldDef::C("a", 3)}, {{"k", "b", "", false}}}, err::FieldNotFound},
        {{"t", {FieldDef::C("a", 3)}, {{"k", "a", "a", false}}}, err::Syntax},
        {{"t", {FieldDef::C("a", 3)}, {{"k", "a", "", false}, {"K", "a", "", false}}}, err::InvalidValue},
    };
    for (const auto& c : cases) EXPECT_EQ(db->createTable(c.def).number, c.error) << c.def.name;
    // Covers the cases whose fields are fine and whose tags are not: a table must not be left
    // behind without its index.
    EXPECT_FALSE(db->hasTable("t"));
}

TEST_F(DatabaseTest, UpgradeAddsMissingFieldsAndTagsKeepingRows) {
    openWith({{1, "Adam", Date{}, 1.5}, {2, "Berta", Date{}, 2}});
    // Closes the table that openWith opened; the upgrade could not change it while a workspace
    // holds it.
    ws.reset();
    TableDef newer = contactsDef();
    newer.fields.push_back(FieldDef::C("kkasse", 20));
    newer.fields.push_back(FieldDef::N("versnr", 12));
    newer.tags.push_back({"kasse", "UPPER(kkasse)", "!DELETED()", false});
    auto added = db->ensureTable(newer);
    ASSERT_TRUE(added) << added.status().message;
    // New fields come first and tags after them, in the order of the definition. The tag depends
    // on this, because its key reads kkasse, which has to exist by then.
    EXPECT_EQ(*added, (std::vector<std::string>{"kkasse", "versnr", "kasse"}));
    EXPECT_TRUE(db->ensureTable(newer)->empty());  // nothing missing the second time
    Workspace w(Settings::unbuffered());
    Cursor* c = *w.use(db, "kontakte", {.order = "lfdnr"});
    EXPECT_EQ(*c->recCount(), 2);
    ASSERT_TRUE(c->top());
    EXPECT_EQ(c->value("namen")->trimmed(), "Adam");
    // Existing rows get the empty value of the new type, not null: 20 blanks for the text field
    // and 0 for the number.
    EXPECT_EQ(*c->value("kkasse"), Value(std::string(20, ' ')));
    EXPECT_EQ(*c->value("versnr"), Value(0.0));
    ASSERT_TRUE(c->replace("kkasse", Value("AOK")));
    // The order is descending here. Blanks sort before letters, so going upwards the row without a
    // kkasse would come first and the check below would not see AOK.
    ASSERT_TRUE(c->setOrder("kasse", true));
    ASSERT_TRUE(c->top());
    EXPECT_EQ(c->value("kkasse")->trimmed(), "AOK");
    EXPECT_EQ(db->addField("kontakte", FieldDef::C("kkasse", 3)).number,
              err::ExclusiveElsewhere);  // open in w
}

TEST_F(DatabaseTest, DropTable) {
    ASSERT_TRUE(db->createTable({"weg", {FieldDef::C("a", 1)}, {{"a", "a", "", false}}}));
    ASSERT_TRUE(db->dropTable("weg"));
    EXPECT_FALSE(db->hasTable("weg"));
    // Reuses the table name and the tag name with a different field, which would fail or show the
    // old field if the drop had left an index or a stored definition behind.
    ASSERT_TRUE(db->createTable({"weg", {FieldDef::N("b", 2)}, {{"a", "b", "", false}}}));
    EXPECT_EQ(db->fields("weg")->front().name, "b");
    EXPECT_EQ(db->dropTable("fehlt").number, err::FileNotFound);
}

TEST_F(DatabaseTest, TheChangeMarkMovesWithEveryCommitOfAnyConnection) {
    // On failure the lambda records the error and returns a default mark, so the test goes on
    // instead of dereferencing an empty result.
    auto mark = [](const std::shared_ptr<Database>& d) {
        auto m = d->changeMark();
        EXPECT_TRUE(m) << m.status().message;
        return m ? *m : ChangeMark{};
    };
    Cursor* c = openWith({{1, "Anna", Date{}, 1.0}});
    ASSERT_TRUE(c);
    const ChangeMark vorher = mark(db);
    // Reading the mark twice must give the same value, or the inequalities below would prove
    // nothing.
    EXPECT_EQ(mark(db), vorher) << "nothing changed";
    ASSERT_TRUE(c->replace({{"namen", "Berta"}}));
    const ChangeMark eigen = mark(db);
    EXPECT_NE(eigen, vorher) << "a change of this connection";

    // A second connection in this process, and a second program.
    auto zweite = Database::openProgramFolder(folder);
    ASSERT_TRUE(zweite);
    {
        Workspace andere(Settings::unbuffered(), "andere");
        auto a = andere.use(*zweite, "kontakte");
        ASSERT_TRUE(a);
        ASSERT_TRUE((*a)->replace({{"namen", "Cora"}}));
    }
    const ChangeMark fremd = mark(db);
    EXPECT_NE(fremd, eigen) << "a commit of another connection";
    // The own part does not move with a foreign commit, so the difference found just above comes
    // from the rest of the mark.
    EXPECT_EQ(fremd.own, eigen.own);

    // The child opens its own Database, because an SQLite connection must not be carried across a
    // fork. It leaves through _exit so that neither the test framework's exit code nor the
    // destructors of the inherited objects run in it. Status 2 means the open failed, 3 that the
    // table could not be used or written.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto d = Database::openProgramFolder(folder);
        if (!d) _exit(2);
        Workspace w(Settings::unbuffered(), "kind");
        auto k = w.use(*d, "kontakte");
        _exit(k && (*k)->replace({{"namen", "Dora"}}) ? 0 : 3);
    }
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    // A child killed by a signal has no exit status, so WIFEXITED is asked before the code is
    // compared.
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
    EXPECT_NE(mark(db), fremd) << "a commit of another program";

    // Creating a table changes the catalogue rows, so it moves the mark too.
    const ChangeMark vorTabelle = mark(db);
    ASSERT_TRUE(db->createTable({"neu", {FieldDef::C("a", 1)}, {}}));
    EXPECT_NE(mark(db), vorTabelle);
}

TEST_F(DatabaseTest, FreeTableFiles) {
    auto file = folder / "rechfiles.dbf";
    TableDef files{"rechfiles",
                   {FieldDef::C("fn", 64), FieldDef::D("fd"), FieldDef::C("ft", 5)},
                   {{"ffdes", "DTOS(fd) + ft", "", true}}};
    ASSERT_TRUE(Database::createFreeTable(file, files));
    EXPECT_EQ(Database::createFreeTable(file, files).number, err::FileExists);
    {
        Workspace w(Settings::unbuffered());
        auto c = w.useFile(file, {.order = "ffdes"});
        ASSERT_TRUE(c) << c.status().message;
        EXPECT_EQ((*c)->alias(), "rechfiles");
        // The two rows of 1 March differ in the time alone. The descending key DTOS(fd) + ft
        // compares "2024030111:30" with "2024030110:00", so r2_2024 must come out on top although
        // it was not appended first.
        for (auto [name, d, t] : {std::tuple{"r1_2024", Date{2024, 3, 1}, "10:00"},
                                  std::tuple{"r2_2024", Date{2024, 3, 1}, "11:30"},
                                  std::tuple{"r9_2023", Date{2023, 12, 24}, "09:15"}}) {
            ASSERT_TRUE((*c)->appendBlank());
            ASSERT_TRUE((*c)->replace({{"fn", name}, {"fd", d}, {"ft", t}}));
        }
        ASSERT_TRUE((*c)->top());
        EXPECT_EQ((*c)->value("fn")->trimmed(), "r2_2024");  // newest first
        // The workspace is still open in this block, so removal is refused; after the closing
        // brace the same call succeeds.
        EXPECT_EQ(Database::removeTableFile(file).number, err::FileInUse);
    }
    ASSERT_TRUE(Database::removeTableFile(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    // The lock file beside the table has to go as well.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".lck"));
    Workspace w;
    EXPECT_EQ(w.useFile(file).status().number, err::FileNotFound);
    EXPECT_EQ(Database::removeTableFile(file).number, err::FileNotFound);
}

TEST_F(DatabaseTest, ExclusiveDatabase) {
    auto exclusive =
        Database::open(db->file(), Database::Mode::Exclusive, true, std::chrono::milliseconds(50));
    EXPECT_EQ(exclusive.status().number, err::FileAccessDenied);  // our shared handle is open
    // Even a shared handle in the same process blocks exclusive opening, so it has to be released
    // before the second attempt.
    db.reset();
    exclusive = Database::open(Database::sharedFile(folder), Database::Mode::Exclusive);
    ASSERT_TRUE(exclusive);
    EXPECT_EQ(Database::openProgramFolder(folder, Database::Mode::Shared, std::chrono::milliseconds(50))
                  .status()
                  .number,
              err::FileAccessDenied);
    // A missing folder is told apart from a locked database by its own error number.
    EXPECT_EQ(Database::openProgramFolder(folder / "fehlt").status().number, err::FileNotFound);
}

}  // namespace

namespace {

// Opening waits for a database held exclusively as long as the workspaces wait for their locks.
TEST_F(DatabaseTest, OpenRetriesForTheLockRetryTime) {
    // The fixture's shared handle would make the exclusive open fail.
    db.reset();
    auto exclusive = Database::open(Database::sharedFile(folder), Database::Mode::Exclusive);
    ASSERT_TRUE(exclusive);
    // The handle is moved into the thread, which leaves the thread in charge of letting go. The
    // lambda is mutable because reset changes the captured handle.
    std::thread releaser([held = std::move(exclusive).value()]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        held.reset();
    });
    auto shared = Database::openProgramFolder(folder);  // the default retry: the workspace setting
    // Joined before the result is checked: destroying a thread that has not been joined would end
    // the whole program.
    releaser.join();
    EXPECT_TRUE(shared) << shared.status().message;
    // Ties the default used for opening to the workspaces' lock setting, so that changing one
    // without the other fails here.
    EXPECT_EQ(kLockRetry, Settings::form().lockRetry);
}

}  // namespace
