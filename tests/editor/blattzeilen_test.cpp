/*
 * Checks the functions that turn line numbers into character positions and that read a line, its
 * statement part or its comment from a sheet. Lines count from 1, positions from 0, and a line end
 * takes two characters. Some of the functions leave the line they looked at in zeilennr of the
 * sheet's context, and the tests pin down which ones restore the selection and which one moves it.
 */
#include "editor/blattzeilen.h"

#include <gtest/gtest.h>

#include "blattfixture.h"
#include "evaluation/zeilen/zeilentext.h"

namespace kalvera {
namespace {

TEST(Zeilenpositionen, OnTwoLinesAndOnATextWithoutLineEnd) {
    test::blattfixture f;
    f.b.setText("ab\r\ncd");
    EXPECT_EQ(ss_line(f.b, 0), 0);
    EXPECT_EQ(ss_line(f.b, 1), 0);
    EXPECT_EQ(ss_line(f.b, 2), 4);
    EXPECT_EQ(ss_line(f.b, 3), 6);
    EXPECT_EQ(ss_line(f.b, 9999), 6);
    EXPECT_EQ(ss_line9999(f.b), 6);
    EXPECT_EQ(sl_line(f.b, 0), 0);
    EXPECT_EQ(sl_line(f.b, 1), 2);
    EXPECT_EQ(sl_line(f.b, 2), 2);
    EXPECT_EQ(sl_line(f.b, 3), 6);  // beyond the last line: the text length, selected at the end
    // Past the last line sl_linex gives 0 where sl_line gives the whole text length.
    EXPECT_EQ(sl_linex(f.b, 3), 0);
    EXPECT_EQ(sl_linex(f.b, 2), 2);
    EXPECT_EQ(getline(f.b, 3), "");
    EXPECT_EQ(f.b.lineOf(4), 2);
    EXPECT_EQ(ss_next(f.b, 0), 4);

    f.b.setText("abc");
    EXPECT_EQ(ss_line(f.b, 2), 3);
    EXPECT_EQ(sl_line(f.b, 1), 3);
    EXPECT_EQ(getline(f.b, 1), "abc");
    EXPECT_EQ(zeilenzahl(f.b), 1);
    // no line feed within 254 characters: the end of the stretch looked at
    f.b.setText(std::string(300, 'x'));
    // 10 + 254 = 264, so the result is no line start here.
    EXPECT_EQ(ss_next(f.b, 10), 264);
    f.b.setText(std::string(100, 'x') + "\r\ny");
    EXPECT_EQ(ss_next(f.b, 10), 102);  // behind the line feed at 101
}

TEST(Zeilenpositionen, CommentStartsAtTheFirstTabOrCommentSign) {
    test::blattfixture f;
    f.b.setText(
        "x:=1\t\xFE"
        "c\r\nx:=1\ty\r\ny:=2\xFE"
        "z\r\nw");
    EXPECT_EQ(sl_line_komm(f.b, 1), 4);
    EXPECT_EQ(sl_line_komm(f.b, 2), 4);  // the TAB alone starts the comment, as in the statement analysis
    EXPECT_EQ(sl_line_komm(f.b, 3), 4);
    // Without a comment the full length of the line comes back, here 1.
    EXPECT_EQ(sl_line_komm(f.b, 4), 1);
    EXPECT_EQ(f.k.zeilennr, 4);
    // Four statement characters plus the comment sign: the position lies behind the sign. A line
    // without a comment gives its own start.
    EXPECT_EQ(ss_line_komm(f.b, 3), ss_line(f.b, 3) + 5);
    EXPECT_EQ(ss_line_komm(f.b, 4), ss_line(f.b, 4));
    EXPECT_EQ(ss_next_komm(f.b, 0), 5);
    EXPECT_EQ(ss_next_komm(f.b, ss_line(f.b, 4)), ss_line(f.b, 4));
    EXPECT_EQ(getline(f.b, 3, true), "y:=2");
    EXPECT_EQ(getanw(f.b, 2), "x:=1");
    // With parray set the statement comes from pzeile, so the stored text wins over "x:=1" in the
    // sheet.
    f.k.parray = true;
    f.k.pzeile.setzen(2, "cached");
    EXPECT_EQ(getanw(f.b, 2), "cached");
}

TEST(Zeilenleser, EveryReaderPutsTheSelectionBack) {
    test::blattfixture f;
    f.b.setText(
        "a:=[m]*2\xFE"
        "note\r\nsin(x)\r\nz");
    const std::vector<std::function<void()>> leser = {
        [&] { getline(f.b, 1); },      [&] { getline(f.b, 2, true); }, [&] { getanw(f.b, 1); },
        [&] { getlinertf(f.b, 1); },   [&] { getkommrtf(f.b, 1); },    [&] { sl_line_komm(f.b, 1); },
        [&] { ss_line_komm(f.b, 1); }, [&] { ss_next(f.b, 2); },       [&] { ss_next_komm(f.b, 0); },
        [&] { istimgdp(f.b, 5, 1); },  [&] { istdimende(f.b, 4, 1); },
    };
    for (std::size_t i = 0; i < leser.size(); ++i) {
        // Set anew for each reader, so that one that loses the selection does not make the
        // following ones fail.
        f.b.setSelection(3, 4);
        leser[i]();
        EXPECT_EQ(f.b.selStart(), 3) << i;
        EXPECT_EQ(f.b.selLength(), 4) << i;
    }
    // The exception among the readers: it leaves an empty selection at the position asked. Nothing
    // stands before position 0, so NUL comes back.
    EXPECT_EQ(char_vor_ss(f.b, 3, 0), '=');
    EXPECT_EQ(f.b.selStart(), 3);
    EXPECT_EQ(f.b.selLength(), 0);
    EXPECT_EQ(char_vor_ss(f.b, 0, 0), '\0');
}

TEST(Zeilenleser, InsideAUnitAndAtItsEnd) {
    test::blattfixture f;
    f.b.setText("a:=2[km/h]*b\r\nc:=[m]");
    EXPECT_TRUE(istimgdp(f.b, 6, std::nullopt));    // after "[k"
    EXPECT_TRUE(istimgdp(f.b, 8, std::nullopt));    // after "[km/"
    EXPECT_FALSE(istimgdp(f.b, 3, std::nullopt));   // before the unit
    EXPECT_FALSE(istimgdp(f.b, 12, std::nullopt));  // behind "]*b"
    EXPECT_TRUE(istimgdp(f.b, 18, 2));
    EXPECT_EQ(f.k.zeilennr, 2);
    f.b.setSelection(16, 0);
    istimgdp(f.b, 3, std::nullopt);
    EXPECT_EQ(f.k.zeilennr, 2);  // the line of the selection start
    EXPECT_TRUE(istdimende(f.b, 6, 1));
    EXPECT_FALSE(istdimende(f.b, 11, 1));
}

TEST(Zeilenleser, RichTextOfALineAndOfItsComment) {
    test::blattfixture f;
    f.b.setText(
        "x:=\xC2"
        "1\xFE"
        "\xAA<y\r\nz");
    f.b.faerben(0, 1, 0x0000FF);
    const QByteArray kopf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern PALVEND BT;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}\n\\pard\\plain ";
    // The byte C2 is written as a hex escape and followed by the digit 1, hence "\'c21". Leaving
    // the coloured x starts a new run without a colour.
    EXPECT_EQ(getlinertf(f.b, 1), kopf + "\\plain\\f0\\fs24\\cf1 x\\plain\\f0\\fs24 :=\\'c21\\'fe\\'aa<y}");
    EXPECT_EQ(f.k.zeilennr, 1);
    // Just x is coloured and it lies outside the comment, so no colour table is written.
    EXPECT_EQ(getkommrtf(f.b, 1),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern PALVEND BT;}}\n\\pard\\plain "
              "\\plain\\f0\\fs24 \\'aa<y}");
    EXPECT_EQ(getkommrtf(f.b, 2), QByteArray());
}

}  // namespace
}  // namespace kalvera
