/*
 * Opens a table whose three rows were entered out of order, walks it by the order "namen"
 * collecting the trimmed names, then seeks the prefix "mü" and expects to land on row 3.
 */
#include "fixture.h"

using namespace kalvera::tables;
using namespace kalvera::tables::testing;

TEST_F(TablesTest, Smoke) {
    Cursor* c = openWith({{3, "Müller", Date{1950, 1, 2}, 10.5}, {1, "Adam", Date{}, 1}, {2, "Zander", Date{}, 2}});
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->setOrder("namen"));
    ASSERT_TRUE(c->top());
    std::string seen;
    while (!c->eof()) {
        seen += c->value("namen")->trimmed() + ",";
        ASSERT_TRUE(c->skip());
    }
    EXPECT_EQ(seen, "Adam,Müller,Zander,");
    auto f = c->seek(Value("mü"), {SeekMode::Prefix});
    ASSERT_TRUE(f) << f.status().message;
    EXPECT_TRUE(*f);
    EXPECT_EQ(c->value("lfdnr")->asNumber(), 3);
}
