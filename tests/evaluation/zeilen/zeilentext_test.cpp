/*
 * Pins down the helpers that take a sheet line or memo text apart, each with short inputs and
 * their exact results. Many of the cases are borders: empty text, a number beyond the last word or
 * line, a character that does not occur. Positions count from 1, and 0 means that atlast or
 * gleichzeichenvor2 found nothing. The last two tests cover the rewriting of font switches in RTF
 * text, first where it takes effect and then where the text must come back unchanged.
 */
#include "evaluation/zeilen/zeilentext.h"

#include <gtest/gtest.h>

#include "evaluation/zeilen/zeichensaetze.h"

namespace kalvera {
namespace {

const std::string TAB = "\t";
// A constant of its own also ends the hex escape. In one literal, the c of "c<2" would be read as
// a further hex digit.
const std::string KOMM = "\xFE";

// The operator is the whole run, so "<=" stays together, and a second "=" remains in the
// right-hand part. A comparison sign behind the comment sign belongs to the comment and splits
// nothing.
TEST(Ausdruckteilen, SplitsAtTheFirstComparisonRunAndTheComment) {
    struct Fall {
        std::string zeile, a1, op, a2, komm;
    } faelle[] = {
        {"a<=b", "a", "<=", "b", ""},
        {"a=b=c", "a", "=", "b=c", ""},
        {"x" + TAB + "note", "x", "", "", "note"},
        {"y>1" + KOMM + "c<2", "y", ">", "1", "c<2"},
        {"", "", "", "", ""},
    };
    for (const auto& f : faelle) {
        std::string a1, op, a2, komm;
        ausdruckteilen(f.zeile, a1, op, a2, komm);
        EXPECT_EQ(a1, f.a1) << f.zeile;
        EXPECT_EQ(op, f.op) << f.zeile;
        EXPECT_EQ(a2, f.a2) << f.zeile;
        EXPECT_EQ(komm, f.komm) << f.zeile;
    }
    EXPECT_EQ(kommentar_aus_zeile("x" + TAB + "note"), "note");
}

TEST(Zeilentext, WordsCountsAndPositions) {
    EXPECT_EQ(wort_aus_string("  if  x>3", 1), "if");
    EXPECT_EQ(wort_aus_string("  if  x>3", 2), "x>3");
    // A number beyond the last word yields the last word, while 0 yields nothing.
    EXPECT_EQ(wort_aus_string("  if  x>3", 5), "x>3");
    EXPECT_EQ(wort_aus_string("  if  x>3", 0), "");
    EXPECT_EQ(wort_aus_string("", 1), "");

    EXPECT_EQ(zeilenzahl("a\rb"), 2);
    // A closing CR does not open a further line, so "a\r" is one line and "a\rb" is two.
    EXPECT_EQ(zeilenzahl("a\r"), 1);
    EXPECT_EQ(zeilenzahl(""), 0);
    // Unlike zeilenzahl, the count here leaves out the final line without a CR.
    EXPECT_EQ(zz_in_memo("a\r\nb"), 1);
    EXPECT_EQ(z_aus_memo("ab\r\ncd\r\nef", 2), "cd");
    EXPECT_EQ(z_aus_memo("ab\r\ncd\r\nef", 3), "");  // the last line ends in no CR
    EXPECT_EQ(z_aus_memo("ab\r\n", 7), "");

    EXPECT_EQ(char_vor_pos(1, "x"), '\0');
    EXPECT_EQ(char_vor_pos(3, "ab "), 'b');
    // The answer is the b and not the blank at position 3, even for a position far behind the
    // text.
    EXPECT_EQ(char_vor_pos(99, "ab "), 'b');
    EXPECT_EQ(pos_nach_zeichen("a;b", 1, ';'), 3);
    // When the character is missing, the result is one behind the end, here 3. afterchar differs:
    // it hands back the start position, 2 in the case below.
    EXPECT_EQ(pos_nach_zeichen("ab", 1, ';'), 3);
    EXPECT_EQ(pos_nach_zeichen("ab", 50, ';'), 3);
    EXPECT_EQ(afterchar("a;b", 1, ';'), 3);
    EXPECT_EQ(afterchar("ab", 2, ';'), 2);
    EXPECT_EQ(atlast('a', "banana  "), 6);
    EXPECT_EQ(atlast('z', ""), 0);
    EXPECT_EQ(leerfrei(" a b  c "), "abc");
    EXPECT_EQ(ltrim_tab(" \t x "), "x ");
    EXPECT_EQ(tab2leer("a\tb"), "a b");
}

TEST(Zeilentext, BlanksInsideSpecialBracketsStay) {
    // The literals are split after \xFA because the b that follows would otherwise count as part
    // of the hex escape.
    EXPECT_EQ(leerfrei250_251("  a + \xFA"
                              "b c\xFB * 2 "),
              "a+\xFA"
              "b c\xFB*2");
    EXPECT_EQ(rksk("f(x)", false), "f\xFAx\xFB");
    // With true the brackets come out as RTF escapes, with false as single bytes.
    EXPECT_EQ(rksk("f(x)", true), "f\\'fax\\'fb");
}

TEST(Zeilentext, ClearCommandAndSecondEqualsSign) {
    EXPECT_EQ(get_clear("m1: clearv"), "clearv");
    // Text behind the command makes it no clear command, whereas a comment behind it is ignored.
    EXPECT_EQ(get_clear("clear x"), "");
    EXPECT_EQ(get_clear("CLEAR"), "clear");
    EXPECT_EQ(get_clear("clearp" + KOMM + "all of it"), "clearp");
    EXPECT_EQ(get_clear("clearc" + TAB + "note"), "clearc");  // a TAB starts the comment as everywhere
    EXPECT_EQ(gleichzeichenvor2("a=b=c"), 4);
    // The "=" inside "<=" does not count as a second equals sign.
    EXPECT_EQ(gleichzeichenvor2("a=b<=c"), 0);
    EXPECT_EQ(gleichzeichenvor2("a=b"), 0);
}

TEST(Zeichensaetze, SetsAndTests) {
    EXPECT_EQ(expozeichen().size(), 13u);
    EXPECT_EQ(wurzelzeichen().back(), '\xCF');
    EXPECT_EQ(groessenausdruckendezeichen().size(), 6u);
    // NUL passes as an operator although the set does not hold it. char_vor_pos returns NUL where
    // nothing stands in front.
    EXPECT_TRUE(isop('\0', "+"));
    EXPECT_TRUE(isop('+', "+-"));
    EXPECT_FALSE(isop('a', "+-"));
    EXPECT_TRUE(trennzeichen("x\xB2"));
    EXPECT_FALSE(trennzeichen("abc"));
    EXPECT_EQ(weiss(), 16777215);
}

// Holds two lookalikes that must survive: \fs20 sets the font size, and in \\f0 the backslash is
// escaped, so f0 is plain text.
const std::string rumpf = "\\pard\\f0 a\\f12 b\\f1 c\\fs20 d\\\\f0 e}";

TEST(PalvendBtOnly, PointsEveryFontSwitchAtTheCalculatorFontByItsOwnNumber) {
    const std::string tabelle =
        "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil PALVEND BT;}{\\f12\\froman Times;}}";
    EXPECT_EQ(palvend_bt_only(tabelle + rumpf, false), tabelle + "\\pard\\f1 a\\f1 b\\f1 c\\fs20 d\\\\f0 e}");

    // numbers out of order and a nested group inside an entry
    const std::string verschachtelt =
        "{\\rtf1{\\fonttbl{\\f3{\\*\\panose 020b0604}Arial;}{\\f7\\fnil{\\*\\falt x}palvend bt;}}";
    // \f0 has no entry in this table and is redirected all the same. The font's name is found in
    // lower case too.
    EXPECT_EQ(palvend_bt_only(verschachtelt + "\\f3 a\\f0 b}", false), verschachtelt + "\\f7 a\\f7 b}");

    std::string gemeldet;
    palvend_bt_only(tabelle + rumpf, true, [&](const std::string& t) { gemeldet = t; });
    // rfind with start 0 compares only the beginning of the report, so what follows the table is
    // left open.
    EXPECT_EQ(gemeldet.rfind("         3 Schriften \r\nPALVEND BT ist  \\f1\r\n" + tabelle, 0), 0u);
}

// In order: no font table, a table without the calculator font, a table with a single entry, a
// table whose group is not closed, and a text that stops right after the table's keyword.
TEST(PalvendBtOnly, LeavesTheTextAloneWithoutTableCalculatorFontOrSecondEntry) {
    for (const std::string& t :
         {std::string("{\\rtf1 \\f2 x}"), std::string("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times;}}\\f1 x}"),
          std::string("{\\rtf1{\\fonttbl{\\f4 PALVEND BT;}}\\f1 x}"),
          std::string("{\\rtf1{\\fonttbl{\\f4 PALVEND BT;}{\\f1 A;}\\f1 x"), std::string("{\\fonttbl")})
        EXPECT_EQ(palvend_bt_only(t, false), t);
}

}  // namespace
}  // namespace kalvera
