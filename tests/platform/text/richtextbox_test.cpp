/*
 * Drives the rich-text control through its selection: text, styles and RTF go in at the selection
 * and are read back from it. Positions count a line end as two characters, so each test sets its
 * selection in those units before it acts. The last test puts the control on a document owned by
 * the caller.
 */
#include "platform/text/richtextbox.h"

#include <gtest/gtest.h>

#include <QTextDocument>

namespace kalvera::text {
namespace {

TEST(RichTextBox, PositionsCountEveryLineEndAsTwo) {
    RichTextBox b;
    b.replaceSelection(QStringLiteral("abc\r\nde\nf"));
    EXPECT_EQ(b.text(), QStringLiteral("abc\r\nde\r\nf"));
    EXPECT_EQ(b.length(), 10);
    EXPECT_EQ(b.lineCount(), 3);
    struct Zeile {
        int n, start, laenge;
    };
    for (const Zeile z : {Zeile{0, 0, 3}, {1, 0, 3}, {2, 5, 2}, {3, 9, 1}, {4, 10, 0}}) {
        EXPECT_EQ(b.lineStart(z.n), z.start) << z.n;
        EXPECT_EQ(b.lineLength(z.n), z.laenge) << z.n;
    }
    b.setSelection(5, 2);
    EXPECT_EQ(b.selectedText(), QStringLiteral("de"));
    b.setSelection(2, 5);  // across a line end
    EXPECT_EQ(b.selectedText(), QStringLiteral("c\r\nde"));
    EXPECT_EQ(b.selStart(), 2);
    EXPECT_EQ(b.selLength(), 5);
    EXPECT_EQ(b.lineOf(6), 2);
    // Position 50 becomes 10, the length of the text, which leaves nothing to select.
    b.setSelection(50, 3);  // clamped to the end
    EXPECT_EQ(b.selStart(), 10);
    EXPECT_EQ(b.selLength(), 0);
}

TEST(RichTextBox, ReplacingTheSelectionLeavesTheInsertionPointAfterIt) {
    RichTextBox b;
    b.replaceSelection(QStringLiteral("eins\nzwei"));
    // "zwei" starts at 6: four letters and the two characters of the line end.
    b.setSelection(6, 4);
    b.replaceSelection(QStringLiteral("2\r\ndrei"));
    EXPECT_EQ(b.text(), QStringLiteral("eins\r\n2\r\ndrei"));
    EXPECT_EQ(b.selStart(), b.length());
    EXPECT_EQ(b.selLength(), 0);
}

TEST(RichTextBox, StylesOfASelectionAreSetAndReadBack) {
    RichTextBox b;
    b.replaceSelection(QStringLiteral("abcdef"));
    b.setSelection(1, 2);
    CharStyle s;
    s.bold = true;
    s.offset = 6;
    s.color = QColor(255, 0, 0);
    s.halfPoints = 20;
    b.setSelectionStyle(s);
    const CharStyle l = b.selectionStyle();
    EXPECT_EQ(l.bold, true);
    EXPECT_EQ(l.italic, false);
    EXPECT_EQ(l.offset, 6);
    EXPECT_EQ(l.halfPoints, 20);
    EXPECT_EQ(l.color, QColor(255, 0, 0));
    b.setSelection(0, 3);  // mixed: one plain, two bold
    // A mixed selection gives no value at all, which differs from false, the answer for italic
    // where no letter has it.
    EXPECT_FALSE(b.selectionStyle().bold.has_value());
    EXPECT_EQ(b.selectionStyle().italic, false);
    b.setSelection(1, 2);
    CharStyle zurueck;
    zurueck.offset = 0;
    // The invalid QColor() and the offset 0 are values that undo the earlier ones; bold is left
    // unset here and therefore stays.
    zurueck.color = QColor();
    b.setSelectionStyle(zurueck);
    EXPECT_EQ(b.selectionStyle().offset, 0);
    EXPECT_EQ(b.selectionStyle().color, QColor());
    EXPECT_EQ(b.selectionStyle().bold, true) << "only the named attributes change";
}

TEST(RichTextBox, RichTextInAndOut) {
    RichTextBox b;
    // The inner group ends the bold after "b", and \par becomes a line end.
    ASSERT_TRUE(b.replaceSelectionRtf(R"({\rtf1 a{\b b}\par c})").isOk());
    EXPECT_EQ(b.text(), QStringLiteral("ab\r\nc"));
    b.setSelection(1, 1);
    EXPECT_EQ(b.selectionStyle().bold, true);
    // a text without markup goes in as plain text
    b.setSelection(b.length(), 0);
    ASSERT_TRUE(b.replaceSelectionRtf("d\\b").isOk());
    EXPECT_EQ(b.text(), QStringLiteral("ab\r\ncd\\b"));
    // a malformed rich text changes nothing, the selection included
    b.setSelection(0, 2);
    EXPECT_FALSE(b.replaceSelectionRtf("{\\rtf1 {x").isOk());
    EXPECT_EQ(b.text(), QStringLiteral("ab\r\ncd\\b"));
    EXPECT_EQ(b.selLength(), 2);
    // the selection's rich text reads back into another control
    RichTextBox c;
    // The refused text left the selection on "ab", so this is what selectedRtf hands over, with
    // its bold "b".
    ASSERT_TRUE(c.replaceSelectionRtf(b.selectedRtf()).isOk());
    EXPECT_EQ(c.text(), QStringLiteral("ab"));
    c.setSelection(1, 1);
    EXPECT_EQ(c.selectionStyle().bold, true);
}

// The control writes straight into d, which is declared first and so outlives it. The document
// itself separates lines with a single "\n".
TEST(RichTextBox, WorksOnAViewsDocument) {
    QTextDocument d;
    RichTextBox b(d);
    b.replaceSelection(QStringLiteral("x\ny"));
    EXPECT_EQ(d.toPlainText(), QStringLiteral("x\ny"));
    b.clear();
    EXPECT_EQ(b.length(), 0);
}

}  // namespace
}  // namespace kalvera::text
