/*
 * Compares the stacks kept as tables with the stacks kept in arrays, which serve as the reference.
 * For the main stack a push writes the element to the table el and the action to the array
 * k.haupt; the outer and inner pushes write to array pairs. A table exists once its init function
 * has run, and before that the calls fail with 323. Other failures have numbers too, 321 for a
 * push outside the stack and 322 for a read outside it, and the tests read them from the start of
 * the status message.
 */
#include "evaluation/rechnen/stapeltabellen.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "evaluation/rechnen/rechenstand.h"
#include "evaluation/rechnen/rechentest.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/text/utf8.h"

namespace kalvera {
namespace {

using test::wertelement;

using tables::FieldType;
using tables::Value;

// The test framework builds a new fixture for each test, so every test starts without tables and
// with no notices collected. Each test has to run the init functions it needs, apart from those
// that check the failure without them.
class StapelTabellen : public ::testing::Test {
  protected:
    void SetUp() override {
        // The message begins with the first three characters of the key, which is the number that
        // code() reads back. The parameters follow so that a failed assertion shows them.
        k.rk.fehlertext = [](const std::string& key, const std::string& p1, const std::string& p2,
                             const std::string&) {
            return key.substr(0, 3) + ": " + key + " " + p1 + " " + p2;
        };
        // The lambda holds this, so notices land in the fixture and a test can compare both their
        // texts and their number.
        k.rk.hinweis = [this](const std::string& text, double) { hinweise.push_back(text); };
    }

    // The cursor is looked up by name on each call, because running an init function again may
    // open the table anew. The init function of the table must have run before.
    tables::Cursor& tabelle(const std::string& namen) {
        auto* c = k.tabellen.arbeitsbereich().cursor(namen);
        EXPECT_NE(c, nullptr) << namen;
        return *c;
    }
    // A field of a record as the arrays hold it: texts without their padding.
    stapelfeld feld(const std::string& namen, int satz, const stapelfeldinfo& f) {
        // This moves the record pointer of the one cursor that the functions under test use as
        // well. Code that depends on the current record has to position it again afterwards.
        auto& c = tabelle(namen);
        EXPECT_TRUE(c.goTo(satz));
        auto v = c.value(f.spalte.name);
        EXPECT_TRUE(v) << f.spalte.name;
        // The alternative of the variant matters as much as the value: an int64 1 and a double 1
        // compare unequal. Columns that are neither text nor double therefore become int64, as in
        // the arrays.
        switch (f.spalte.type) {
            case FieldType::Character:
                return std::string(text::trimRight(v->asText()));
            case FieldType::Double:
                return v->asNumber();
            default:
                return static_cast<std::int64_t>(v->asNumber());
        }
    }
    // Array texts may be padded with blanks while feld() trims those of the table, so this side is
    // trimmed as well. The argument is a copy and the array stays as it is.
    static stapelfeld ungepolstert(stapelfeld w) {
        if (auto* t = std::get_if<std::string>(&w)) *t = std::string(text::trimRight(*t));
        return w;
    }
    // Writes past the push functions to prepare a record. A failed assertion here leaves this
    // helper but not the test that called it.
    void setzen(const std::string& namen, int satz, const std::string& feldname, const Value& wert) {
        auto& c = tabelle(namen);
        ASSERT_TRUE(c.goTo(satz));
        ASSERT_TRUE(c.replace(feldname, wert));
    }
    // Every field of slots 1 to bis of the array pair equals its record of the table.
    void gleicher_inhalt(const stapelpaar& s, const std::string& namen, int bis) {
        for (int n = 1; n <= bis; ++n)
            for (const auto& f : stapelfelder()) {
                // The outer and inner element tables have no column i_d, so a field without a
                // column is passed over instead of failing.
                if (tabelle(namen).fieldIndex(f.spalte.name) < 0) continue;
                EXPECT_EQ(ungepolstert(s.rstackel(n, f.spalte.name)), feld(namen, n, f))
                    << namen << " slot " << n << " " << f.spalte.name;
            }
    }
    static int code(const Status& s) { return statuscode(s.message); }

    rechenstand k;
    std::vector<std::string> hinweise;
};

TEST_F(StapelTabellen, InitialisationGivesTheArraysInitialSlots) {
    // mit_i_d tells whether the table has the column i_d, which among the element tables is true
    // of el alone. For the action tables the flag is not read.
    struct Fall {
        std::function<Status(rechenstand&)> init;
        const char* namen;
        bool mit_i_d;
    };
    const Fall elemente[] = {
        {el_init_cursor, "el", true}, {ael_init_cursor, "ael", false}, {iael_init_cursor, "iael", false}};
    stapelpaar frisch;
    frisch.el_init();
    for (const auto& f : elemente) {
        ASSERT_TRUE(f.init(k)) << f.namen;
        auto& c = tabelle(f.namen);
        // The product is the number of element records, 80 in these tests. The action tables have
        // one record more, because a push into slot 80 still blanks the action in slot 81.
        EXPECT_EQ(*c.recCount(), schachteltiefe * stackelementezahl) << f.namen;
        std::vector<std::string> spalten, erwartet;
        for (const auto& d : c.fields()) spalten.push_back(d.name);
        for (const auto& d : stapelfelder())
            if (f.mit_i_d || d.spalte.name != "i_d") erwartet.push_back(d.spalte.name);
        // Comparing the lists as a whole checks the order of the columns along with their names.
        EXPECT_EQ(spalten, erwartet) << f.namen;
        gleicher_inhalt(frisch, f.namen, schachteltiefe * stackelementezahl);
        // Initialising again brings back the initial values.
        setzen(f.namen, 80, "expn", Value::integer(7));
        ASSERT_TRUE(f.init(k));
        EXPECT_EQ(feld(f.namen, 80, *stapelfeld_finden("expn")), stapelfeld{std::int64_t{1}}) << f.namen;
    }
    const Fall aktionen[] = {
        {a_init_cursor, "akt", false}, {aa_init_cursor, "aakt", false}, {iaa_init_cursor, "iaakt", false}};
    for (const auto& f : aktionen) {
        ASSERT_TRUE(f.init(k)) << f.namen;
        auto& c = tabelle(f.namen);
        EXPECT_EQ(*c.recCount(), schachteltiefe * stackelementezahl + 1);
        // Joining the texts of all records lets one comparison cover the table: an A followed by
        // 80 blanks is 81 records. The sum of a2 covers the second column in the same way.
        std::string a1;
        std::int64_t a2 = 0;
        for (Status s = c.top(); s && !c.eof(); s = c.skip()) {
            a1 += c.value("a1")->asText();
            a2 += c.value("a2")->asInteger();
        }
        EXPECT_EQ(a1, "A" + std::string(80, ' ')) << f.namen;
        EXPECT_EQ(a2, 0);
    }
}

TEST_F(StapelTabellen, PushesLeaveTheSameContentsAsTheArrays) {
    ASSERT_TRUE(el_init_cursor(k));
    stapelpaar arrays;
    arrays.a_init();
    arrays.el_init();
    // The table takes the elements only; the actions of the pushes go to this array, so it needs
    // its own initial state.
    k.haupt.a_init();
    // The slot's own fields are not written by a push.
    arrays.wstackel(3, "marke", std::string("M"));
    arrays.wstackel(3, "ident", std::string("alt"));
    arrays.wstackel(3, "paramzahl", std::int64_t{7});
    // Both sides get the same values beforehand, so a push that overwrites one of these fields on
    // one side shows up in the comparison.
    setzen("el", 3, "marke", Value("M"));
    setzen("el", 3, "ident", Value("alt"));
    setzen("el", 3, "paramzahl", Value(7));

    std::vector<std::tuple<std::string, int, element>> schuebe;
    element meter = wertelement(3, 1);
    meter.i_d = "x;0;1";
    meter.offset = 273.15;
    // Doubles are compared exactly, so a very small number and a fraction without a finite binary
    // form have to come back from the table unrounded.
    element klein = wertelement(1e-300);
    klein.iglzahl = -1.0 / 3.0;
    klein.expz = 1;
    klein.expn = 3;
    klein.pz_mol = -2;
    klein.pn_mol = 3;
    schuebe.emplace_back("A", 0, element{});
    schuebe.emplace_back("W", 0, meter);
    schuebe.emplace_back("F", 2, wertelement(17));
    schuebe.emplace_back("L", 0, wertelement(1));
    schuebe.emplace_back("W", 0, klein);

    int ia = 1, it = 1;
    for (auto& [aktion, aktp, e] : schuebe) {
        // Each side works on its own copy, since a push with action L changes the element handed
        // to it.
        element a = e, t = e;
        ASSERT_TRUE(arrays.push_elobj(ia, aktion, aktp, a));
        ASSERT_TRUE(push_elobj_cursor(k, it, aktion, aktp, t)) << aktion;
        EXPECT_EQ(t.eltyp, a.eltyp) << aktion;  // "L" makes the element itself logical
    }
    EXPECT_EQ(it, ia);
    EXPECT_EQ(feld("el", 4, *stapelfeld_finden("eltyp")), stapelfeld{std::string("L")});
    // Five pushes starting at 1 leave the index at 6. The comparison thus includes slot 6, which
    // must still hold its initial fields, and the loop below finds its action blanked.
    gleicher_inhalt(arrays, "el", it);
    for (int n = 1; n <= it; ++n) {
        EXPECT_EQ(k.haupt.rstacka1(n), arrays.rstacka1(n)) << n;
        EXPECT_EQ(k.haupt.rstacka2(n), arrays.rstacka2(n)) << n;
    }
}

TEST_F(StapelTabellen, OverflowAndRefusalsWriteNothing) {
    element e = wertelement(5);
    int ist = 1;
    EXPECT_EQ(code(push_elobj_cursor(k, ist, "W", 0, e)), 323);  // no table yet
    ASSERT_TRUE(el_init_cursor(k));
    k.haupt.a_init();
    // Slot 80 is the last one with a record in el, so this push succeeds and leaves the index at
    // 81, where the next one must fail.
    ist = 80;
    ASSERT_TRUE(push_elobj_cursor(k, ist, "W", 0, e));
    EXPECT_EQ(ist, 81);
    // All four starts lie outside 1 to 80. The question mark in slot 81 would vanish if a refused
    // push still blanked an action, and eltyp would turn to L if the element were changed before
    // the check.
    for (int start : {81, 0, -3, stapelslots}) {
        ist = start;
        k.haupt.wstacka(81, "?");
        EXPECT_EQ(code(push_elobj_cursor(k, ist, "L", 0, e)), 321) << start;
        EXPECT_EQ(ist, start);
        EXPECT_EQ(k.haupt.rstacka1(81), "?");
        EXPECT_EQ(e.eltyp, "G");
    }
    // A value that the table refuses fails the push as a whole.
    element gross = wertelement(1);
    // 2 to the power of 40 is more than the expz column takes, so the failure comes from the table
    // and not from the index.
    gross.expz = std::int64_t{1} << 40;
    ist = 5;
    k.haupt.wstacka(5, "(");
    EXPECT_EQ(code(push_elobj_cursor(k, ist, "L", 0, gross)), 323);
    EXPECT_EQ(ist, 5);
    EXPECT_EQ(k.haupt.rstacka1(5), "(");
    EXPECT_EQ(gross.eltyp, "G");
    // glzahl is still the initial 0 and not 1: the fields that the table would have taken are not
    // left behind either.
    EXPECT_EQ(feld("el", 5, *stapelfeld_finden("glzahl")), stapelfeld{0.0});

    // The outer and inner pushes need the slot and the free one above it in the arrays.
    for (auto* schieben : {&push_aelobj_cursor, &push_iaelobj_cursor}) {
        // These pushes write to arrays, so their limit is stapelslots and not the 80 records of
        // el. The last start that works is one below it; it leaves the index at stapelslots, where
        // the next push is refused.
        int ai = stapelslots - 1;
        ASSERT_TRUE((*schieben)(k, ai, "W", 0, e));
        EXPECT_EQ(ai, stapelslots);
        EXPECT_EQ(code((*schieben)(k, ai, "W", 0, e)), 321);
        EXPECT_EQ(ai, stapelslots);
    }
}

TEST_F(StapelTabellen, OuterAndInnerPushesWriteTheArraysFieldByField) {
    struct Paar {
        stapelpaar& s;
        // The element is const here, unlike in push_elobj_cursor. Action L therefore marks the
        // slot while the caller's element keeps its G.
        Status (*schieben)(rechenstand&, int&, const std::string&, int, const element&);
    };
    for (Paar p : {Paar{k.aussen, &push_aelobj_cursor}, Paar{k.innen, &push_iaelobj_cursor}}) {
        p.s.a_init();
        p.s.el_init();
        // The slot starts with values that differ from those of the element, so a field copied by
        // mistake would be seen.
        p.s.wstackel(4, "eltyp", std::string("A"));
        p.s.wstackel(4, "i_d", std::string("alt"));
        p.s.wstackel(4, "marke", std::string("M"));
        p.s.wstacka(5, "+");
        element logisch = wertelement(2, 1);
        logisch.eltyp = "L";
        logisch.i_d = "neu";
        logisch.offset = 4;
        int ai = 4;
        ASSERT_TRUE(p.schieben(k, ai, "W", 3, logisch));
        EXPECT_EQ(ai, 5);
        EXPECT_EQ(p.s.rstacka1(4), "W");
        EXPECT_EQ(p.s.rstacka2(4), 3);
        EXPECT_EQ(p.s.rstacka1(5), " ");
        // The type becomes "L" only through the action, and i_d and marke stay the slot's own.
        EXPECT_EQ(std::get<std::string>(p.s.rstackel(4, "eltyp")), "A");
        EXPECT_EQ(std::get<std::string>(p.s.rstackel(4, "i_d")), "alt");
        EXPECT_EQ(std::get<std::string>(p.s.rstackel(4, "marke")), "M");
        EXPECT_EQ(std::get<double>(p.s.rstackel(4, "glzahl")), 2);
        EXPECT_EQ(std::get<double>(p.s.rstackel(4, "offset")), 4);
        EXPECT_EQ(std::get<std::int64_t>(p.s.rstackel(4, "pz_m")), 1);
        element g = wertelement(1);
        ASSERT_TRUE(p.schieben(k, ai, "L", 0, g));
        EXPECT_EQ(std::get<std::string>(p.s.rstackel(5, "eltyp")), "L");
        EXPECT_EQ(g.eltyp, "G");
    }
}

TEST_F(StapelTabellen, ActionReadsCheckTheArrayAgainstTheTable) {
    EXPECT_EQ(code(rstacka_cursor(k, 1, 1).status()), 323);
    // The read needs both sides, the array for the result and the table for the comparison.
    k.haupt.a_init();
    ASSERT_TRUE(a_init_cursor(k));
    EXPECT_EQ(*rstacka_cursor(k, 1, 1), stapelfeld{std::string("A")});
    EXPECT_EQ(*rstacka_cursor(k, 81, 1), stapelfeld{std::string(" ")});
    EXPECT_EQ(*rstacka_cursor(k, 81, 2), stapelfeld{std::int64_t{0}});
    EXPECT_TRUE(hinweise.empty());
    // The array's value is the result; a difference is told.
    k.haupt.wstacka(3, "W");
    // The type of the last argument picks the column: a text goes to a1, a number to a2.
    k.haupt.wstacka(12, 2);
    EXPECT_EQ(*rstacka_cursor(k, 3, 1), stapelfeld{std::string("W")});
    // The columns are compared one by one. Slot 3 differs in a1 alone, so reading its a2 adds no
    // notice and two notices remain in all.
    EXPECT_EQ(*rstacka_cursor(k, 3, 2), stapelfeld{std::int64_t{0}});
    EXPECT_EQ(*rstacka_cursor(k, 12, 2), stapelfeld{std::int64_t{2}});
    // The record number is set to the right in four places, hence three blanks before 3 and two
    // before 12.
    EXPECT_EQ(hinweise, (std::vector<std::string>{"rstacka erg <>ergarray für satznr=   3",
                                                  "rstacka erg <>ergarray für satznr=  12"}));
    // Slot 82 exists in the arrays only.
    EXPECT_EQ(code(rstacka_cursor(k, 82, 1).status()), 322);
    EXPECT_EQ(code(rstacka_cursor(k, 0, 1).status()), 322);
    EXPECT_EQ(*rstacka_cursor(k, 1, 3), stapelfeld{false});
}

TEST_F(StapelTabellen, LastOperatorSkipsDeletedRecords) {
    struct Fall {
        std::vector<std::pair<int, const char*>> typen;
        std::vector<int> geloescht;
        const char* opc;
        int snr;
    };
    // G, L and W are no operators and are passed over on the way down: with + in 7 and L in 9 the
    // answer is + at 7. F, A, the brackets and the comparison signs do count. With nothing but G
    // the result is an empty text and 0.
    const Fall faelle[] = {
        {{}, {}, "", 0},
        {{{7, "+"}, {9, "L"}}, {}, "+", 7},
        {{{7, "+"}, {80, "A"}}, {}, "A", 80},
        {{{12, "("}, {80, "*"}}, {80}, "(", 12},
        {{{2, "F"}, {30, "<"}}, {30}, "F", 2},
        {{{5, "E"}, {6, ";"}, {7, ")"}, {8, "W"}}, {}, ")", 7},
    };
    for (const char* namen : {"el", "ael"}) {
        for (const auto& f : faelle) {
            // Each case starts from a fresh table; types and deletion marks of the case before
            // would otherwise change the answer.
            ASSERT_TRUE(namen == std::string("el") ? el_init_cursor(k) : ael_init_cursor(k));
            for (auto [satz, typ] : f.typen) setzen(namen, satz, "eltyp", Value(typ));
            for (int satz : f.geloescht) {
                ASSERT_TRUE(tabelle(namen).goTo(satz));
                ASSERT_TRUE(tabelle(namen).deleteRecord());
            }
            // Values that no case expects show that both outputs are written even when no operator
            // is found.
            std::string opc = "?";
            int snr = -1;
            ASSERT_TRUE(lastop_snr(k, namen, opc, snr));
            EXPECT_EQ(opc, f.opc) << namen << " " << f.opc;
            EXPECT_EQ(snr, f.snr) << namen << " " << f.opc;
            EXPECT_EQ(*lastop(k, namen), f.opc);
        }
    }
    std::string opc;
    int snr = 0;
    EXPECT_EQ(code(lastop_snr(k, "xyz", opc, snr)), 323);
    ASSERT_TRUE(a_init_cursor(k));
    EXPECT_EQ(code(lastop(k, "akt").status()), 323);  // an action table has no eltyp
}

TEST_F(StapelTabellen, OperatorRuleOnTheLastRecord) {
    struct Fall {
        const char* c;
        const char* opc;
        bool erlaubt;
    };
    // c is the type in the last record and opc the operator to be added. After + or - none of the
    // four arithmetic signs may follow. After * or / a second * or / is refused, but + and - are
    // allowed, as the sign in 2*-3.
    const Fall faelle[] = {
        {"*", "*", false}, {"/", "/", false}, {"*", "/", false}, {"/", "*", false}, {"+", "*", false},
        {"+", "/", false}, {"-", "*", false}, {"-", "/", false}, {"+", "+", false}, {"-", "-", false},
        {"-", "+", false}, {"+", "-", false}, {"Z", "*", true},  {"E", "/", true},  {"*", "+", true},
        {"*", "-", true},  {"(", "*", true},  {"G", "*", true},  {"/", "<=", true},
    };
    ASSERT_TRUE(el_init_cursor(k));
    for (const auto& f : faelle) {
        setzen("el", 80, "eltyp", Value(f.c));
        EXPECT_EQ(*op_erlaubt(k, "el", f.opc), f.erlaubt) << f.c << f.opc;
    }
    // A deleted last record is passed over.
    setzen("el", 79, "eltyp", Value("*"));
    setzen("el", 80, "eltyp", Value("Z"));
    ASSERT_TRUE(tabelle("el").goTo(80));
    ASSERT_TRUE(tabelle("el").deleteRecord());
    // Z in record 80 would allow the operator, but it is deleted, so the * in record 79 decides
    // and refuses it.
    EXPECT_FALSE(*op_erlaubt(k, "el", "*"));
    EXPECT_EQ(code(op_erlaubt(k, "iael", "*").status()), 323);
}

}  // namespace
}  // namespace kalvera
