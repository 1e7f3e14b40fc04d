/*
 * Runs the SQL functions through SQLite itself, on a fresh in-memory database for each test. The
 * expressions pass through eval, which folds value, NULL and failure into one string, so the cases
 * compare plain text.
 */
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
        // SQLite keeps functions per connection, so each newly opened database needs its own
        // registration before eval runs.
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

// NULL wins wherever it stands, first as in kv_padl(NULL, 3, 'x') or last as in kv_substr('abc',
// 1, NULL).
TEST_F(SqlFunctionsTest, ANullArgumentGivesNull) {
    for (const char* expr :
         {"kv_upper(NULL)", "kv_left('abc', NULL)", "kv_substr('abc', 1, NULL)", "kv_padl(NULL, 3, 'x')",
          "kv_space(NULL)", "kv_round(NULL, 2)", "kv_dadd(NULL, 1)", "kv_contains(NULL, 'a')"})
        EXPECT_EQ(eval(expr), "NULL") << expr;
}

// The limit is 16777184 characters: 8388592 times two letters just reaches it, and one repetition
// more is refused. A negative length gives an empty text.
TEST_F(SqlFunctionsTest, BuiltTextsHaveABoundedLength) {
    const std::string refused = "!" + std::string(kFunctionFault);
    struct Case {
        const char* expr;
        std::string result;
    } cases[] = {
        {"kv_space(3) || '|'", "   |"},
        {"kv_space(-2) || '|'", "|"},
        {"kv_padl('ab', 4, '*')", "**ab"},
        {"kv_padr('ab', -1, '*') || '|'", "|"},
        {"kv_replicate('ab', 3)", "ababab"},
        {"length(kv_replicate('ab', 8388592))", "16777184"},  // the longest text
        {"length(kv_space(16777184))", "16777184"},
        {"kv_space(16777185)", refused},
        {"kv_padl('ab', 16777185, ' ')", refused},
        {"kv_padr('ab', 16777185, ' ')", refused},
        {"kv_replicate('ab', 8388593)", refused},
        // a product beyond 64 bits, and an empty text repeated a trillion times
        {"kv_replicate(kv_space(10000), 1e15)", refused},
        {"kv_replicate('', 1e15) || '|'", "|"},
        {"kv_replicate('', 72.0 * 72 * 72 * 72 * 72 * 72 * 72) || '|'", "|"},
    };
    for (const auto& c : cases) {
        std::string got = eval(c.expr);
        // A refusal is compared by its start only, since SQLite's message may go on after it. The
        // output is cut because a wrong result can be millions of characters long.
        if (c.result == refused)
            EXPECT_EQ(got.rfind(refused, 0), 0u) << c.expr << " gave " << got.substr(0, 80);
        else
            EXPECT_EQ(got, c.result) << c.expr;
    }
}

}  // namespace
