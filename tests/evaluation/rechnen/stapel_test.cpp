/*
 * Exercises the stack kept as a pair of arrays, one for actions and one for element fields, and
 * the helpers that read it. Slots count from 1; a push fills the slot at the caller's index,
 * blanks the action above it and moves the index up. Fields are reached by name and come back as a
 * variant, so a test must ask for the type the field has. The list and operator helpers search
 * from a given slot downwards.
 */
#include "evaluation/rechnen/stapel.h"

#include <gtest/gtest.h>

#include "evaluation/rechnen/rechentest.h"
#include "quantities/rechenkontext.h"

namespace kalvera {
namespace {

using test::wertelement;

TEST(Stapel, InitialisationAndBounds) {
    stapelpaar s;
    s.a_init();
    s.el_init();
    EXPECT_EQ(s.rstacka1(1), "A");
    EXPECT_EQ(s.rstacka1(82), " ");
    EXPECT_EQ(std::get<std::string>(s.rstackel(80, "eltyp")), "G");
    EXPECT_EQ(std::get<std::int64_t>(s.rstackel(80, "expn")), 1);
    // Outside the stack: a cleared slot is read and nothing is written.
    EXPECT_EQ(s.rstacka1(0), " ");
    EXPECT_EQ(s.rstacka1(123), " ");
    s.wstacka(123, "W");
    s.wstackel(-4, "glzahl", 5.0);
    EXPECT_EQ(s.rstacka1(123), " ");
    // A push also needs the slot above to blank its action, so it is refused at the last slot and
    // the index stays.
    int ist = stapelslots;  // no free slot above the last one
    element e = wertelement(1);
    EXPECT_FALSE(s.push_elobj(ist, "W", 0, e));
    EXPECT_EQ(ist, stapelslots);
}

TEST(Stapel, PushKeepsTheSlotsOwnFieldsAndTypesLogicalValues) {
    stapelpaar s;
    s.a_init();
    s.el_init();
    s.wstackel(5, "marke", std::string("M"));
    s.wstackel(5, "paramzahl", std::int64_t{7});
    // A leftover action in slot 6 shows that the push into slot 5 blanks the slot above.
    s.wstacka(6, "X");
    int ist = 5;
    element e = wertelement(3, 1);
    e.i_d = "x";
    ASSERT_TRUE(s.push_elobj(ist, "W", 2, e));
    EXPECT_EQ(ist, 6);
    EXPECT_EQ(s.rstacka1(6), " ");
    EXPECT_EQ(s.rstacka2(5), 2);
    EXPECT_EQ(std::get<std::string>(s.rstackel(5, "marke")), "M");
    EXPECT_EQ(std::get<std::int64_t>(s.rstackel(5, "paramzahl")), 7);
    EXPECT_EQ(std::get<double>(s.rstackel(5, "glzahl")), 3);
    EXPECT_EQ(std::get<std::string>(s.rstackel(5, "i_d")), "x");

    // The push changes the caller's element too: action L turns its eltyp from G to L, and the
    // slot receives the same.
    element g = wertelement(1);
    ASSERT_TRUE(s.push_elobj(ist, "L", 0, g));
    EXPECT_EQ(g.eltyp, "L");
    EXPECT_EQ(std::get<std::string>(s.rstackel(6, "eltyp")), "L");
}

TEST(Stapel, FieldsByExactName) {
    stapelpaar s;
    s.el_init();
    // pz_m is a prefix of pz_mol, so a lookup by prefix would mix up the two values. The unknown
    // name xyz is dropped on writing and reads as false.
    s.wstackel(3, "pz_mol", std::int64_t{2});
    s.wstackel(3, "pz_m", std::int64_t{5});
    s.wstackel(3, "xyz", std::int64_t{9});
    EXPECT_EQ(std::get<std::int64_t>(s.rstackel(3, "pz_mol")), 2);
    EXPECT_EQ(std::get<std::int64_t>(s.rstackel(3, "pz_m")), 5);
    EXPECT_EQ(std::get<bool>(s.rstackel(3, "xyz")), false);
    // A text field is cut to its width.
    s.wstackel(3, "ident", std::string("abcdefghijklmnop"));
    EXPECT_EQ(std::get<std::string>(s.rstackel(3, "ident")), "abcdefghijk");
}

TEST(Stapel, CopiesBetweenSlotsAndElements) {
    rechenkontext k;
    // The flag false makes a pair that leaves i_d empty when a slot is read into an element,
    // although the slot was written.
    stapelpaar s, aussen(false);
    s.el_init();
    s.wstackel(4, "offset", 2.5);
    element g = wertelement(7, 1);
    // offset belongs to the slot in this copy: the 9 is not taken over and 2.5 stays.
    g.offset = 9;
    s.wstackel_from_element(4, g);
    EXPECT_EQ(std::get<double>(s.rstackel(4, "glzahl")), 7);
    EXPECT_EQ(std::get<double>(s.rstackel(4, "offset")), 2.5);
    EXPECT_EQ(std::get<std::string>(s.rstackel(4, "eltyp")), "G");

    s.wstackel(4, "i_d", std::string("rest"));
    element r;
    s.rstackel_to_element(k, 4, r);
    EXPECT_EQ(r.glzahl, 7);
    EXPECT_EQ(r.pz_m, 1);
    EXPECT_EQ(r.i_d, "rest");
    EXPECT_FALSE(r.pvgdp.empty());
    aussen.wstackel(4, "i_d", std::string("rest"));
    element o;
    aussen.rstackel_to_element(k, 4, o);
    EXPECT_EQ(o.i_d, "");
}

TEST(Stapel, ListQueriesAndPreviousOperator) {
    stapelpaar s;
    s.a_init();
    // Counting down from slot 9 to the bracket in slot 4 meets two separators, hence three list
    // elements. Slot 3 below the bracket holds F, so listenfi returns 3; with W there it returns
    // 0.
    const char* aktionen[] = {"A", "W", "F", "(", "W", ";", "W", ";", "W"};
    for (int n = 1; n <= 9; ++n) s.wstacka(n, aktionen[n - 1]);
    EXPECT_EQ(listenelz(s, 9), 3);
    EXPECT_EQ(listenfi(s, 9), 3);
    s.wstacka(3, "W");
    EXPECT_EQ(listenfi(s, 9), 0);
    s.wstacka(3, "+");
    s.wstacka(4, "W");
    EXPECT_EQ(ocalt(s, 5), "+");
    s.wstacka(4, "(");
    EXPECT_EQ(ocalt(s, 5), "(");
}

TEST(Stapel, Ranks) {
    // Codes without a rank give 0, below E with 1. Comparison signs such as < and <= share a rank,
    // but + and - do not.
    const std::pair<const char*, int> faelle[] = {
        {"E", 1},  {")", 2},   {";", 3},  {"A", 4},  {"(", 5},  {"+", 6},  {"-", 7}, {"|", 8}, {"&", 9},
        {"<", 10}, {"<=", 10}, {"=", 12}, {"*", 13}, {"X", 15}, {"F", 16}, {"?", 0}, {"", 0}};
    for (auto [code, rang] : faelle) EXPECT_EQ(oprang(code), rang) << code;
}

TEST(Stapel, ZeroTakesTheUnitOfTheOtherOperand) {
    element null = wertelement(0), fuenf = wertelement(5, 1);
    EXPECT_TRUE(nulldimensionierung(null, fuenf));
    EXPECT_EQ(null.glzahl, 0);
    EXPECT_EQ(null.pz_m, 1);
    // The zero may stand on either side. With two nonzero values of different units nothing is
    // adapted and the result is false.
    element a = wertelement(2), b = wertelement(0, 1);
    a.pz_s = 1;
    EXPECT_TRUE(nulldimensionierung(a, b));
    EXPECT_EQ(b.pz_s, 1);
    EXPECT_EQ(b.glzahl, 0);
    element c = wertelement(2), d = wertelement(3, 1);
    c.pz_s = 1;
    EXPECT_FALSE(nulldimensionierung(c, d));
    EXPECT_EQ(c.glzahl, 2);
    EXPECT_EQ(d.pz_m, 1);
}

}  // namespace
}  // namespace kalvera
