/*
 * Checks readRtf and writeRtf on QTextDocument, alone and against each other. Small helpers make
 * documents comparable: one prints every character with marks for its formatting, one gives the
 * bare stored text, and one reads RTF through a cursor and returns that text. The tests go from
 * fixed inputs with known results, through refused inputs and write-then-read-back, to bulk
 * mutated input, and end with a font that has byte codes of its own. Documents are local to a test
 * or loop pass, so nothing carries over between cases.
 */
#include "platform/text/rtf.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <random>

#include "platform/text/richtextbox.h"

namespace kalvera::text {
namespace {

// Each character with its formatting: "*" bold, "/" italic, "_" underlined, "-" struck, "^n" raised or
// lowered, "@rrggbb" coloured, "#size" when not 12 pt; paragraphs as "¶".
QString formate(const QTextDocument& doc) {
    QString r;
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    // characterCount() includes the separator that ends the last paragraph, so the loop stops one
    // short; otherwise every result would end in "¶".
    for (int i = 0; i < doc.characterCount() - 1; ++i) {
        const QChar ch = doc.characterAt(i);
        if (ch == QChar::ParagraphSeparator) {
            r += QStringLiteral("¶");
            continue;
        }
        // A cursor reports the format of the character before its position, so the character at
        // index i is asked for from i + 1.
        c.setPosition(i + 1);
        const QTextCharFormat f = c.charFormat();
        r += ch;
        if (f.fontWeight() >= QFont::DemiBold) r += QLatin1Char('*');
        if (f.fontItalic()) r += QLatin1Char('/');
        if (f.fontUnderline()) r += QLatin1Char('_');
        if (f.fontStrikeOut()) r += QLatin1Char('-');
        if (charOffset(f) != 0) r += QStringLiteral("^%1").arg(charOffset(f));
        if (f.hasProperty(QTextFormat::ForegroundBrush))
            r += QLatin1Char('@') + f.foreground().color().name().mid(1);
        // A size of 0 means that the format sets none; it is left unmarked just like the 12 pt
        // default.
        if (f.fontPointSize() > 0 && f.fontPointSize() != 12)
            r += QStringLiteral("#%1").arg(f.fontPointSize());
        r += QLatin1Char(' ');
    }
    return r;
}

// The characters as stored, paragraphs as "\n" (no other character is changed).
QString roh(const QTextDocument& doc) {
    // toPlainText() would turn the U+2028 of a \line into a newline too, and a line break could no
    // longer be told from a paragraph.
    QString t = doc.toRawText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return t;
}

// Reads into the caller's document so that its formatting can be checked afterwards. EXPECT does
// not stop the test: after a failed read the text is still returned and compared.
QString lesen(const QByteArray& rtf, QTextDocument& doc) {
    QTextCursor c(&doc);
    const Status s = readRtf(rtf, c);
    EXPECT_TRUE(s.isOk()) << s.message << " in " << rtf.toStdString();
    return roh(doc);
}

TEST(Rtf, ReadsTheSubset) {
    struct Fall {
        const char* rtf;
        QString text;
        QString formate;
    };
    const Fall faelle[] = {
        {R"({\rtf1\ansi\ansicpg1252 {\b fett}\b0  normal})", QStringLiteral("fett normal"),
         QStringLiteral("f* e* t* t* \u0020 n o r m a l ")},
        {R"({\rtf1 \i a\i0\ul b\ulnone\strike c\strike0 d})", QStringLiteral("abcd"),
         QStringLiteral("a/ b_ c- d ")},
        // German characters of the code page, an euro sign, and a character beyond it by \u
        {R"({\rtf1\ansi M\'fcller \'a7 8 \'80 \u8364? \u-3913?})",
         QString::fromUtf8("Müller § 8 € € \uF0B7"),
         {}},
        {R"({\rtf1 a\par b\line c\tab d})", QString::fromUtf8("a\nb\u2028c\td"), {}},
        {R"({\rtf1{\fonttbl{\f0\fmodern Courier New;}{\f1 Arial;}}{\colortbl;\red255\green0\blue0;}\f1\cf1 R\cf0 s})",
         QStringLiteral("Rs"), QStringLiteral("R@ff0000 s ")},
        {R"({\rtf1 x{\up6 2}{\dn4 i}\fs16 k})", QStringLiteral("x2ik"), QStringLiteral("x 2^6 i^-4 k#8 ")},
        // escaped braces and backslash; an unknown destination is skipped whole
        {R"({\rtf1 \{\}\\{\*\unbekannt geheim}{\info{\title T}}ok})", QStringLiteral("{}\\ok"), {}},
    };
    for (const auto& f : faelle) {
        QTextDocument doc;
        EXPECT_EQ(lesen(f.rtf, doc), f.text) << f.rtf;
        // An empty expectation means that only the text of this case is checked, not that it has
        // no formatting.
        if (!f.formate.isEmpty()) {
            EXPECT_EQ(formate(doc), f.formate) << f.rtf;
        }
    }
}

TEST(Rtf, FontsOfTheFontTableAreApplied) {
    QTextDocument doc;
    lesen(R"({\rtf1{\fonttbl{\f0 Courier New;}{\f1\fswiss Arial;}}\f1 a\f0 b})", doc);
    QTextCursor c(&doc);
    // Position 1 gives the format of "a" and position 2 that of "b". The text uses the fonts in
    // reverse table order, so a reader that ignored the numbers would fail.
    c.setPosition(1);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
}

TEST(Rtf, MalformedInputInsertsNothing) {
    // In turn: no RTF at all, a group left open, one closing brace too many, and a closing brace
    // before the document starts. Only the third is accepted.
    for (const char* rtf : {"kein rtf", "{\\rtf1 offen", "{\\rtf1 a}}", "}{\\rtf1 a}"}) {
        QTextDocument doc;
        QTextCursor c(&doc);
        // Text already in the document shows that a refused read leaves it alone and that an
        // accepted one inserts at the cursor.
        c.insertText(QStringLiteral("vorher"));
        const Status s = readRtf(rtf, c);
        if (QByteArrayView(rtf) == "{\\rtf1 a}}") {
            // text after the document's closing brace is not part of it
            EXPECT_TRUE(s.isOk());
            EXPECT_EQ(roh(doc), QStringLiteral("vorhera"));
        } else {
            EXPECT_EQ(s.number, err::InvalidValue) << rtf;
            EXPECT_EQ(roh(doc), QStringLiteral("vorher")) << rtf;
        }
    }
    QTextDocument doc;
    QTextCursor c(&doc);
    // The braces balance: one from the header plus 200 make 201 opened, and 201 are closed. The
    // refusal can therefore only come from the depth of the nesting, not from an open group.
    EXPECT_EQ(readRtf(QByteArray("{\\rtf1 ") + QByteArray(200, '{') + QByteArray(201, '}'), c).number,
              err::InvalidValue)
        << "nesting without bound";
}

// Read, change, write, read again: the change and everything else survive.
TEST(Rtf, RoundTripOfSamples) {
    const char* proben[] = {
        R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fmodern Courier New;}} {\b 1) M\'fcller, Hans}\par 79100 Freiburg\par {\b\ul 0761 12345}})",
        R"({\rtf1{\colortbl;\red0\green0\blue255;\red0\green128\blue0;}\cf1 x\cf2 := 2 m{\up6 2}\par\i kommentar})",
        R"({\rtf1 \fs28 Gro\'df \strike alt\strike0  \u8364? {\dn6 n}\tab Ende\line zweite})",
    };
    for (const char* p : proben) {
        QTextDocument a;
        lesen(p, a);
        // the change: the second character becomes italic and bold
        QTextCursor c(&a);
        c.setPosition(1);
        // Moving with KeepAnchor selects from 1 to 2, the character at index 1. mergeCharFormat
        // then changes just the properties set in f and keeps colour, size and offset.
        c.setPosition(2, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setFontItalic(true);
        f.setFontWeight(QFont::Bold);
        c.mergeCharFormat(f);
        // Taken after the change and before writing, so the comparison below covers the merged
        // format as well as what was read.
        const QString erwartet = formate(a);
        const QByteArray geschrieben = writeRtf(a);
        QTextDocument b;
        lesen(geschrieben, b);
        EXPECT_EQ(roh(b), roh(a)) << geschrieben.toStdString();
        EXPECT_EQ(formate(b), erwartet) << geschrieben.toStdString();
        // writing what was read gives the same text again
        EXPECT_EQ(writeRtf(b), geschrieben);
    }
}

TEST(Rtf, WritesGermanCharactersAsCodePageEscapes) {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QString::fromUtf8("Ä§€{}\\ \u03A9"));
    const QByteArray rtf = writeRtf(doc);
    EXPECT_NE(rtf.indexOf("\\'c4\\'a7\\'80\\{\\}\\\\ \\u937?"), -1) << rtf.toStdString();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
}

TEST(Rtf, WritesAPartOfTheDocument) {
    QTextDocument doc;
    lesen(R"({\rtf1 ab{\b cd}\par ef})", doc);
    QTextDocument teil;
    // The range is counted in document positions with the end excluded, and the paragraph
    // separator takes one: a0 b1 c2 d3 ¶4 e5 f6. So 1 to 6 gives "bcd¶e", starting before the bold
    // run and ending inside the second paragraph.
    lesen(writeRtf(doc, 1, 6), teil);
    EXPECT_EQ(roh(teil), QStringLiteral("bcd\ne"));
    EXPECT_EQ(formate(teil), QStringLiteral("b c* d* ¶e "));
}

// A fixed-seed fuzz run: mutated samples and random token soup never crash the reader, and whatever it
// accepts writes out and reads back to the same text.
TEST(Rtf, FuzzedInputNeverCrashesTheReader) {
    // The engine's sequence is fixed by the C++ standard, and plain remainders are used instead of
    // library distributions, whose results may differ between implementations. A failing round can
    // thus be repeated.
    std::mt19937 rng(20261226);
    // Besides valid words the pieces hold broken ones: hex escapes cut short or with wrong digits,
    // numbers too large for 16 or 32 bits, indexes without a table entry, groups that only open,
    // and bytes outside ASCII.
    const std::vector<QByteArray> teile = {"{",
                                           "}",
                                           "\\b",
                                           "\\b0",
                                           "\\i ",
                                           "\\ul",
                                           "\\ulnone",
                                           "\\strike",
                                           "\\fs",
                                           "\\fs99999999999",
                                           "\\f",
                                           "\\cf",
                                           "\\cf7",
                                           "\\up",
                                           "\\dn-5",
                                           "\\par",
                                           "\\line",
                                           "\\tab",
                                           "\\'",
                                           "\\'f",
                                           "\\'fc",
                                           "\\'zz",
                                           "\\u",
                                           "\\u-1",
                                           "\\u99999",
                                           "\\uc5",
                                           "\\*",
                                           "{\\fonttbl",
                                           "{\\colortbl;",
                                           "\\red300",
                                           ";",
                                           "\\",
                                           "\\\\",
                                           "\\{",
                                           "\\~",
                                           "\\-",
                                           "text ",
                                           "Ä",
                                           "\xff",
                                           "\x80",
                                           "\n",
                                           "\r",
                                           " ",
                                           "0",
                                           "-",
                                           "{\\rtf1"};
    const QByteArray proben[] = {
        R"({\rtf1\ansi{\fonttbl{\f0 Courier;}}{\colortbl;\red1\green2\blue3;}{\b a}\cf1 b\par c})",
        R"({\rtf1 x{\up6 2}\u8364?\'e4})"};
    int angenommen = 0;
    for (int runde = 0; runde < 20000; ++runde) {
        QByteArray in;
        // Even rounds string random pieces together behind a valid header; odd rounds damage a
        // valid sample, which stays closer to acceptable input.
        if (runde % 2 == 0) {
            in = "{\\rtf1 ";
            const int n = static_cast<int>(rng() % 40);
            for (int i = 0; i < n; ++i) in += teile[rng() % teile.size()];
            // Half of these rounds get a closing brace; without it the header's group would mostly
            // stay open and the input be refused.
            if (rng() % 2) in += "}";
        } else {
            in = proben[rng() % 2];
            const int n = 1 + static_cast<int>(rng() % 4);
            // Removals can empty the input, and the remainder by in.size() below would then divide
            // by zero.
            for (int i = 0; i < n && !in.isEmpty(); ++i) {
                const int pos = static_cast<int>(rng() % in.size());
                switch (rng() % 3) {
                    case 0:
                        // Near the end fewer bytes may be left than asked for; remove() then cuts
                        // off at pos.
                        in.remove(pos, 1 + static_cast<int>(rng() % 3));
                        break;
                    case 1:
                        in.insert(pos, teile[rng() % teile.size()]);
                        break;
                    default:
                        in[pos] = static_cast<char>(rng() % 256);
                        break;
                }
            }
        }
        QTextDocument doc;
        QTextCursor c(&doc);
        const Status s = readRtf(in, c);
        if (!s) {
            // ASSERT ends the test at the first bad round instead of repeating the failure
            // thousands of times.
            ASSERT_EQ(s.number, err::InvalidValue);
            ASSERT_TRUE(doc.isEmpty()) << "a refused input left text behind";
            continue;
        }
        ++angenommen;
        QTextDocument wieder;
        QTextCursor w(&wieder);
        // What the reader accepted must be writable and readable again. Only the text is compared
        // here, not the formatting.
        ASSERT_TRUE(readRtf(writeRtf(doc), w).isOk()) << in.toStdString();
        ASSERT_EQ(roh(wieder), roh(doc)) << in.toStdString();
    }
    // If nearly all input were refused, the round trip above would hardly run and the test would
    // pass without showing much.
    EXPECT_GT(angenommen, 1000) << "the run exercised accepted documents too";
}

}  // namespace
}  // namespace kalvera::text

namespace kalvera::text {
namespace {

TEST(RtfByteFont, WritesTheFontsOwnCodesAndUnicodeForTheRest) {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QString::fromUtf8("a{\\\u03B1\u2603\tb"));
    c.insertBlock();
    c.insertText(QStringLiteral("z"));
    ByteFont f;
    f.family = QStringLiteral("Symbolschrift");
    f.code = [](QChar ch, const QTextCharFormat&) -> int {
        if (ch.unicode() == 0x03B1) return 0x98;
        return ch.unicode() < 0x80 ? ch.unicode() : -1;
    };
    // With 0 and -1 the whole document is written, up to the "z" of the last paragraph.
    const QByteArray rtf = writeRtf(doc, 0, -1, f);
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fmodern Symbolschrift;}}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains(" a\\{\\\\\\'98\\u9731?\\tab b\\par\nz}")) << rtf.constData();
    // read back, the codes stand for code page 1252 characters: the layer does not know the font
    QTextDocument zurueck;
    QTextCursor z(&zurueck);
    ASSERT_TRUE(readRtf(rtf, z));
    // Alpha does not survive this trip: byte 98 is U+02DC in code page 1252. The snowman does,
    // because it was written by its Unicode number.
    EXPECT_EQ(zurueck.toPlainText(), QString::fromUtf8("a{\\\u02DC\u2603\tb\nz"));
}

}  // namespace
}  // namespace kalvera::text
