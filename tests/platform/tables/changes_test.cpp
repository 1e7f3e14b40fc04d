/*
 * Checks what changes do to stored data: how values are fitted to field types, bulk replace and
 * delete, packing, aggregates, copying between tables and selecting into a temporary cursor. The
 * value test runs a table of inputs against one row, so each case starts from what the previous
 * one left. The other tests build a few small rows and compare sums and counts, and several then
 * try a bad value or condition to show that a refused change leaves nothing behind.
 */
#include "fixture.h"

using namespace kalvera;
using namespace kalvera::tables;
using namespace kalvera::tables::testing;

namespace {

class ChangesTest : public TablesTest {};

TEST_F(ChangesTest, StoredValuesFitTheirFields) {
    // N takes the total width and the decimals; sign and decimal point use up width as well.
    ASSERT_TRUE(db->createTable(
        {"werte",
         {FieldDef::C("c", 5), FieldDef::N("n", 6, 2), FieldDef::N("g", 3), FieldDef::I("i"),
          FieldDef::L("l"), FieldDef::D("d"), FieldDef::T("t"), FieldDef::M("m"), FieldDef::G("b")}}));
    // Unbuffered, so each replace reaches the table at once and is judged there and then.
    Workspace w(Settings::unbuffered());
    Cursor* c = *w.use(db, "werte");
    Status added = c->appendBlank();
    ASSERT_TRUE(added) << added.message;
    // For a refused input the last member is ignored. Width is checked after rounding: in n, six
    // wide with two decimals, -99.994 becomes -99.99 and just fits, while -999.99 needs seven
    // characters. In g, three wide, 999.5 rounds to 1000 and is refused, and -0.4 rounds to a
    // plain 0.
    struct Case {
        const char* field;
        Value in;
        int error;  // 0: stored as `out`
        Value out;
    } cases[] = {
        {"c", Value("abc"), 0, Value("abc  ")},
        {"c", Value("Müßiggänger"), 0, Value("Müßig")},  // cut to five characters, not bytes
        {"c", Value::memo("xy"), 0, Value("xy   ")},
        {"c", Value(12), err::InvalidValue, {}},
        {"n", Value(2.675), 0, Value(2.68)},
        {"n", Value(-2.675), 0, Value(-2.68)},
        {"n", Value(1.005), 0, Value(1.01)},
        {"n", Value(999.99), 0, Value(999.99)},
        {"n", Value(999.995), err::InvalidValue, {}},  // rounds to 1000.00: seven characters
        {"n", Value(-99.994), 0, Value(-99.99)},
        {"n", Value(-999.99), err::InvalidValue, {}},
        {"n", Value(7), 0, Value(7.0)},
        {"n", Value("1,5"), err::InvalidValue, {}},
        {"g", Value(999), 0, Value(999.0)},
        {"g", Value(999.5), err::InvalidValue, {}},
        {"g", Value(-99), 0, Value(-99.0)},
        {"g", Value(-0.4), 0, Value(0.0)},
        {"i", Value(2147483647), 0, Value::integer(2147483647)},
        {"i", Value(2147483648LL), err::InvalidValue, {}},
        {"i", Value(3.0), 0, Value::integer(3)},
        {"i", Value(3.5), err::InvalidValue, {}},
        {"i", Value(1e300), err::InvalidValue, {}},  // checked before any conversion
        {"i", Value(-1e19), err::InvalidValue, {}},
        {"i", Value(-2147483647.0), 0, Value::integer(-2147483647)},
        {"n", Value(1e300), err::InvalidValue, {}},
        {"l", Value(true), 0, Value(true)},
        {"l", Value(1), err::InvalidValue, {}},
        {"d", Value(Date{2024, 2, 29}), 0, Value(Date{2024, 2, 29})},
        {"d", Value(DateTime{{2024, 2, 29}, 100}), 0, Value(Date{2024, 2, 29})},
        {"d", Value("29.02.24"), err::InvalidValue, {}},
        {"t", Value(DateTime{{2024, 2, 29}, 3723}), 0, Value(DateTime{{2024, 2, 29}, 3723})},
        {"t", Value(Date{2024, 2, 29}), 0, Value(DateTime{{2024, 2, 29}, 0})},
        {"m", Value(std::string(5000, 'x')), 0, Value::memo(std::string(5000, 'x'))},
        {"b", Value::blob({0, 1, 2, 255}), 0, Value::blob({0, 1, 2, 255})},
        {"b", Value("abc"), err::InvalidValue, {}},
        {"c", Value(), 0, Value("     ")},
        {"gibtsnicht", Value(1), err::FieldNotFound, {}},
    };
    for (const auto& cs : cases) {
        // An unknown field has no value to remember, so an empty one stands in and the case ends
        // after its error number is checked.
        Value before = c->value(cs.field).valueOr(Value());
        Status s = c->replace(cs.field, cs.in);
        EXPECT_EQ(s.number, cs.error) << cs.field << " " << cs.in.display() << ": " << s.message;
        if (cs.error == err::FieldNotFound) continue;
        // Refused values change nothing; stored values read back as the field holds them.
        ASSERT_TRUE(c->goTo(1));
        EXPECT_EQ(*c->value(cs.field), cs.error ? before : cs.out) << cs.field << " " << cs.in.display();
    }
    // One bad value in a list refuses the whole replace.
    ASSERT_TRUE(c->replace({{"c", Value("ok")}, {"g", Value(5)}}));
    // 10000 does not fit the three-wide g, so the valid text for c must not be stored either.
    EXPECT_EQ(c->replace({{"c", Value("neu")}, {"g", Value(10000)}}).number, err::InvalidValue);
    EXPECT_EQ(c->value("c")->trimmed(), "ok");
    EXPECT_EQ(c->value("g")->asNumber(), 5);
}

TEST_F(ChangesTest, BulkReplaceDeleteRecallPackZap) {
    Cursor* c =
        openWith({{1, "A", Date{}, 1}, {2, "B", Date{}, 2}, {3, "C", Date{}, 3}, {4, "D", Date{}, 4}});
    // 9.999 is rounded to 10 in both matching rows, which gives the sum 1 + 2 + 10 + 10 = 23 that
    // is checked again after the two refused calls.
    EXPECT_EQ(*c->replaceWhere({{"betrag", Value(9.999)}}, "lfdnr >= 3"), 2);
    EXPECT_EQ(*c->sum("betrag"), 1 + 2 + 10 + 10);
    EXPECT_EQ(c->replaceWhere({{"betrag", Value("x")}}, "lfdnr >= 3").status().number, err::InvalidValue);
    EXPECT_EQ(c->replaceWhere({{"betrag", Value(1)}}, "lfdnr >=").status().number, err::Syntax);
    EXPECT_EQ(*c->sum("betrag"), 23);
    EXPECT_EQ(*c->deleteWhere("lfdnr = 2 OR lfdnr = 4"), 2);
    // count leaves out rows marked as deleted, while recCount includes them until they are packed
    // away.
    EXPECT_EQ(*c->count(), 2);
    EXPECT_EQ(*c->recCount(), 4);
    ASSERT_TRUE(c->goTo(2));
    ASSERT_TRUE(c->recall());
    EXPECT_EQ(*c->count(), 3);
    // Row 2 was recalled, so only row 4 still carries the mark and is removed for good.
    ASSERT_TRUE(c->pack());
    EXPECT_EQ(*c->recCount(), 3);
    EXPECT_EQ(c->goTo(4).number, err::RecordOutOfRange);
    ASSERT_TRUE(c->goTo(2));  // record numbers stay as they were
    EXPECT_EQ(c->value("namen")->trimmed(), "B");
    ASSERT_TRUE(c->zap());
    EXPECT_TRUE(c->eof());
    EXPECT_EQ(*c->recCount(), 0);
    EXPECT_EQ(*c->sum("betrag"), 0);
    // Over no rows a sum is 0, but a maximum is null.
    EXPECT_TRUE(c->max("lfdnr")->isNull());
}

TEST_F(ChangesTest, Aggregates) {
    Cursor* c = openWith(
        {{1, "Adam", Date{2020, 1, 1}, 1.25}, {7, "Zoe", Date{2023, 6, 1}, 2.5}, {3, "Mia", Date{}, 4}});
    EXPECT_EQ(*c->count("betrag > 2"), 2);
    // Rows 1 and 3 pass the condition: 1.25 * 2 + 4 * 2 = 10.5.
    EXPECT_DOUBLE_EQ(*c->sum("betrag * 2", "lfdnr < 5"), 10.5);
    EXPECT_EQ(*c->max("lfdnr"), Value(7.0));
    EXPECT_EQ(*c->max("gebdat"), Value(Date{2023, 6, 1}));
    // Without row 7, which holds Zoe, the largest name is Mia.
    EXPECT_EQ(c->max("namen", "lfdnr <> 7")->trimmed(), "Mia");
    EXPECT_EQ(c->sum("namen").status().number, err::Syntax);
    ASSERT_TRUE(c->setFilter("lfdnr > 1"));
    // Rows 7 and 3 pass; an aggregate without a condition of its own still obeys the cursor's
    // filter.
    EXPECT_EQ(*c->count(), 2);  // the filter counts
}

TEST_F(ChangesTest, AppendFromCopiesByFieldName) {
    Cursor* c = openWith({{1, "Müller", Date{2020, 1, 1}, 12.5}, {2, "Schulz", Date{}, 3}});
    ASSERT_TRUE(db->createTable({"kopie",
                                 {FieldDef::C("namen", 3), FieldDef::N("lfdnr", 8), FieldDef::C("extra", 4),
                                  FieldDef::N("betrag", 8, 1)}}));
    Cursor* k = *ws->use(db, "kopie");
    // Fields are matched by name, not position. Müller is cut to three characters, extra has no
    // source and stays blank, and gebdat has no target and is dropped.
    EXPECT_EQ(*k->appendFrom(*c, "lfdnr = 1"), 1);
    ASSERT_TRUE(k->top());
    EXPECT_EQ(*k->value("namen"), Value("Mül"));
    EXPECT_EQ(*k->value("lfdnr"), Value(1.0));
    EXPECT_EQ(*k->value("extra"), Value("    "));
    EXPECT_EQ(*k->value("betrag"), Value(12.5));
    // The rows to copy are settled before the first is added; otherwise the copy would keep
    // finding its own new rows.
    EXPECT_EQ(*c->appendFrom(*c), 2);  // a table appended to itself doubles once
    EXPECT_EQ(*c->recCount(), 4);
    // A value that does not fit refuses the whole copy.
    ASSERT_TRUE(db->createTable({"eng", {FieldDef::N("betrag", 3, 1)}}));
    Cursor* e = *ws->use(db, "eng");
    // 12.5 needs four characters and the field has three. The rows holding 3 would fit, yet none
    // of them is kept.
    EXPECT_EQ(e->appendFrom(*c).status().number, err::InvalidValue);
    EXPECT_EQ(*e->recCount(), 0);
}

TEST_F(ChangesTest, SelectIntoCursor) {
    Cursor* c = openWith(
        {{3, "Zoe", Date{}, 1}, {1, "adam", Date{}, 2}, {2, "Ärger", Date{}, 3}, {4, "x", Date{}, 9}});
    // ?1 is bound to the value 5, so the row with 9 drops out, and the rest are ordered by namen.
    auto r =
        ws->selectInto("auswahl", *c, {{"namen", "betrag"}, "betrag < ?1", {Value(5)}, {"namen"}, false});
    ASSERT_TRUE(r) << r.status().message;
    Cursor* s = *r;
    EXPECT_EQ(ws->selected(), s);
    EXPECT_TRUE(s->temporary());
    EXPECT_EQ(s->fields().size(), 2u);
    std::string names;
    // Ends on a failed move as well as at the end of the rows, so an error cannot loop forever.
    // The expected order ignores case and sorts Ä with a; by plain bytes Zoe would come first.
    for (Status st = s->top(); st && !s->eof(); st = s->skip()) names += s->value("namen")->trimmed() + ",";
    EXPECT_EQ(names, "adam,Ärger,Zoe,");
    EXPECT_EQ(s->value("lfdnr").status().number, err::FieldNotFound);
    // The cursor works like any other alias and leaves its source alone.
    ASSERT_TRUE(s->top());
    ASSERT_TRUE(s->replace("betrag", Value(100)));
    // The first row is adam, whose 2 became 100. The source still adds up to 1 + 2 + 3 + 9 = 15.
    EXPECT_EQ(*s->sum("betrag"), 100 + 3 + 1);
    EXPECT_EQ(*c->sum("betrag"), 15);
    EXPECT_EQ(ws->selectInto("x", *c, {{"gibtsnicht"}, "", {}, {}, false}).status().number,
              err::FieldNotFound);
    EXPECT_EQ(ws->selectInto("x", *c, {{}, "lfdnr =", {}, {}, false}).status().number, err::Syntax);
    // Closing the alias also removes the table behind the temporary cursor.
    ASSERT_TRUE(ws->close("auswahl"));
    EXPECT_FALSE(db->hasTable("auswahl"));
}

TEST_F(ChangesTest, CarryStartsANewRowAsACopy) {
    Settings s = Settings::unbuffered();
    s.carry = true;
    Cursor* c = openWith({{1, "Adam", Date{}, 1}}, s);
    ASSERT_TRUE(c->goTo(1));
    ASSERT_TRUE(c->appendBlank());
    // The row gets its real number at once because these settings do not buffer.
    EXPECT_EQ(c->recno(), 2);
    EXPECT_EQ(c->value("namen")->trimmed(), "Adam");
}

}  // namespace
