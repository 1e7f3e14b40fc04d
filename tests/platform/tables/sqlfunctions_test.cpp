#include "platform/tables/sqlfunctions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/tables/sqlite.h"

using namespace kalvera::tables;

namespace {

class SqlFunctionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        ASSERT_EQ(registerSqlFunctions(db), SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(db); }

    // The one value of "SELECT <expr>" as text: "NULL" for NULL, "!" and SQLite's message on failure.
    std::string eval(const std::string& expr) {
        Statement st(db, "SELECT " + expr);
        if (!st.ok()) return "!" + st.status().message;
        if (st.step() != SQLITE_ROW) return std::string("!") + sqlite3_errmsg(db);
        if (sqlite3_column_type(st.get(), 0) == SQLITE_NULL) return "NULL";
        return columnText(st.get(), 0);
    }

    sqlite3* db = nullptr;
};

TEST_F(SqlFunctionsTest, ANullArgumentGivesNull) {
    for (const char* expr :
         {"kv_upper(NULL)", "kv_left('abc', NULL)", "kv_substr('abc', 1, NULL)", "kv_padl(NULL, 3, 'x')",
          "kv_space(NULL)", "kv_round(NULL, 2)", "kv_dadd(NULL, 1)", "kv_contains(NULL, 'a')"})
        EXPECT_EQ(eval(expr), "NULL") << expr;
}

TEST_F(SqlFunctionsTest, BuiltTextsHaveABoundedLength) {
    struct Case {
        const char* expr;
        const char* result;
    } cases[] = {
        {"kv_space(3) || '|'", "   |"},
        {"kv_space(-2) || '|'", "|"},
        {"kv_padl('ab', 4, '*')", "**ab"},
        {"kv_padr('ab', -1, '*') || '|'", "|"},
        {"kv_replicate('ab', 3)", "ababab"},
        {"kv_space(1000001)", "!Text zu lang"},
        {"kv_padl('ab', 1000001, ' ')", "!Text zu lang"},
        {"kv_padr('ab', 1000001, ' ')", "!Text zu lang"},
        {"kv_replicate('ab', 500001)", "!Text zu lang"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.expr), c.result) << c.expr;
}

}  // namespace
