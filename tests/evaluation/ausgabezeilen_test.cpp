/*
 * Checks the functions that write lines and rich text into an output box and those that read
 * lines, names and formatted runs back. Texts go in with plain line feeds and come back with CRLF,
 * so positions count two characters for each line end. The selection is checked along with the
 * text because part of a result lies there: the writers leave it at or behind what they inserted,
 * and the line and name readers leave their find selected.
 */
#include "evaluation/ausgabezeilen.h"

#include <gtest/gtest.h>

#include "platform/text/richtextbox.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

// Fills an empty box through its selection; the box returned is the caller's own, not a copy.
text::RichTextBox& mit(text::RichTextBox& b, const QString& t) {
    b.replaceSelection(t);
    return b;
}

TEST(Putline, InsertsLinesAtTheEndOrBeforeALine) {
    struct Fall {
        QString vorher;
        // The line to insert before, counted from 1. 0 acts like 1, and a number past the last
        // line appends, without first closing the last line.
        int n;
        QString text;
        QString nachher;
        int einfuegestelle;
    };
    const Fall faelle[] = {
        {{}, textende, QStringLiteral("abc"), QStringLiteral("abc\r\n"), 5},
        {QStringLiteral("a\n"), textende, {}, QStringLiteral("a\r\n\r\n"), 5},
        {QStringLiteral("a"), textende, {}, QStringLiteral("a\r\n"), 3},
        // a text holding a line feed is written as it is
        {QStringLiteral("x"), textende, QStringLiteral("b\nc"), QStringLiteral("xb\r\nc"), 5},
        {QStringLiteral("1\n2\n3\n4\n5"), 3, QStringLiteral("neu"),
         QStringLiteral("1\r\n2\r\nneu\r\n3\r\n4\r\n5"), 11},
        {QStringLiteral("1\n2"), 0, QStringLiteral("neu"), QStringLiteral("neu\r\n1\r\n2"), 5},
        {QStringLiteral("1\n2"), 1, QStringLiteral("neu"), QStringLiteral("neu\r\n1\r\n2"), 5},
        {QStringLiteral("1\n2"), 7, QStringLiteral("neu"), QStringLiteral("1\r\n2neu\r\n"), 9},
    };
    for (const auto& f : faelle) {
        text::RichTextBox b;
        mit(b, f.vorher);
        putline(b, f.n, f.text);
        EXPECT_EQ(b.text(), f.nachher) << f.vorher.toStdString() << " / " << f.n;
        EXPECT_EQ(b.selStart(), f.einfuegestelle) << f.vorher.toStdString() << " / " << f.n;
    }
}

TEST(Putline, WithoutLineEndGoesToTheLineInWork) {
    text::RichTextBox b;
    mit(b, QStringLiteral("1\n2\n3"));
    const eingefuegt e = putline_(b, 5, QStringLiteral("x"), 2);
    EXPECT_EQ(b.text(), QStringLiteral("1\r\nx2\r\n3"));
    EXPECT_EQ(e.start, 3);
    EXPECT_EQ(e.laenge, 1);
    const eingefuegt am = putline_(b, textende, QStringLiteral("yz"), 2);
    EXPECT_EQ(am.start, 8);
    EXPECT_EQ(b.text(), QStringLiteral("1\r\nx2\r\n3yz"));
}

TEST(Putline, RichTextAtTheEndClosedByANormalBlank) {
    text::RichTextBox b;
    mit(b, QStringLiteral("a"));
    // The size of 40 half-points and the raise of 6 stay with the inserted "2". The blank behind
    // it has the normal size and no raise and is left selected, so the raised format is not the
    // last one in the box.
    putend_rtf(b, 1, R"({\rtf1\fs40{\up6 2}})");
    EXPECT_EQ(b.text(), QStringLiteral("a2 "));
    EXPECT_EQ(b.selStart(), 2);
    EXPECT_EQ(b.selLength(), 1);
    EXPECT_EQ(b.selectionStyle().halfPoints, 24);
    EXPECT_EQ(b.selectionStyle().offset, 0);
    b.setSelection(1, 1);
    EXPECT_EQ(b.selectionStyle().offset, 6);
    EXPECT_EQ(b.selectionStyle().halfPoints, 40);
    // The unclosed braces make the piece unreadable, but the closing blank is still appended.
    putend_rtf(b, 1, "{\\rtf1 {kaputt");
    EXPECT_EQ(b.text(), QStringLiteral("a2  ")) << "a malformed piece is left out";
}

TEST(Putline, LinesAndNamesReadBackAsRichText) {
    text::RichTextBox b;
    ASSERT_TRUE(b.replaceSelectionRtf(R"({\rtf1 erste\par {\b y}:=x+{\i x1}*sin(x1)\par dritte})").isOk());
    const QByteArray zeile = rtfzeile(b, 2);
    EXPECT_EQ(b.selectedText(), QStringLiteral("y:=x+x1*sin(x1)"));
    text::RichTextBox c;
    ASSERT_TRUE(c.replaceSelectionRtf(zeile).isOk());
    EXPECT_EQ(c.text(), QStringLiteral("y:=x+x1*sin(x1)"));

    // a plain identifier rule stands in for the sheet tokeniser's
    const bezeichnerlaenge bez = [](const QString& t, int p) {
        // A length of 0 tells the search that no name starts at this position.
        if (!t.at(p).isLetter()) return 0;
        int e = p;
        while (e < t.size() && t.at(e).isLetterOrNumber()) ++e;
        return e - p;
    };
    ui::FakeDialogs d;
    // Names are matched whole, so the x at offset 3 is passed over and the x1 at 5 is found. It is
    // the italic one; the x1 inside the brackets is plain.
    const QByteArray name = rtfbez_zeile(b, 2, QStringLiteral("x1"), bez, d);
    EXPECT_EQ(b.selStart(), b.lineStart(2) + 5);
    EXPECT_EQ(b.selectedText(), QStringLiteral("x1"));
    EXPECT_NE(name.indexOf("\\i"), -1) << name.toStdString();
    // "sin" is followed by "(" and is no name; "y" stands before ":="
    EXPECT_TRUE(rtfbez_zeile(b, 2, QStringLiteral("sin"), bez, d).isEmpty());
    EXPECT_TRUE(rtfbez_zeile(b, 2, QStringLiteral("y"), bez, d).isEmpty());
    // One message for each of the two failed searches; the successful one for x1 showed none.
    ASSERT_EQ(d.shown().size(), 2);
    EXPECT_EQ(d.shown().last().text,
              QStringLiteral("PV-interner Fehler Variable >>>y<<< nicht erkannt in Zeile:         2"));
}

TEST(Putline, RtrimcrlfDropsLineEndsAnywhere) {
    // Leading blanks stay and trailing ones go, while CR and LF are dropped wherever they stand.
    EXPECT_EQ(rtrimcrlf(QStringLiteral(" a\r\nb \r\n  ")), QStringLiteral(" ab"));
    EXPECT_EQ(rtrimcrlf(QStringLiteral("x \r")), QStringLiteral("x"));
    EXPECT_EQ(rtrimcrlf(QString()), QString());
}

TEST(SelDeskriptor, CollectsTheFormattedRunAroundThePosition) {
    text::RichTextBox b;
    ASSERT_TRUE(b.replaceSelectionRtf(R"({\rtf1 ab{\b\ul Wasser}{\b fett}{\strike x}{\i y} z})").isOk());
    b.setSelection(5, 2);
    // "Wasser" covers 2 to 7. The bold "fett" behind it does not extend the run, nor does it join
    // the struck x and the italic y at 12 and 13, which are taken together.
    EXPECT_EQ(SelDeskriptor(b, 5), QStringLiteral("Wasser"));
    EXPECT_EQ(b.selStart(), 5);
    EXPECT_EQ(b.selLength(), 2) << "the selection is restored";
    EXPECT_EQ(SelDeskriptor(b, 0), QString()) << "nothing before position 0";
    EXPECT_EQ(SelDeskriptor(b, 13), QStringLiteral("xy"));
    // at most 30 before and 30 from the position
    text::RichTextBox lang;
    ASSERT_TRUE(lang.replaceSelectionRtf(QByteArray("{\\rtf1 {\\i ") + QByteArray(80, 'a') + "}}").isOk());
    // From position 40 the limits reach from 10 to 69, which is 60 of the 80 letters.
    EXPECT_EQ(SelDeskriptor(lang, 40).size(), 60);
}

}  // namespace
}  // namespace kalvera
