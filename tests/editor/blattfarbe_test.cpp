/*
 * Colours short calculation-sheet texts and compares the colour of single characters with the
 * distinct user colours of the fixture. A test sets a text, calls a colouring function on a range
 * or a cursor position and reads the colours back through farben, where -1 shows up for characters
 * left uncoloured. Reading restores the selection, so the tests can also check where the colouring
 * itself leaves the cursor.
 */
#include "editor/blattfarbe.h"

#include <gtest/gtest.h>

#include <random>

#include "blattfixture.h"
#include "evaluation/zeilen/zeichensaetze.h"

namespace kalvera {
namespace {

TEST(Setcolor, TokensOfALineInTheUsersColours) {
    test::blattfixture f;
    const auto& c = f.b.farben;
    f.b.setText("sin(x)+12;y");
    // A selection unlike the coloured range, so that the checks at the end show setcolor putting
    // it back.
    f.b.setSelection(2, 3);
    setcolor(f.b, 0, 11, false, false);
    EXPECT_EQ(f.farben(0, 11), (std::vector<int>{c.col_fu, c.col_fu, c.col_fu, c.col_op, c.col_va, c.col_op,
                                                 c.col_op, c.col_za, c.col_za, c.col_ko, c.col_va}));
    EXPECT_EQ(f.b.selStart(), 2);
    EXPECT_EQ(f.b.selLength(), 3);
}

TEST(Setcolor, UnitsCodeWordsRootsAndSpecialBrackets) {
    test::blattfixture f;
    const auto& c = f.b.farben;
    f.b.setText(
        "while 2[m\xB2]*\xC7\xCF"
        "a \xFA"
        "b c\xFB");
    setcolor(f.b, 0, f.b.length(), false, false);
    // The exponent at 9 takes the operator colour although it stands inside the unit at 7 to 10.
    // The blank at 5 stays uncoloured, whereas the blanks at 15 and 18, before and inside the
    // special brackets, take the variable colour.
    const std::vector<int> erwartet = {c.col_pv, c.col_pv, c.col_pv, c.col_pv, c.col_pv, -1,       c.col_za,
                                       c.col_di, c.col_di, c.col_op, c.col_di, c.col_op, c.col_fu, c.col_fu,
                                       c.col_va, c.col_va, c.col_va, c.col_va, c.col_va, c.col_va, c.col_va};
    EXPECT_EQ(f.farben(0, 21), erwartet);
}

TEST(Setcolor, ParityMarksUnclosedBracketsBlack) {
    test::blattfixture f;
    const auto& c = f.b.farben;
    f.b.setText("(a+b");
    setcolor(f.b, 0, 4, true, false);
    // An unclosed bracket turns to colour 0 whether it groups or follows a function name. Closed
    // ones keep their kind: in "sin(a)+(b)" the bracket at 3 has the function colour, the one at 7
    // the operator colour.
    EXPECT_EQ(f.farben(0, 1), std::vector<int>{0});
    f.b.setText("sin(a+b");
    setcolor(f.b, 0, 7, true, false);
    EXPECT_EQ(f.farben(3, 1), std::vector<int>{0});
    f.b.setText("sin(a)+(b)");
    setcolor(f.b, 0, 10, true, false);
    EXPECT_EQ(f.farben(3, 1), std::vector<int>{c.col_fu});
    EXPECT_EQ(f.farben(7, 1), std::vector<int>{c.col_op});
}

TEST(Setcolor, IndexVariablesAndWhiteVariables) {
    test::blattfixture f;
    auto& c = f.b.farben;
    f.b.setText("x\xD1+y");
    setcolor(f.b, 0, 4, false, false);
    EXPECT_EQ(f.farben(0, 4), (std::vector<int>{c.col_in, c.col_in, c.col_op, c.col_va}));
    f.b.setText("x\xD1 := 1");
    setcolor(f.b, 0, 8, false, false);
    EXPECT_EQ(f.farben(0, 2), (std::vector<int>{c.col_in, c.col_in}));

    f.b.setText(
        "x+y\xFE"
        "note z");
    // A colour that is none of the user colours, so that a name left alone can be told from one
    // coloured again.
    f.b.faerben(0, 1, 0x123456);
    c.col_va = weiss();
    setcolor(f.b, 0, f.b.length(), false, true);
    EXPECT_EQ(f.farben(0, 3), (std::vector<int>{0x123456, c.col_op, -1}));  // names keep their colour
    EXPECT_EQ(f.farben(9, 1), std::vector<int>{-1});                        // the comment stays
}

TEST(SetcolorOpex, OperatorAndExponentCharactersOfAToken) {
    test::blattfixture f;
    const auto& c = f.b.farben;
    f.b.setText("a*b\xB2/c+d");
    f.b.setSelection(0, 3);
    setcolor_opex(f.b, 1, 4);  // "*b²/c"
    EXPECT_EQ(f.farben(0, 8), (std::vector<int>{-1, c.col_op, -1, c.col_op, c.col_op, -1, -1, -1}));
    // Unlike setcolor, this call does not put the selection back: 0 with length 3 becomes an empty
    // selection at the start of the token.
    EXPECT_EQ(f.b.selStart(), 1);
    EXPECT_EQ(f.b.selLength(), 0);
}

TEST(SetcolorZeile, ColoursTheOperandOrTheUnitAroundTheCursor) {
    test::blattfixture f;
    const auto& c = f.b.farben;
    f.b.setText("a:=12*x[km/h]\r\nb");
    f.b.setSelection(7, 0);  // before "["
    // Starts as true so that the false written by the call is visible.
    bool imgdp = true;
    SetcolorZeile(f.b, 7, imgdp);
    EXPECT_FALSE(imgdp);
    // from the character before the "*" up to the "["
    EXPECT_EQ(f.farben(3, 5), (std::vector<int>{-1, c.col_za, c.col_op, c.col_va, -1}));
    EXPECT_EQ(f.b.selStart(), 7);

    f.b.setText("a:=12*x[km/h]\r\nb");
    f.b.setSelection(9, 0);  // inside the unit
    SetcolorZeile(f.b, 9, imgdp);
    EXPECT_TRUE(imgdp);
    // Inside the unit the whole stretch from "[" at 7 to "]" at 12 is coloured together with the
    // name x before it; the "*" at 5 is not reached this time.
    EXPECT_EQ(f.farben(5, 8),
              (std::vector<int>{-1, c.col_va, c.col_di, c.col_di, c.col_di, c.col_op, c.col_di, c.col_di}));
    EXPECT_EQ(f.b.selStart(), 9);
}

TEST(Setcolor, RandomLinesAreColouredWithinTheText) {
    std::mt19937 g(7);
    // The NUL is appended separately because a string built from a literal ends at the first NUL.
    static const std::string zeichen =
        std::string("abxSIN0123456789.,+-*/()[];:=<> \t\xB2\xB3\xC6\xCF\xD1\xFA\xFB\xFE\xFF") +
        std::string(1, '\0');
    std::uniform_int_distribution<int> laenge(0, 300), byte(0, 255), art(0, 7);
    std::uniform_int_distribution<std::size_t> wahl(0, zeichen.size() - 1);
    test::blattfixture f;
    for (int runde = 0; runde < 60; ++runde) {
        std::string s;
        for (int n = laenge(g); n > 0; --n) s += art(g) == 0 ? static_cast<char>(byte(g)) : zeichen[wahl(g)];
        f.b.setText(s);
        const int n = f.b.length();
        f.b.setSelection(n / 2, 1);
        // The remainders by 2 and 3 run the two flags through their four combinations within the
        // first four rounds.
        setcolor(f.b, 0, n, runde % 2 == 0, runde % 3 == 0);
        bool imgdp = false;
        SetcolorZeile(f.b, n / 2, imgdp);
        ASSERT_EQ(f.b.text(), s);  // colouring changes no character
        ASSERT_EQ(f.b.selStart(), std::min(n / 2, n));
    }
}

}  // namespace
}  // namespace kalvera
