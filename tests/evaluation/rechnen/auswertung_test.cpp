/*
 * Checks the expression evaluator from single operators up to nested levels and the drivers around
 * it. Most tests pass a UTF-8 line to rechne, which runs zahlausdruck at level 0, and then read
 * the three-character status in ft before the value. The stack test and the nested test work
 * directly on the state in k, because they depend on how entries lie on the stack and on what a
 * nested call leaves behind. Variables have to be stored before an expression names them, since an
 * unknown name ends with a status of its own.
 */
#include "evaluation/rechnen/auswertung.h"

#include <gtest/gtest.h>

#include <cmath>

#include "evaluation/rechnen/rechentest.h"

namespace kalvera {
namespace {

using test::codes;

class Auswertung : public test::Rechentest {
  protected:
    // Evaluates wert and stores the result under name in the variable table, so that later rechne
    // calls in the same test find it. The ASSERT macros leave only this helper, so the calling
    // test goes on after a failure here.
    void variable(const std::string& name, const std::string& wert) {
        const element e = rechne(wert);
        ASSERT_EQ(code(e), "000") << wert;
        auto r = element_to_va(k->rk, k->db, e, codes(name), "", false, "", "", "");
        ASSERT_TRUE(r) << r.status().message;
    }
};

// A minus before a literal belongs to the number, while a minus before a name is applied after the
// power. So -2² is (-2)² = 4, but with a = 3 the text -a² is -(3²) = -9. Operators of equal rank
// group from the left: 8/4/2 is 2/2 = 1, not 8/2 = 4.
TEST_F(Auswertung, PrecedenceAndValues) {
    variable("a", "3");
    variable("b", "4");
    const std::pair<const char*, double> faelle[] = {
        {"2+3*4", 14}, {"2*3+4", 10}, {"8/4/2", 1}, {"8-4-2", 2},  {"(1+2)*3", 9}, {"-a²", -9},
        {"-2²", 4},    {"2*-a", -6},  {"-a+b", 1},  {"√9", 3},     {"√9+1", 4},    {"2³", 8},
        {"a*b-a", 9},  {"((2))", 2},  {"2 + 3", 5}, {"√(a*3)", 3}, {"a/b*4", 3},   {"1-2-3-4", -8}};
    for (auto [text, soll] : faelle) {
        const element e = rechne(text);
        EXPECT_EQ(code(e), "000") << text << ": " << e.ft;
        EXPECT_NEAR(wert(e), soll, 1e-9) << text;
    }
}

// Products bind tighter than comparisons, so 2*3=6 compares 6 with 6. Sums bind more loosely, so
// 1+2<4 is read as 1+(2<4), which adds a truth value to a number and ends with 185. The sum needs
// its own brackets, as in (1+2)<4. Logic operators refuse plain numbers: 1&1 gives 186.
TEST_F(Auswertung, ComparisonsAndLogicRankBetweenSumsAndProducts) {
    variable("a", "1");
    variable("b", "2");
    variable("c", "5");
    variable("d", "4");
    const std::pair<const char*, double> faelle[] = {{"(1+2)<4", 1}, {"a<b&c>d", 1},     {"a>b&c>d", 0},
                                                     {"a>b|c>d", 1}, {"a>b|c>d&a>b", 0}, {"2*3=6", 1},
                                                     {"1<=1", 1},    {"3<>3", 0}};
    for (auto [text, soll] : faelle) {
        const element e = rechne(text);
        EXPECT_EQ(code(e), "000") << text << ": " << e.ft;
        EXPECT_EQ(e.eltyp, "L") << text;
        EXPECT_EQ(wert(e), soll) << text;
    }
    EXPECT_EQ(code(rechne("1+2<4")), "185");
    EXPECT_EQ(code(rechne("1&1")), "186");
}

// Each fault has its own status, so the position of a sign matters: a closing bracket at the start
// gives 158, but after a number it gives 169. The value must be zero as well, so that a caller
// reading only glzahl gets no partial result.
TEST_F(Auswertung, ErrorsGiveTheirStatusAndZero) {
    const std::pair<const char*, const char*> faelle[] = {
        {"", "164"},           {"2+", "165"},     {"(2", "174"},   {"2)", "169"},   {"2;3", "168"},
        {"(1;2)", "156"},      {"(2)(3)", "166"}, {";", "157"},    {")", "158"},    {"<2", "161"},
        {"&2", "162"},         {"²", "160"},      {"Γ(2)", "159"}, {"(1;2", "175"}, {"2*(", "165"},
        {"SIN((1;2))", "156"}, {"xyz", "180"}};
    for (auto [text, soll] : faelle) {
        const element e = rechne(text);
        EXPECT_EQ(code(e), soll) << text << ": " << e.ft;
        EXPECT_EQ(e.glzahl, 0) << text;
    }
}

TEST_F(Auswertung, UndefinedNamesAndTheCount) {
    int n = 0;
    // With the implicit flag set, an unknown name gives -01 instead of 180, and the count says
    // where it starts: two characters, 2 and *, stand before xyz.
    element e = rechne("2*xyz", true, &n);
    EXPECT_EQ(code(e), "-01");
    EXPECT_EQ(k->fehlernr, -1);
    EXPECT_EQ(n, 2);
    e = rechne("2*xyz", false);
    EXPECT_EQ(code(e), "180");
    // Blanks are not counted: the five characters of this text give 3.
    rechne("2 + 3", false, &n);
    EXPECT_EQ(n, 3);
}

TEST_F(Auswertung, UnitsConstantsAndVariables) {
    element e = rechne("2[km]+500[m]");
    ASSERT_EQ(code(e), "000") << e.ft;
    // Units are reduced to base units before the sum: 2 km becomes 2000 m, and 500 m more makes
    // 2500 with metre exponent 1.
    EXPECT_NEAR(wert(e), 2500, 1e-9);
    EXPECT_EQ(e.pz_m, 1);
    EXPECT_EQ(code(rechne("2[m]+3[s]")), "101");

    // A system constant is copied into the user's constants on its first use.
    std::int64_t nr = 0;
    std::string st;
    ASSERT_TRUE(satznr_in_co(k->rk, k->db, codes("c͙"), nr, st));
    // Record number 0 means that the user's constants do not hold the name yet. The evaluation
    // below has to change that, so this check must come before it.
    EXPECT_EQ(nr, 0);
    e = rechne("c͙*2[s]");
    ASSERT_EQ(code(e), "000") << e.ft;
    EXPECT_NEAR(wert(e), 2 * 299792458.0, 1e-3);
    EXPECT_EQ(e.pz_m, 1);
    EXPECT_EQ(e.pz_s, 0);
    ASSERT_TRUE(satznr_in_co(k->rk, k->db, codes("c͙"), nr, st));
    EXPECT_NE(nr, 0);

    e = rechne("true͙");
    EXPECT_EQ(e.eltyp, "L");
    EXPECT_EQ(wert(e), 1);
}

TEST_F(Auswertung, TheRunningIntegrationVariableComesFirst) {
    variable("t", "5");
    // Setting pvintegvar makes the evaluator take the value from pvintegelement, ahead of the
    // stored variable t = 5 and even ahead of a system constant: with 3 in place of the constant,
    // the product is 2*3 = 6. Clearing the name brings the stored 5 back.
    k->pvintegvar = codes("t");
    k->pvintegelement.glzahl = 7;
    EXPECT_EQ(wert(rechne("t")), 7);
    k->pvintegvar = codes("c͙");
    k->pvintegelement.glzahl = 3;
    EXPECT_EQ(wert(rechne("2*c͙")), 6);
    k->pvintegvar.clear();
    EXPECT_EQ(wert(rechne("t")), 5);
    EXPECT_TRUE(name_ist_konstante(*k, codes("c͙")));
    EXPECT_TRUE(name_ist_konstante(*k, codes("c͙[m/s]")));
    EXPECT_FALSE(name_ist_konstante(*k, codes("t")));
}

TEST_F(Auswertung, ListsOfThirtyOperandsAndTheStackBound) {
    // Thirty is the operand count the function table gives for ARMI. The numbers 1 to 30 add up to
    // 465, and 465/30 = 15.5.
    std::string liste = "ARMI(1";
    for (int j = 2; j <= 30; ++j) liste += ";" + std::to_string(j);
    element e = rechne(liste + ")");
    ASSERT_EQ(code(e), "000") << e.ft;
    EXPECT_NEAR(wert(e), 15.5, 1e-9);

    // Too many operands and too many open brackets both end in status 321 rather than writing past
    // the stack.
    std::string lang = "ARMI(1";
    for (int j = 2; j <= 70; ++j) lang += ";1";
    e = rechne(lang + ")");
    EXPECT_EQ(e.ft.substr(0, 3), "321");
    EXPECT_EQ(e.glzahl, 0);
    std::string tief(130, '(');
    EXPECT_EQ(code(rechne(tief + "1")), "321");
}

TEST_F(Auswertung, NestedLevelStartsAboveTheOpenOuterList) {
    // A level-0 list of 30 operands open on the stack, as the function-table operators find it.
    k->haupt.a_init();
    k->haupt.el_init();
    k->istack = 1;
    element x;
    ASSERT_TRUE(k->haupt.push_elobj(k->istack, "A", 0, x));
    x.glzahl = 29;
    ASSERT_TRUE(k->haupt.push_elobj(k->istack, "F", 30, x));
    ASSERT_TRUE(k->haupt.push_elobj(k->istack, "(", 0, x));
    // Three entries lie below the first operand, and a separator follows each operand but the
    // last, so operand j lands in slot 2+2j: the first in slot 4, the thirtieth in slot 62.
    for (int j = 1; j <= 30; ++j) {
        x.glzahl = j;
        ASSERT_TRUE(k->haupt.push_elobj(k->istack, "W", 0, x));
        if (j < 30) {
            ASSERT_TRUE(k->haupt.push_elobj(k->istack, ";", 0, x));
        }
    }
    const int oben = k->istack;
    // The open list alone is longer than stackelementezahl. A nested level starting at that fixed
    // distance would overwrite outer operands, which the loop over the slots below would show.
    EXPECT_GT(oben, 1 + stackelementezahl);
    k->ebene0_offen = true;
    element e;
    int n = 0;
    zahlausdruck(*k, e, codes("(2+3)*4"), false, n, 1);
    ASSERT_EQ(code(e), "000") << e.ft;
    EXPECT_EQ(wert(e), 20);
    // The nested call must hand the stack pointer back unchanged, or the outer evaluation would go
    // on at the wrong entry.
    EXPECT_EQ(k->istack, oben);
    for (int j = 1; j <= 30; ++j) EXPECT_EQ(k->haupt.slot(2 + 2 * j).el.glzahl, j) << j;

    // A failed nested evaluation is kept even when a later one succeeds.
    zahlausdruck(*k, e, codes("1+xyz"), false, n, 1);
    EXPECT_EQ(code(e), "180");
    zahlausdruck(*k, e, codes("1"), false, n, 1);
    EXPECT_EQ(code(e), "000");
    EXPECT_EQ(k->geschachtelt_nr, 180);
    EXPECT_EQ(k->fehlernr, 0);  // the outer state is left as it was
}

TEST_F(Auswertung, Drivers) {
    element e;
    gro_ausdruck(*k, e, codes("1 < 2"), false);
    EXPECT_EQ(e.ft.substr(0, 3), "000");
    EXPECT_EQ(e.eltyp, "L");
    EXPECT_EQ(wert(e), 1);
    gro_ausdruck(*k, e, codes("2*(3+4)"), false);
    EXPECT_EQ(wert(e), 14);

    // The walk goes on behind the whole text even when it holds blanks: one value only.
    log_ausdruck(*k, e, codes("(1 < 2)  &  (2 < 3)"), false);
    EXPECT_EQ(e.ft.substr(0, 3), "000") << e.ft;
    EXPECT_EQ(wert(e), 1);
    EXPECT_EQ(k->aussen.rstacka1(3), " ");
    // A plain sum is no logical expression, so this driver leaves zero and not 3.
    log_ausdruck(*k, e, codes("1+2"), false);
    EXPECT_EQ(e.glzahl, 0);

    gvlb_ausdruck(*k, e, codes("  2 *  3 "), false);
    EXPECT_EQ(e.ft.substr(0, 3), "000") << e.ft;
    EXPECT_EQ(wert(e), 6);
    EXPECT_EQ(k->aussen.rstacka1(3), " ");
    gvlb_ausdruck(*k, e, codes("   "), false);
    EXPECT_EQ(e.glzahl, 0);
}

}  // namespace
}  // namespace kalvera
