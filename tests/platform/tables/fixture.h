/*
 * Gives each test a database in a temporary folder of its own and removes both afterwards. SetUp
 * builds the folder, opens the program folder and creates one table. A test then calls openWith,
 * which opens that table in the shared workspace member, appends rows through the cursor and
 * returns it. Tests that need several workspaces open them on the same database object.
 */
#pragma once
// A fresh program folder per test with its shared database, and a small contacts-like table.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"

namespace kalvera::tables::testing {

inline std::filesystem::path freshFolder() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test runs that go on at the same time out of each other's folder.
    std::string name =
        std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(getpid());
    // Parameterized tests have a slash in their names, which would otherwise turn into nested
    // folders.
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / "kalvera_tables_tests" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "daten");
    return dir;
}

// The tags cover the key kinds the tests need: a plain number, an expression with a function, a
// compound key, and a descending date key that leaves out deleted rows.
inline TableDef contactsDef() {
    return TableDef{"kontakte",
                    {FieldDef::N("lfdnr", 8), FieldDef::C("namen", 10), FieldDef::D("gebdat"),
                     FieldDef::N("betrag", 8, 2), FieldDef::L("privat"), FieldDef::M("notiz")},
                    {IndexTag{"lfdnr", "lfdnr", "", false}, IndexTag{"namen", "UPPER(namen)", "", false},
                     IndexTag{"namen_lfd", "namen + STR(lfdnr, 8)", "", false},
                     IndexTag{"neueste", "gebdat", "!DELETED()", true}}};
}

class TablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = freshFolder();
        auto opened = Database::openProgramFolder(folder);
        ASSERT_TRUE(opened) << opened.status().message;
        db = *opened;
        ASSERT_TRUE(db->createTable(contactsDef()));
    }
    void TearDown() override {
        // The workspace goes before the database it works on, and the folder only after both.
        ws.reset();
        db.reset();
        std::filesystem::remove_all(folder);
    }

    // Opens kontakte in a workspace of its own (unbuffered unless told) and appends the rows.
    Cursor* openWith(std::initializer_list<std::tuple<int, const char*, Date, double>> rows,
                     Settings settings = Settings::unbuffered()) {
        // A second call in the same test replaces the workspace of the first.
        ws = std::make_unique<Workspace>(settings, "test");
        auto c = ws->use(db, "kontakte");
        EXPECT_TRUE(c) << c.status().message;
        if (!c) return nullptr;
        for (auto& [nr, name, date, amount] : rows) {
            EXPECT_TRUE((*c)->appendBlank());
            EXPECT_TRUE(
                (*c)->replace({{"lfdnr", nr}, {"namen", name}, {"gebdat", date}, {"betrag", amount}}));
        }
        // Under pessimistic buffering the appended rows are still only in the buffer here; the
        // commit puts them in the table.
        if (settings.buffering == Buffering::Pessimistic) {
            EXPECT_TRUE((*c)->commit());
        }
        return *c;
    }

    std::filesystem::path folder;
    std::shared_ptr<Database> db;
    std::unique_ptr<Workspace> ws;
};

}  // namespace kalvera::tables::testing
