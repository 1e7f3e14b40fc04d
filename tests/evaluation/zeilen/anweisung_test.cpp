/*
 * Checks how a line of the sheet is taken apart into label, code word, variable and expression,
 * how its assignment is judged, and how block words are found again in the tables kept per line.
 * The two line readers return their findings through reference parameters and a status whose first
 * three characters are the code. The searches read the tables of a blattkontext, where lines count
 * from 1 to 1000, and return 0 when they find no line.
 */
#include "evaluation/zeilen/anweisung.h"

#include <gtest/gtest.h>

#include "evaluation/zeilen/blattkontext.h"

namespace kalvera {
namespace {

TEST(MCodeVAu, TableOfCases) {
    rechenkontext k;
    // A colon makes a label only before the assignment: x:=a:b has none. A code word must stand
    // alone, so Ifx stays part of the expression. Parts are returned even with an error: a b := 5
    // gives status 613 but still the variable and the 5.
    struct Fall {
        std::string z, marke, code, var, a12, status;
    } faelle[] = {
        {"m1: x := 2*y", "m1", "", "x", "2*y", "000"},
        {"x:=a:b", "", "", "x", "a:b", "000"},
        {"if", "", "if", "", "", "611"},
        {"else x", "", "else", "", "x", "612"},
        {"endif", "", "endif", "", "", "000"},
        {"  WHILE  n<3 \xFE loop", "", "while", "", "n<3", "000"},
        {"Ifx > 3", "", "", "", "Ifx > 3", "000"},
        {"a b := 5", "", "", "a b", "5", "613"},
        {":=5", "", "", "", ":=5", "000"},
        // one comment rule for the sheet: a TAB starts the comment, with or without a comment sign
        {"y+1\tnote", "", "", "", "y+1", "000"},
        {"y+1\t\xFEnote", "", "", "", "y+1", "000"},
        {"", "", "", "", "", "000"},
    };
    for (const auto& f : faelle) {
        std::string marke = "?", code = "?", var = "?", a12 = "?", status;
        m_code_v_au(k, f.z, marke, code, var, a12, status);
        EXPECT_EQ(marke, f.marke) << f.z;
        EXPECT_EQ(code, f.code) << f.z;
        EXPECT_EQ(var, f.var) << f.z;
        EXPECT_EQ(a12, f.a12) << f.z;
        EXPECT_EQ(status.substr(0, 3), f.status) << f.z;
    }
}

TEST(ZeileToVarFehler, AssignmentAndComparison) {
    rechenkontext k;
    // Here :=5 is an error, 177, while m_code_v_au takes the same line as a plain expression.
    // Blank lines and pure comments give -01 but leave zuwok true.
    struct Fall {
        std::string z, var, zuwart;
        bool fixdim, zuwok;
        std::string vglop, status;
    } faelle[] = {
        {":=5", "", "", false, false, "", "177"},
        {"v[m] := 3", "v[m]", "var[dim]:=", true, true, "", "000"},
        {"v := 3", "v", "var:=", false, true, "", "000"},
        {"3x := 1", "3x", "", false, false, "", "178"},
        {"a < ", "", "", false, true, "<", "179"},
        {"a := b>=c", "a", "var:=", false, true, ">=", "000"},
        {"\xFE note", "", "", false, true, "", "-01"},
        {"  \tnote", "", "", false, true, "", "-01"},
        {"   ", "", "", false, true, "", "-01"},
    };
    for (const auto& f : faelle) {
        std::string var, zuwart, vglop, status;
        // The start values are the opposite of what most cases expect, so an output that is not
        // written is noticed.
        bool fixdim = true, zuwok = false;
        zeile_to_var_fehler(k, f.z, var, zuwart, fixdim, zuwok, vglop, status);
        EXPECT_EQ(var, f.var) << f.z;
        EXPECT_EQ(zuwart, f.zuwart) << f.z;
        EXPECT_EQ(fixdim, f.fixdim) << f.z;
        EXPECT_EQ(zuwok, f.zuwok) << f.z;
        EXPECT_EQ(vglop, f.vglop) << f.z;
        EXPECT_EQ(status.substr(0, 3), f.status) << f.z;
    }
}

TEST(Codestruktur, CountsAndSearchesTheLineTables) {
    blattkontext k;
    k.codestr.setzen(1, "if");
    k.codestr.setzen(3, "endif");
    k.codestr.setzen(4, "if");
    EXPECT_EQ(code_in_codestr(k, "if", "endif", 4), 1);
    EXPECT_EQ(code_in_codestr(k, "if", "endif", 3), 0);
    EXPECT_EQ(code_in_codestr(k, "if", "endif", 5000), 1);

    for (int i : {1, 3, 4}) {
        k.st.setzen(i, 1);
        k.me.setzen(i, "a");
    }
    EXPECT_EQ(downto_mex_znr(k, "a", "if", 1, 3), 1);
    EXPECT_EQ(downto_mex_znr(k, "a", "if", 1, 5), 4);
    EXPECT_EQ(downto_mex_znr(k, "a", "if", 0, 5), 0);
    EXPECT_EQ(downto_mex_znr(k, "b", "if", 1, 5), 0);
    EXPECT_EQ(upto_mex_znr(k, "a", "endif", 1, 1, 4), 3);
    EXPECT_EQ(upto_mex_znr(k, "a", "endif", 1, 3, 4000), 0);
    EXPECT_EQ(upto_mex_znr(k, "a", "endi", 1, 1, 4), 0);  // the code word must be equal, not a prefix
}

TEST(Zeilenfeld, LinesBeyondTheTableReadEmptyAndAreNotWritten) {
    blattkontext k;
    EXPECT_TRUE(k.pzeile.setzen(1000, "x"));
    EXPECT_FALSE(k.pzeile.setzen(1001, "y"));
    EXPECT_FALSE(k.pzeile.setzen(0, "y"));
    EXPECT_EQ(k.pzeile(1000), "x");
    EXPECT_EQ(k.pzeile(1001), "");
    EXPECT_EQ(k.st(-5), 0);
}

TEST(Fehler, SetsTheErrorStateThatEndsTheEvaluation) {
    blattkontext k;
    // The 42 is stored as given; it is not derived from the 150 at the start of the text.
    fehler(k, 42, "150rezipr: x");
    EXPECT_EQ(k.zaa_ftext, "150rezipr: x");
    EXPECT_EQ(k.fehlernr, 42);
    EXPECT_EQ(k.fortsetz, 6);
}

}  // namespace
}  // namespace kalvera
