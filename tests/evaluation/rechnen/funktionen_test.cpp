/*
 * Checks the function table and the functions called through the evaluator. The table test calls
 * funk_nupa8 directly; the others go through rechne, so bracket handling, operand counts, units
 * and status texts are covered together with the numbers. Calls with one argument and calls with
 * lists have separate tests, each paired with a test of failures that must leave zero.
 */
#include "evaluation/rechnen/funktionen.h"

#include <gtest/gtest.h>

#include <numbers>

#include "evaluation/rechnen/rechentest.h"

namespace kalvera {
namespace {

using test::codes;
using Funktionen = test::Rechentest;

// The search starts at a position counted from 1 and reports the function number, its operand
// count and the position of the opening bracket in the whole text. In 2*COS(1), starting at 3, the
// bracket is at 6. Case does not matter, but the bracket does: SIN alone is not found. A miss
// gives -1, 0 and 0.
TEST(Funktionstabelle, LookUp) {
    struct fall {
        const char* text;
        int nummer, anzahl, klammer;
    } const faelle[] = {{"sin(x)", 2, 1, 4},      {"ATNXY(1;2)", 19, 2, 6}, {"PM(1;2;3)", 51, 3, 3},
                        {"F(1;2;3;4)", 32, 4, 2}, {"ARMI(1;2)", 29, 30, 5}, {"A(1)", -1, 0, 0},
                        {"MMA(1)", -1, 0, 0},     {"ARCSINH(1)", 70, 1, 8}, {"ABCDEFGHI(1)", -1, 0, 0},
                        {"ARCCSCH(1)", 75, 1, 8}, {"H\xD1(1;2)", 44, 2, 3}, {"SIN", -1, 0, 0}};
    for (const auto& f : faelle) {
        int nr = 0, kl = 0, anz = 0;
        funk_nupa8(f.text, 1, nr, kl, anz);
        EXPECT_EQ(nr, f.nummer) << f.text;
        EXPECT_EQ(anz, f.anzahl) << f.text;
        EXPECT_EQ(kl, f.klammer) << f.text;
    }
    int nr = 0, kl = 0, anz = 0;
    funk_nupa8("2*COS(1)", 3, nr, kl, anz);
    EXPECT_EQ(nr, 3);
    EXPECT_EQ(kl, 6);
    // A start position behind the end of the text is a plain miss and reads nothing.
    funk_nupa8("x", 9, nr, kl, anz);
    EXPECT_EQ(nr, -1);
    EXPECT_EQ(funktionszahl(), 75);
}

// The power applies to the function's result, so SIN(1)² is the square of sin(1), not the sine of
// 1. LOG and LG are both the logarithm to base ten.
TEST_F(Funktionen, OneArgument) {
    const std::pair<const char*, double> faelle[] = {{"SIN(30°)", 0.5},
                                                     {"LOG(100)", 2},
                                                     {"LG(100)", 2},
                                                     {"FAC(5)", 120},
                                                     {"COS(0)", 1},
                                                     {"SIN(1)²", std::pow(std::sin(1.0), 2)},
                                                     {"EXP(0)", 1},
                                                     {"ARCTAN(1)", std::numbers::pi / 4},
                                                     {"ABS(-3)", 3},
                                                     {"SEC(0)", 1},
                                                     {"K(0)", std::numbers::pi / 2},
                                                     {"E(0)", std::numbers::pi / 2},
                                                     {"ARCSINH(0)", 0},
                                                     {"RE(2)", 2},
                                                     {"2*SIN(0)+1", 1}};
    for (auto [text, soll] : faelle) {
        const element e = rechne(text);
        EXPECT_EQ(code(e), "000") << text << ": " << e.ft;
        EXPECT_NEAR(wert(e), soll, 1e-9) << text;
    }
    // ABS passes the unit of its argument on, whereas SIN refuses one, as the failure test shows
    // with 144.
    element e = rechne("ABS(-3[m])");
    EXPECT_EQ(code(e), "000");
    EXPECT_NEAR(wert(e), 3, 1e-12);
    EXPECT_EQ(e.pz_m, 1);
    e = rechne("NOT(false͙)");
    EXPECT_EQ(e.eltyp, "L");
    EXPECT_EQ(wert(e), 1);
}

TEST_F(Funktionen, OneArgumentFailures) {
    // INIT is accepted only as the whole expression, so a factor before it or a sum behind it
    // gives 577. FAC tells its faults apart: 138 for a negative argument, 139 for a fraction, 140
    // for one that is too large. Truth values and numbers don't mix: NOT refuses 1, and SIN
    // refuses a truth value.
    const std::pair<const char*, const char*> faelle[] = {
        {"SIN(2[m])", "144"}, {"FAC(8001)", "140"}, {"FAC(2.5)", "139"}, {"FAC(-1)", "138"},
        {"2*INIT(6)", "577"}, {"INIT(6)+1", "577"}, {"INIT(15)", "580"}, {"INIT(2.5)", "578"},
        {"NOT(1)", "187"},    {"SIN(true͙)", "188"}, {"ARMI(4)", "143"},  {"J(2)", "192"},
        {"GAMMA(2)", "173"},  {"E(1)", "191"},      {"LN(0)", "172"}};
    for (auto [text, soll] : faelle) {
        const element e = rechne(text);
        EXPECT_EQ(code(e), soll) << text << ": " << e.ft;
        EXPECT_EQ(e.glzahl, 0) << text;
    }
    // The inserts are visible because the fixture's status text prints them: the number 29 of ARMI
    // in the table, and for J the form of a proper call.
    EXPECT_NE(rechne("ARMI(4)").ft.find("29"), std::string::npos);
    EXPECT_NE(rechne("J(2)").ft.find("J(n;z)"), std::string::npos);
}

// INIT works by its side effect: the value is 0, while the argument becomes the number of decimals
// in rk.genau and the call is kept in lower case.
TEST_F(Funktionen, InitSetsTheDecimals) {
    element e = rechne("INIT(6)");
    EXPECT_EQ(code(e), "000") << e.ft;
    EXPECT_EQ(wert(e), 0);
    EXPECT_EQ(k->rk.genau, 6);
    EXPECT_EQ(k->initfunktion, "init(6)");
}

TEST_F(Funktionen, Lists) {
    // ATNXY takes x first, so (-1;0) points along the negative axis and gives pi. HAMI(1;2) is
    // 2/(1/1+1/2) = 4/3, and P(2;0.5) is (3*0.25-1)/2 = -0.125. Operands may be expressions:
    // ARMI(1+1;2*2) is the mean of 2 and 4.
    const std::pair<const char*, double> faelle[] = {{"ARMI(1;2;3)", 2},
                                                     {"GEMI(2;8)", 4},
                                                     {"HAMI(1;2)", 4.0 / 3},
                                                     {"ATNXY(1;1)", std::numbers::pi / 4},
                                                     {"ATNXY(-1;0)", std::numbers::pi},
                                                     {"F(1;1;1;0.5)", 2},
                                                     {"P(2;0.5)", -0.125},
                                                     {"ARMI(1+1;2*2)", 3},
                                                     {"2*ARMI(1;3)+1", 5}};
    for (auto [text, soll] : faelle) {
        const element e = rechne(text);
        EXPECT_EQ(code(e), "000") << text << ": " << e.ft;
        EXPECT_NEAR(wert(e), soll, 1e-6) << text;
    }
    element e = rechne("ARMI(1[m];3[m])");
    EXPECT_NEAR(wert(e), 2, 1e-12);
    EXPECT_EQ(e.pz_m, 1);
    // The product of the operands carries m², and the square root brings the exponent back to 1.
    e = rechne("GEMI(2[m];8[m])");
    EXPECT_NEAR(wert(e), 4, 1e-9);
    EXPECT_EQ(e.pz_m, 1);
    // Only the ratio of the two lengths counts, so the result has no unit.
    e = rechne("ATNXY(1[m];1[m])");
    EXPECT_EQ(e.pz_m, 0);
}

TEST_F(Funktionen, ListFailures) {
    // A wrong number of operands gives 192 for F and P, but QM reports 197 and a function of one
    // argument 199. F refuses a third operand that is zero or a negative whole number with 189. A
    // fourth operand of 1 gives 190: F(1;1;1;z) is 1/(1-z), which has no value there.
    const std::pair<const char*, const char*> faelle[] = {
        {"ARMI(1[m];2[s])", "184"}, {"HAMI(0;2)", "150"},     {"ATNXY(1[m];1[s])", "184"},
        {"F(1;1;1;1)", "190"},      {"F(1;1;-2;0.5)", "189"}, {"F(1;1;0;0.5)", "189"},
        {"F(1[m];1;1;0.5)", "147"}, {"F(1;1;0.5)", "192"},    {"F(1;1;1;0.5;7)", "192"},
        {"P(-1;0.5)", "196"},       {"P(1.5;0.5)", "193"},    {"P(1;2;3)", "192"},
        {"J(0;1)", "177"},          {"Y(0;1)", "177"},        {"H\xE2\x82\x81(0;1)", "177"},
        {"PM(2;1;0.5)", "176"},     {"QM(2;1;0.5)", "194"},   {"QM(2;1)", "197"},
        {"SIN(1;2)", "199"},        {"PM(2;-1;0.5)", "198"}};
    for (auto [text, soll] : faelle) {
        const element e = rechne(text);
        EXPECT_EQ(code(e), soll) << text << ": " << e.ft;
        EXPECT_EQ(e.glzahl, 0) << text;
    }
    EXPECT_NE(rechne("QM(2;1)").ft.find("Qm(n;m;z)"), std::string::npos);
    EXPECT_NE(rechne("SIN(1;2)").ft.find('2'), std::string::npos);
}

}  // namespace
}  // namespace kalvera
