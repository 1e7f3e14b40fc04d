/*
 * Checks the routines that append formatted fragments and whole lines to the invoice's rich text
 * box. The text is read back in two ways: as plain text with its line ends, and as a list with one
 * entry per character that shows the formatting. This catches formatting that runs on into the
 * next fragment, which the plain text alone would not reveal.
 */
#include "billing/rtfprot.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

#include "platform/text/richtextbox.h"

namespace kalvera {
namespace {

// The arguments of one append call, in the order in which the call takes them.
struct stueck {
    const char* text;
    bool fett, kursiv, unterstrichen, zeilenende;
};

// Each character of the text with its formatting: "*" bold, "/" italic, "_" underlined; line ends "¶".
QStringList formate(const text::RichTextBox& b) {
    QStringList r;
    QTextCursor c(&b.document());
    // The raw text has one character per line end, so its indexes match cursor positions. The
    // box's own text has two, "\r\n", and would shift them.
    const QString t = b.document().toRawText();
    for (int i = 0; i < t.size(); ++i) {
        // A cursor without a selection reports the format of the character before it, so character
        // i is read from position i + 1.
        c.setPosition(i + 1);
        const QTextCharFormat f = c.charFormat();
        if (t.at(i) == QChar::ParagraphSeparator) {
            r << QStringLiteral("¶");
            continue;
        }
        QString m(t.at(i));
        if (f.fontWeight() == QFont::Bold) m += QLatin1Char('*');
        if (f.fontItalic()) m += QLatin1Char('/');
        if (f.fontUnderline()) m += QLatin1Char('_');
        r << m;
    }
    return r;
}

TEST(AppeStringRtfprot, FragmentsWithTheirFormattingAndLineEnds) {
    struct Fall {
        std::vector<stueck> stuecke;
        QString text;
        QStringList formate;
    };
    const Fall faelle[] = {
        // the insurer line of the annex: insurer and number bold, " Tel.: " plain, the number bold underlined
        {{{"DKV 1", true, false, false, false},
          {" T ", false, false, false, false},
          {"12", true, false, true, true}},
         QStringLiteral("DKV 1 T 12\r\n"),
         {"D*", "K*", "V*", " *", "1*", " ", "T", " ", "1*_", "2*_", "¶"}},
        // an empty text with line end only adds a line end
        {{{"", false, false, false, true}}, QStringLiteral("\r\n"), {"¶"}},
        {{{"a", false, true, false, true}, {"b", false, false, false, false}},
         QStringLiteral("a\r\nb"),
         {"a/", "¶", "b"}},
    };
    for (const auto& f : faelle) {
        // A fresh box per case keeps the formatting of one case out of the next.
        text::RichTextBox b;
        for (const auto& s : f.stuecke)
            appe_string_rtfprot(b, QString::fromUtf8(s.text), s.fett, s.kursiv, s.unterstrichen,
                                s.zeilenende);
        EXPECT_EQ(b.text(), f.text);
        EXPECT_EQ(formate(b), f.formate) << b.text().toStdString();
        EXPECT_EQ(b.selStart(), b.length()) << "the insertion point stands at the end";
    }
}

TEST(AppeLineRtfprot, LinesEndInTwoBlanksAndOnlyBoldLinesAreBold) {
    text::RichTextBox b;
    appe_line_rtfprot(b, QStringLiteral("Summe"), true);
    // The text's own blank is kept and two more follow, so a line of one blank ends up as three.
    appe_line_rtfprot(b, QStringLiteral(" "), false);
    appe_line_rtfprot(b, QStringLiteral("x"), false);
    EXPECT_EQ(b.text(), QStringLiteral("Summe  \r\n   \r\nx  \r\n"));
    const QStringList f = formate(b);
    EXPECT_EQ(f.mid(0, 5), (QStringList{"S*", "u*", "m*", "m*", "e*"}));
    // The last line has four entries, "x", two blanks and the line end, so the fourth from the end
    // is its first character.
    EXPECT_EQ(f.at(f.size() - 4), QStringLiteral("x")) << "the line after a bold one is plain";
}

TEST(AppeLineRtfprot1g, InvoiceLinesEndInOneBlank) {
    text::RichTextBox b;
    appe_line_rtfprot1g(b, QStringLiteral("Patient"), false);
    // Even an empty text yields a full line: one blank and the line end.
    appe_line_rtfprot1g(b, QString(), true);
    EXPECT_EQ(b.text(), QStringLiteral("Patient \r\n \r\n"));
}

}  // namespace
}  // namespace kalvera
