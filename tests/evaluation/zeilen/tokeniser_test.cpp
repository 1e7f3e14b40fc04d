/*
 * Checks the functions that cut an expression into tokens and prepare it for evaluation.
 * Recognisers return the length of a token at a position, or 0 if there is none; readers such as
 * nextoc, zahl and wurzel move the caller's index instead. Others classify characters, match
 * brackets, find places for an implied multiplication or move exponents. Positions count from 1 in
 * strings of one byte per character.
 */
#include "evaluation/zeilen/tokeniser.h"

#include <gtest/gtest.h>

#include <vector>

#include "evaluation/zeilen/blattkontext.h"
#include "quantities/zahl.h"

namespace kalvera {
namespace {

// Collects the notices sent through its context. The callback holds this, so an object must not be
// copied or moved: the copy's context would still report to the old one.
struct Hinweise {
    blattkontext k;
    std::vector<std::string> texte;
    Hinweise() {
        k.rk.hinweis = [this](const std::string& t, double s) {
            EXPECT_EQ(s, 2);
            texte.push_back(t);
        };
    }
};

using Erkenner = int (*)(const std::string&, int);

// Similar recognisers differ at the edges. l_dim takes an unclosed unit to the end of the text,
// [m/s giving 4, but l_zahlpcdim leaves it off, 5[ giving 1. Word operators need a blank after
// them, so "or" and "AND(" give 0, while the sign & does not. Leading blanks count: two blanks and
// not give 5.
TEST(Erkenner, TableOfCases) {
    struct Fall {
        const char* name;
        Erkenner f;
        std::string s;
        int i, laenge;
    } faelle[] = {
        {"l_zahlpcdim", l_zahlpcdim, "-5,2[m]+x", 1, 7},
        {"l_zahlpcdim", l_zahlpcdim, "-x", 1, 0},
        {"l_zahlpcdim", l_zahlpcdim, "[m]", 1, 3},
        {"l_zahlpcdim", l_zahlpcdim, "5[", 1, 1},
        {"l_zahlpcdim", l_zahlpcdim, "2\xFF*x", 1, 2},
        {"l_zahlpc", l_zahlpc, "12%", 1, 3},
        {"l_zahlpc", l_zahlpc, ".", 1, 1},
        {"l_zahlpc", l_zahlpc, "12[m]", 1, 2},
        {"l_zahlpc", l_zahlpc, "12  ", 4, 0},
        {"l_ziff", l_ziff, "123a", 1, 3},
        {"l_ziff", l_ziff, "123", 9, 0},
        {"l_dim", l_dim, "[m/s]*2", 1, 5},
        {"l_dim", l_dim, "[m/s", 1, 4},
        {"l_dim", l_dim, "m]", 1, 0},
        {"l_bezeichner", l_bezeichner, "x1[m/s]*2", 1, 7},
        {"l_bezeichner", l_bezeichner,
         "\xFA"
         "a+b\xFB*2",
         1, 5},
        {"l_bezeichner", l_bezeichner, "2x", 1, 0},
        {"l_bezeichner", l_bezeichner, "x[m", 1, 3},
        {"l_bezeichner", l_bezeichner, "a b+1", 1, 3},
        {"l_bez_ohne_dim", l_bez_ohne_dim, "x1[m/s]*2", 1, 2},
        {"l_bez_pv", l_bez_pv, "endif", 1, 5},
        {"l_bez_pv", l_bez_pv, "if x", 1, 2},
        {"l_bez_pv", l_bez_pv, "dif", 1, 0},
        {"l_bez_pv", l_bez_pv, "f", 1, 0},
        {"l_func", l_func, "sin(x)", 1, 3},
        {"l_func", l_func, "sinus(x)", 1, 0},
        {"l_func", l_func, "x", 1, 0},
        {"l_func", l_func, "SIN\xB2(x)", 1, 4},
        {"l_wurz", l_wurz,
         "\xC8\xCF"
         "x",
         1, 2},
        {"l_wurz", l_wurz, "\xCFx", 1, 1},
        {"l_wurz", l_wurz, "\xC8\xC9", 1, 0},
        {"l_expo", l_expo, "\xB2\xB3x", 1, 2},
        {"l_speziklammer", l_speziklammer,
         "\xFA"
         "a b\xFB+",
         1, 5},
        {"l_speziklammer", l_speziklammer,
         "\xFA"
         "ab",
         1, 0},
        {"l_oper", l_oper, "|x", 1, 1},
        {"l_oper", l_oper, "x", 1, 0},
        {"l_vgl", l_vgl, " <= 3", 1, 4},
        {"l_logop", l_logop, "or x", 1, 2},
        {"l_logop", l_logop, "or", 1, 0},
        {"l_logop", l_logop, "AND(", 1, 0},
        {"l_logop", l_logop, "& x", 1, 1},
        {"l_logop", l_logop, "  not y", 1, 5},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(f.f(f.s, f.i), f.laenge) << f.name << " on '" << f.s << "' at " << f.i;
}

TEST(Erkenner, BooleanLiteralIsRefusedWithANotice) {
    Hinweise h;
    // Three calls leave one notice: the word true is refused with 307, while trueish is simply no
    // literal.
    EXPECT_EQ(l_bool(h.k, "true", 1), 0);
    EXPECT_EQ(l_bool(h.k, "  x", 1), 2);
    EXPECT_EQ(l_bool(h.k, "trueish", 1), 0);
    ASSERT_EQ(h.texte.size(), 1u);
    EXPECT_EQ(h.texte[0].substr(0, 3), "307");
}

TEST(Wurzel, DegreeFromTheDegreeDigits) {
    std::string ftext;
    int pn = 0, i = 1;
    wurzel("\xCFx", i, ftext, pn);
    EXPECT_EQ(pn, 2);
    EXPECT_EQ(i, 2);
    i = 1;
    // The codes C6 and C7 are the degree digits 1 and 2, giving 12, and the index ends behind all
    // three codes. The 8 stands in a literal of its own because \xCF8 would be read as one escape.
    wurzel(
        "\xC6\xC7\xCF"
        "8",
        i, ftext, pn);
    EXPECT_EQ(pn, 12);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(ftext, "000 Wurzelexponent");
    // A root without degree digits is a square root, so an empty text gives 2; a character that is
    // no degree digit gives 0.
    EXPECT_EQ(wurzelzahl(""), 2);
    EXPECT_EQ(wurzelzahl("a"), 0);
    EXPECT_EQ(wurzelzahl("\xC5\xC8"), 3);  // 0, 3: "03"
}

TEST(Nextoc, OperatorCodes) {
    // pos is where the operator begins, not where it ends: blanks are skipped, and "  <= 3" gives
    // 3. A tab ends the expression like the end of the text and gives E. An operand gives an empty
    // code and leaves the index alone.
    struct Fall {
        std::string s;
        int von;
        std::string code;
        int pos;
    } faelle[] = {
        {"  <= 3", 1, "<=", 3}, {"=<", 1, "=", 1},    {"a", 1, "", 1},    {"", 1, "E", 1},
        {"  ", 1, "E", 3},      {"\xB2x", 1, "X", 1}, {"Xy", 1, "X", 1},  {";a", 1, ";", 1},
        {"\t+", 1, "E", 1},     {"a+b", 9, "E", 9},   {" ) ", 1, ")", 2}, {"<>", 1, "<>", 1},
    };
    for (const auto& f : faelle) {
        int i = f.von;
        std::string oc = "?";
        nextoc(f.s, i, static_cast<int>(f.s.size()), oc);
        EXPECT_EQ(oc, f.code) << f.s;
        EXPECT_EQ(i, f.pos) << f.s;
    }
}

TEST(Zahl, LiteralsAsTheNumberReaderReadsThem) {
    rechenkontext rk;
    // The value comes back as text with sign and point, without needless zeros: 007,50 becomes
    // +7.5. FF marks an imaginary number and counts as 1 when it stands alone.
    struct Fall {
        std::string s;
        std::string wert;
        bool imag;
        int danach;
    } faelle[] = {
        {"007,50", "+7.5", false, 7},
        {"\xFF", "+1", true, 2},
        {"3\xFF", "+3", true, 3},
    };
    for (const auto& f : faelle) {
        int zi = 1;
        std::string zft, wert;
        bool imag = false;
        zahl(rk, f.s, zi, zft, wert, imag);
        EXPECT_EQ(wert, f.wert) << f.s;
        EXPECT_EQ(imag, f.imag) << f.s;
        EXPECT_EQ(zi, f.danach) << f.s;
        EXPECT_EQ(zft.substr(0, 3), "000");
    }
    int zi = 1;
    std::string zft, wert;
    bool imag = false;
    // Seventeen digits are refused with 153, and the index stays on the number.
    zahl(rk, "12345678901234567", zi, zft, wert, imag);
    EXPECT_EQ(zft.substr(0, 3), "153");
    EXPECT_EQ(zi, 1);
}

TEST(Klassen, CharacterClassesAndExpressionTypes) {
    const std::string s =
        "sin(x)+12;-y<\xB2&\xCF"
        "2 ";
    // One letter for each position of s; the final blank is left out. The + between operands
    // belongs to the expression and gives G, whereas the - after the semicolon is a sign and stays
    // -.
    const std::string erwartet = "FKF(K)GGG;-KVXLWG";  // "n(" is the function N
    for (int j = 1; j <= static_cast<int>(erwartet.size()); ++j)
        EXPECT_EQ(ist_GOFWXKVLBS(s, j), erwartet[j - 1]) << "at " << j;
    EXPECT_EQ(ist_GOFWXKVLBS(s, 99), 'S');
    EXPECT_EQ(ist_GOFWXKVLBS("a b", 2), ' ');
    EXPECT_EQ(ausdrucktyp_GVLB_KAKZ("x or y", 3), 'L');
    EXPECT_EQ(ausdrucktyp_GVLB_KAKZ("x<y", 2), 'V');
    EXPECT_EQ(ausdrucktyp_GVLB_KAKZ("x<y", 1), 'G');
    EXPECT_EQ(ausdrucktyp_GVLB_KAKZ("x<y", 4), '?');
    EXPECT_EQ(ausdrucktyp_GVLB_KAKZ("(x", 1), '(');
}

TEST(Klammern, MatchingAndFunctionBrackets) {
    // The result is the position behind the closing bracket, 7 for a text of six characters.
    // klau_position returns the opening bracket itself. Both give 0 when there is no partner.
    EXPECT_EQ(klzu_position("(a(b))", 1), 7);
    EXPECT_EQ(klzu_position("(a(b)", 1), 0);
    EXPECT_EQ(klzu_position("a)", 1), 3);
    EXPECT_EQ(klau_position("(a(b))", 6), 1);
    EXPECT_EQ(klau_position("(a(b))", 5), 3);
    EXPECT_EQ(klau_position("a)", 2), 0);
    EXPECT_TRUE(rkla_ist_fukla("SIN(x)", 4));
    EXPECT_FALSE(rkla_ist_fukla("AB(x)", 3));
    // With nothing before it, a bracket counts as a function bracket too.
    EXPECT_TRUE(rkla_ist_fukla("(x)", 1));
    EXPECT_EQ(argumentezahl("SIN"), 1);
}

TEST(Stern, ImpliedMultiplication) {
    Hinweise h;
    // The last gap is reported, here before the 3 at position 9 and not the one before the 2. A
    // star put in there does not shift the positions to its left.
    EXPECT_EQ(autosternnach("(a)2+(b)3"), 9);
    EXPECT_EQ(autosternnach("\xFA(a)2\xFB"), 0);
    EXPECT_EQ(autosternnach("(a)+b"), 0);
    EXPECT_EQ(autosternvor(h.k, "AB(x)"), 3);
    EXPECT_EQ(autosternvor(h.k, "SIN(x)"), 0);
    EXPECT_EQ(autosternvor(h.k, "(x)[m]"), 4);
    EXPECT_EQ(autosternvor(h.k, "2+(x)"), 0);
    EXPECT_EQ(autosternvor(h.k,
                           "\xFA"
                           "a(b\xFB"
                           "C(x)"),
              7);  // the bracket inside the name is no bracket
    EXPECT_TRUE(h.texte.empty());
    EXPECT_EQ(autosternvor(h.k,
                           "\xFA"
                           "a(b"),
              0);
    ASSERT_EQ(h.texte.size(), 1u);
    EXPECT_EQ(h.texte[0].substr(0, 3), "302");
    // One minus is expanded per call: the second one in a-bc-d stays. A minus already followed by
    // 1* is left alone.
    EXPECT_EQ(min1stern("a-bc-d"), "a-1*bc-d");
    EXPECT_EQ(min1stern("-1*x"), "-1*x");
}

TEST(ModExponent, MovesTheExponentBehindTheBracket) {
    Hinweise h;
    struct Fall {
        // fv chooses what the exponent moves behind: F the closing bracket of a function, V the
        // unit of a variable. Without a closing bracket the text stays unchanged.
        char fv;
        std::string vor, nach;
        bool korrigiert;
    } faelle[] = {
        {'F', "SIN\xB2(x)", "SIN(x)\xB2", true},
        {'F', "1+COS\xB3(x+1)*2", "1+COS(x+1)\xB3*2", true},
        {'F', "SIN\xB2(x", "SIN\xB2(x", false},
        {'F', "A\xB2(x)", "A\xB2(x)", false},  // A is no function (only the tail of names like GAMMA)
        {'V', "x\xB2[m]", "x[m]\xB2", true},
        {'V', "5\xB2[m]", "5\xB2[m]", false},  // a number keeps its exponent
    };
    for (const auto& f : faelle) {
        std::string s = f.vor;
        bool korr = false;
        mod_exponent(h.k, f.fv, korr, s);
        EXPECT_EQ(s, f.nach) << f.vor;
        EXPECT_EQ(korr, f.korrigiert) << f.vor;
    }
    EXPECT_TRUE(h.texte.empty());
    // Moving B2 would put it next to B3, and l_expo reads two such codes as a single exponent. The
    // text therefore stays as it is and notice 733 is sent.
    std::string s = "SIN\xB2(x)\xB3";
    bool korr = false;
    mod_exponent(h.k, 'F', korr, s);
    EXPECT_EQ(s, "SIN\xB2(x)\xB3");
    EXPECT_FALSE(korr);
    ASSERT_EQ(h.texte.size(), 1u);
    EXPECT_EQ(h.texte[0].substr(0, 3), "733");
}

TEST(Tokenhilfen, NumbersFunctionColoursAndZeroTexts) {
    EXPECT_TRUE(last_ist_zahl("2*3,5"));
    EXPECT_FALSE(last_ist_zahl("2*x"));
    EXPECT_FALSE(last_ist_zahl("2*"));
    EXPECT_TRUE(funktion_vor_exponent("SIN", 4));
    EXPECT_TRUE(funktion_vor_exponent("", 1));
    EXPECT_FALSE(funktion_vor_exponent("AB", 3));
    blattfarben f;
    f.col_pv = 1;
    f.col_fu = 2;
    // Leading blanks do not hide the word; a code word takes col_pv and a function name col_fu.
    EXPECT_EQ(col_fu_bef7(f, "  while("), 1);
    EXPECT_EQ(col_fu_bef7(f, "sin(x)+"), 2);
    EXPECT_TRUE(nullstring14("0.00000000000000"));
    // The sign is ignored, and the 1 stands behind the last decimal that counts. In the next text
    // the 0 before the point follows a 1, so looking for a run of zeros alone would be wrong.
    EXPECT_TRUE(nullstring14("-0.000000000000001"));
    EXPECT_FALSE(nullstring14("10.00000000000000"));
}

}  // namespace
}  // namespace kalvera
