#include "platform/tables/workspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/tables/cursor.h"

namespace kalvera::tables {
namespace {

std::vector<FieldDef> stackFields() {
    return {FieldDef::C("a1", 1), FieldDef::I("a2"), FieldDef::B("wert", 14),
            FieldDef::N("gerundet", 20, 14)};
}

// Cursors need no program folder: they live in a database of the running program alone.
TEST(CreateCursor, EmptyPrivateTablesOfTheirOwnWorkspace) {
    Workspace eins(Settings::unbuffered(), "eins"), zwei(Settings::unbuffered(), "zwei");
    auto a = eins.createCursor("akt", stackFields());
    auto b = zwei.createCursor("akt", stackFields());
    ASSERT_TRUE(a) << a.status().message;
    ASSERT_TRUE(b) << b.status().message;
    EXPECT_TRUE((*a)->temporary());
    EXPECT_EQ(eins.selected(), *a);
    EXPECT_EQ(*(*a)->recCount(), 0);
    ASSERT_TRUE((*a)->appendBlank());
    ASSERT_TRUE((*a)->replace({{"a1", Value("AB")}, {"a2", Value::integer(7)}}));
    EXPECT_EQ(*(*a)->value("a1"), Value("A"));  // cut to its width like any C field
    EXPECT_EQ(*(*b)->recCount(), 0);            // the other workspace's table of that name is another
    // A new cursor under the same alias replaces the old one, rows and all.
    auto neu = eins.createCursor("akt", stackFields());
    ASSERT_TRUE(neu);
    EXPECT_EQ(*(*neu)->recCount(), 0);
    EXPECT_EQ(eins.aliases().size(), 1u);
    ASSERT_TRUE(eins.close("akt"));
    EXPECT_FALSE(eins.isOpen("akt"));
}

TEST(CreateCursor, RefusesBadDefinitions) {
    Workspace ws(Settings::unbuffered());
    EXPECT_EQ(ws.createCursor("x", {}).status().number, err::InvalidValue);
    EXPECT_EQ(ws.createCursor("x", {FieldDef::C("a", 1), FieldDef::I("A")}).status().number,
              err::InvalidValue);
    EXPECT_EQ(ws.createCursor("x", {FieldDef::C("a", 0)}).status().number, err::InvalidValue);
    EXPECT_EQ(ws.createCursor("1x", stackFields()).status().number, err::InvalidValue);
    EXPECT_FALSE(ws.isOpen("x"));
}

TEST(CreateCursor, BufferedChangesCommitWithoutLocks) {
    Workspace ws(Settings::form());
    auto c = ws.createCursor("el", stackFields());
    ASSERT_TRUE(c);
    ASSERT_TRUE((*c)->appendBlank());
    ASSERT_TRUE((*c)->replace("a2", Value::integer(3)));
    ASSERT_TRUE((*c)->commit());
    ASSERT_TRUE((*c)->top());
    EXPECT_EQ(*(*c)->value("a2"), Value::integer(3));
}

// A B field keeps a double as it is; an N field rounds it to its decimals and refuses what is too wide.
TEST(CreateCursor, DoubleFieldsKeepEveryValue) {
    Workspace ws(Settings::unbuffered());
    auto c = ws.createCursor("el", stackFields());
    ASSERT_TRUE(c);
    ASSERT_TRUE((*c)->appendBlank());
    for (double d : {1e-300, -1.0 / 3.0, 6.02214076e23, std::numeric_limits<double>::max(), 0.0}) {
        ASSERT_TRUE((*c)->replace("wert", Value(d))) << d;
        EXPECT_EQ((*c)->value("wert")->asNumber(), d);
    }
    ASSERT_TRUE((*c)->replace("gerundet", Value(1e-20)));
    EXPECT_EQ((*c)->value("gerundet")->asNumber(), 0);
    EXPECT_EQ((*c)->replace("gerundet", Value(1e6)).number, err::InvalidValue);
    EXPECT_EQ((*c)->replace("wert", Value(std::nan(""))).number, err::InvalidValue);
    EXPECT_EQ((*c)->replace("wert", Value("1")).number, err::InvalidValue);
    EXPECT_EQ(*(*c)->count("wert = 0"), 1);  // the condition language reads B fields as numbers
}

}  // namespace
}  // namespace kalvera::tables
