#include <chrono>
#include <thread>

#include "fixture.h"

using namespace kalvera;
using namespace kalvera::tables;
using namespace kalvera::tables::testing;

namespace {

class NavigationTest : public TablesTest {
  protected:
    void SetUp() override {
        TablesTest::SetUp();
        // Equal keys on purpose: two "Müller" (one lower case), two rows with the same date.
        c = openWith({{5, "Müller", Date{2020, 5, 1}, 1},
                      {3, "Adam", Date{2021, 1, 1}, 2},
                      {9, "müller", Date{2020, 5, 1}, 3},
                      {1, "Zander", Date{2019, 7, 7}, 4},
                      {7, "Mayer", Date{}, 5}});
    }

    // Record numbers in the current order, from top to eof.
    std::string walk() {
        std::string out;
        EXPECT_TRUE(c->top());
        while (!c->eof()) {
            out += std::to_string(c->recno());
            EXPECT_TRUE(c->skip());
        }
        return out;
    }
    std::string walkBack() {
        std::string out;
        EXPECT_TRUE(c->bottom());
        while (!c->bof()) {
            out += std::to_string(c->recno());
            EXPECT_TRUE(c->skip(-1));
        }
        return out;
    }

    Cursor* c = nullptr;
};

TEST_F(NavigationTest, OrdersWithEqualKeysInRecordOrder) {
    struct Case {
        const char* tag;
        std::optional<bool> descending;
        const char* order;
    } cases[] = {
        {"", std::nullopt, "12345"},
        {"lfdnr", std::nullopt, "42153"},
        {"lfdnr", true, "35124"},
        {"namen", std::nullopt, "25134"},  // Mayer before Müller (ü = u), the two Müller by record number
        {"namen", true, "43152"},
        {"neueste", std::nullopt, "23145"},  // a descending tag: newest
                                             // first, equal keys reversed
                                             // too
        {"neueste", false, "54132"},
        {"namen_lfd", std::nullopt, "25134"},  // Adam, Mayer, Müller 5,
                                               // müller 9, Zander
    };
    for (const auto& cs : cases) {
        ASSERT_TRUE(c->setOrder(cs.tag, cs.descending)) << cs.tag;
        std::string forward = walk();
        EXPECT_EQ(forward, cs.order) << cs.tag;
        EXPECT_EQ(walkBack(), std::string(forward.rbegin(), forward.rend())) << cs.tag;
    }
}

TEST_F(NavigationTest, EndAndBeginningOfFile) {
    ASSERT_TRUE(c->setOrder("lfdnr"));
    ASSERT_TRUE(c->bottom());
    EXPECT_EQ(c->recno(), 3);
    ASSERT_TRUE(c->skip());
    EXPECT_TRUE(c->eof());
    EXPECT_EQ(c->recno(), 6);  // one past the last record number
    EXPECT_EQ(c->value("namen").status().number, err::EndOfFile);
    EXPECT_FALSE(c->fieldState().has_value());
    EXPECT_EQ(c->skip().number, err::EndOfFile);
    ASSERT_TRUE(c->skip(-1));  // from the end back to the last row
    EXPECT_EQ(c->recno(), 3);
    ASSERT_TRUE(c->top());
    ASSERT_TRUE(c->skip(-1));
    EXPECT_TRUE(c->bof());
    EXPECT_EQ(c->recno(), 4);  // stays on the first row
    EXPECT_EQ(c->skip(-1).number, err::BeginningOfFile);
    ASSERT_TRUE(c->skip(3));
    EXPECT_EQ(c->recno(), 5);
    ASSERT_TRUE(c->skip(-2));
    EXPECT_EQ(c->recno(), 2);
    ASSERT_TRUE(c->skip(10));
    EXPECT_TRUE(c->eof());
    ASSERT_TRUE(c->goTo(2));
    EXPECT_EQ(c->value("lfdnr")->asNumber(), 3);
    EXPECT_EQ(c->goTo(99).number, err::RecordOutOfRange);
}

TEST_F(NavigationTest, FiltersAndDeletedRowsAreHidden) {
    ASSERT_TRUE(c->setOrder("namen"));
    ASSERT_TRUE(c->setFilter("UPPER(namen) = 'M'", {}));  // exact on: nothing is just "M"
    EXPECT_EQ(walk(), "");
    EXPECT_TRUE(c->eof() && c->bof());
    ASSERT_TRUE(c->setFilter("LEFT(UPPER(namen), 1) = 'M'"));
    EXPECT_EQ(walk(), "513");
    ASSERT_TRUE(c->goTo(1));
    ASSERT_TRUE(c->deleteRecord());
    EXPECT_TRUE(c->deleted());
    EXPECT_EQ(walk(), "53");
    ws->settings().deletedHidden = false;
    EXPECT_EQ(walk(), "513");
    ws->settings().deletedHidden = true;
    ASSERT_TRUE(c->setOrder("neueste"));
    ASSERT_TRUE(c->setFilter(""));
    EXPECT_EQ(walk(), "2345");  // the tag's FOR condition and the setting both hide the deleted row
    ASSERT_TRUE(c->goTo(1));
    ASSERT_TRUE(c->recall());
    EXPECT_EQ(walk(), "23145");
    EXPECT_EQ(*c->count(), 5);
    EXPECT_EQ(*c->count("lfdnr > 4"), 3);
}

TEST_F(NavigationTest, MovingOffAHiddenRowContinuesFromItsKey) {
    ASSERT_TRUE(c->setOrder("lfdnr"));
    ASSERT_TRUE(c->goTo(1));  // lfdnr 5
    ASSERT_TRUE(c->setFilter("lfdnr <> 5"));
    ASSERT_TRUE(c->skip());
    EXPECT_EQ(c->value("lfdnr")->asNumber(), 7);
    ASSERT_TRUE(c->goTo(1));
    ASSERT_TRUE(c->skip(-1));
    EXPECT_EQ(c->value("lfdnr")->asNumber(), 3);
}

TEST_F(NavigationTest, SeekExactPrefixAndNearest) {
    ASSERT_TRUE(c->setOrder("namen"));
    struct Case {
        Value key;
        SeekMode mode;
        std::optional<bool> nearest;
        bool descending;
        bool found;
        std::int64_t recno;  // 0: eof
    } cases[] = {
        {"MÜLLER", SeekMode::Exact, std::nullopt, false, true, 1},
        {"mueller", SeekMode::Exact, std::nullopt, false, false, 0},
        {"mü", SeekMode::Exact, std::nullopt, false, false, 0},
        {"mü", SeekMode::Prefix, std::nullopt, false, true, 1},
        {"mü", SeekMode::Default, std::nullopt, false, false, 0},  // exact is on
        {"Mb", SeekMode::Exact, true, false, false, 1},  // between Mayer and Müller: the greater key
        {"Zz", SeekMode::Exact, true, false, false, 0},  // past the last key: eof
        {"a", SeekMode::Prefix, std::nullopt, false, true, 2},
        {"MÜLLER", SeekMode::Exact, std::nullopt, true, true, 3},  // descending: the last of the equal keys
        {"m", SeekMode::Prefix, std::nullopt, true, true, 3},
        {"Mb", SeekMode::Exact, true, true, false, 5},  // descending: the next smaller key
        {"A", SeekMode::Exact, true, true, false, 0},
        {"MÜLLER", SeekMode::Prefix, std::nullopt, false, true, 1},
    };
    for (const auto& cs : cases) {
        ASSERT_TRUE(c->setOrder("namen", cs.descending));
        auto r = c->seek(cs.key, {cs.mode, cs.nearest});
        ASSERT_TRUE(r) << r.status().message;
        EXPECT_EQ(*r, cs.found) << cs.key.asText();
        EXPECT_EQ(c->found(), cs.found) << cs.key.asText();
        if (cs.recno == 0)
            EXPECT_TRUE(c->eof()) << cs.key.asText();
        else
            EXPECT_EQ(c->recno(), cs.recno) << cs.key.asText();
    }
    ws->settings().exact = false;
    ASSERT_TRUE(c->setOrder("namen"));
    EXPECT_TRUE(*c->seek(Value("Za")));
    ws->settings().nearMatch = true;
    EXPECT_FALSE(*c->seek(Value("Mb")));
    EXPECT_EQ(c->recno(), 1);
}

TEST_F(NavigationTest, SeekOtherKeyTypesAndErrors) {
    ASSERT_TRUE(c->setOrder("lfdnr"));
    EXPECT_TRUE(*c->seek(Value(7)));
    EXPECT_EQ(c->recno(), 5);
    EXPECT_FALSE(*c->seek(Value(6.5), {SeekMode::Exact, true}));
    EXPECT_EQ(c->recno(), 5);
    EXPECT_EQ(c->seek(Value("7")).status().number, err::InvalidValue);
    ASSERT_TRUE(c->setOrder("neueste"));
    EXPECT_TRUE(*c->seek(Value(Date{2020, 5, 1})));
    EXPECT_EQ(c->recno(), 3);  // descending with equal dates: the first in this order
    ASSERT_TRUE(c->setOrder(""));
    EXPECT_EQ(c->seek(Value(1)).status().number, err::MissingIndexTag);
    EXPECT_EQ(c->setOrder("gibtsnicht").number, err::MissingIndexTag);
}

TEST_F(NavigationTest, LocateAndContinue) {
    ASSERT_TRUE(c->setOrder("lfdnr"));
    auto r = c->locate("LEFT(UPPER(namen), 1) = 'M'");
    ASSERT_TRUE(r);
    EXPECT_TRUE(*r);
    EXPECT_EQ(c->recno(), 1);  // lfdnr 5 comes first in this order
    EXPECT_TRUE(*c->continueLocate());
    EXPECT_EQ(c->recno(), 5);
    EXPECT_TRUE(*c->continueLocate());
    EXPECT_EQ(c->recno(), 3);
    EXPECT_FALSE(*c->continueLocate());
    EXPECT_TRUE(c->eof());
    EXPECT_FALSE(*c->locate("lfdnr > 100"));
    EXPECT_TRUE(c->eof());
    EXPECT_EQ(c->locate("lfdnr >").status().number, err::Syntax);
}

TEST_F(NavigationTest, SecondAliasHasItsOwnPointerOrderAndFilter) {
    auto second = ws->use(db, "kontakte", {.alias = "kontakte2", .noSelect = true});
    ASSERT_TRUE(second) << second.status().message;
    Cursor* k2 = *second;
    EXPECT_EQ(ws->selectedAlias(), "kontakte");
    ASSERT_TRUE(k2->setFilter("lfdnr > 5"));
    ASSERT_TRUE(k2->top());
    ASSERT_TRUE(c->setOrder("namen"));
    ASSERT_TRUE(c->top());
    EXPECT_EQ(k2->recno(), 3);
    EXPECT_EQ(c->recno(), 2);
    EXPECT_EQ(c->filter(), "");
    EXPECT_EQ(k2->order(), "");
    // The same record number names the same row in both.
    ASSERT_TRUE(c->goTo(k2->recno()));
    EXPECT_EQ(c->value("namen")->trimmed(), "müller");

    std::string remembered = ws->selectedAlias();
    ASSERT_TRUE(ws->select("kontakte2"));
    EXPECT_EQ(ws->selected(), k2);
    ASSERT_TRUE(ws->select(remembered));
    EXPECT_EQ(ws->selected(), c);
    EXPECT_EQ(ws->select("gibtsnicht").number, err::AliasNotFound);
    EXPECT_EQ(ws->use(db, "kontakte", {.alias = "KONTAKTE2"}).status().number, err::AliasInUse);
    ASSERT_TRUE(ws->close("kontakte2"));
    EXPECT_EQ(ws->cursor("kontakte2"), nullptr);
}

// Skips read rows ahead in pages; what this program writes shows at once, what another program commits
// shows once the page has run out or aged.
TEST_F(NavigationTest, SkipsReadAheadButNeverBehindAChange) {
    ASSERT_TRUE(c->setOrder("lfdnr"));
    ASSERT_TRUE(c->top());   // lfdnr 1: record 4
    ASSERT_TRUE(c->skip());  // lfdnr 3: record 2, the page holds the rest
    Workspace same(Settings::unbuffered(), "same");
    Cursor* s = *same.use(db, "kontakte");
    ASSERT_TRUE(s->goTo(1));
    ASSERT_TRUE(s->replace("betrag", Value(11)));  // lfdnr 5, next in c's order
    ASSERT_TRUE(c->skip());
    EXPECT_EQ(c->recno(), 1);
    EXPECT_EQ(c->value("betrag")->asNumber(), 11);

    auto other = Database::open(db->file());
    ASSERT_TRUE(other);
    Workspace elsewhere(Settings::unbuffered(), "elsewhere");
    Cursor* o = *elsewhere.use(*other, "kontakte");
    ASSERT_TRUE(o->goTo(5));
    ASSERT_TRUE(o->replace("betrag", Value(55)));                 // lfdnr 7, next in c's order
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // longer than a page stands
    ASSERT_TRUE(c->skip());
    EXPECT_EQ(c->recno(), 5);
    EXPECT_EQ(c->value("betrag")->asNumber(), 55);
    ASSERT_TRUE(c->skip());
    ASSERT_TRUE(c->skip());
    EXPECT_TRUE(c->eof());
}

// The position of a row in the current order is the number of visible rows before it, equal keys and
// descending orders included.
TEST_F(NavigationTest, RowsBeforeTheCurrentOne) {
    struct Case {
        const char* order;
        bool descending;
        const char* filter;
    } cases[] = {
        {"", false, ""},        {"namen", false, ""},          {"namen", true, ""},
        {"neueste", false, ""}, {"lfdnr", false, "lfdnr > 2"}, {"", true, "betrag <> 3"},
    };
    for (const auto& cs : cases) {
        ASSERT_TRUE(c->setOrder(cs.order, cs.descending));
        ASSERT_TRUE(c->setFilter(cs.filter));
        std::int64_t i = 0;
        for (Status st = c->top(); st && !c->eof(); st = c->skip(), ++i)
            EXPECT_EQ(*c->rowsBefore(), i) << cs.order << " " << i;
        EXPECT_EQ(*c->rowsBefore(), i) << cs.order;  // at eof: all
        EXPECT_EQ(*c->count(), i) << cs.order;
    }
}

}  // namespace
