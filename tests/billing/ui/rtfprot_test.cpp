/*
 * Checks the routine that appends formatted fragments in its variant for the on-screen text editor
 * widget. Each case appends its fragments to a fresh editor and then compares the plain text, the
 * formatting of each character and the position of the insertion point. Line ends count as one
 * character here.
 */
#include "billing/ui/rtfprot.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace kalvera {
namespace {

// One fragment to append, with its switches in the order of the call.
struct stueck {
    const char* text;
    bool fett, kursiv, unterstrichen, zeilenende;
};

// Each character of the plain text with its formatting: "*" bold, "/" italic, "_" underlined.
QStringList formate(const QTextEdit& e) {
    QStringList r;
    QTextCursor c(e.document());
    const QString text = e.toPlainText();
    for (int i = 0; i < text.size(); ++i) {
        c.setPosition(i);
        // Anchor and position enclose exactly one character, whose format is then read. Plain text
        // has one "\n" per line end, so the indexes agree with the cursor positions.
        c.setPosition(i + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat f = c.charFormat();
        // A line end runs through the same format checks as a letter and would gain marks if a
        // format were reported for it. The expected lists have it bare.
        QString m = text.at(i) == QLatin1Char('\n') ? QStringLiteral("¶") : QString(text.at(i));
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
    // The second case has no text and must still end the line. The third shows that italics stop
    // at the line end and do not reach the "b".
    const Fall faelle[] = {
        // the insurer line of the annex: insurer and number bold, " Tel.: " plain, the number bold underlined
        {{{"DKV 1", true, false, false, false},
          {" T ", false, false, false, false},
          {"12", true, false, true, true}},
         QStringLiteral("DKV 1 T 12\n"),
         {"D*", "K*", "V*", " *", "1*", " ", "T", " ", "1*_", "2*_", "¶"}},
        {{{"", false, false, false, true}}, QStringLiteral("\n"), {"¶"}},
        {{{"a", false, true, false, true}, {"b", false, false, false, false}},
         QStringLiteral("a\nb"),
         {"a/", "¶", "b"}},
    };
    for (const auto& f : faelle) {
        QTextEdit e;
        for (const auto& s : f.stuecke)
            appe_string_rtfprot(e, QString::fromUtf8(s.text), s.fett, s.kursiv, s.unterstrichen,
                                s.zeilenende);
        EXPECT_EQ(e.toPlainText(), f.text);
        EXPECT_EQ(formate(e), f.formate) << e.toPlainText().toStdString();
        // Further fragments join on at the insertion point. In the first case it stands at 11: ten
        // characters and one line end.
        EXPECT_EQ(e.textCursor().position(), e.toPlainText().size())
            << "the insertion point stands at the end";
    }
}

}  // namespace
}  // namespace kalvera
