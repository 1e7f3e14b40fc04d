#include "editor/rechenblatt.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextDocument>

#include "blattfixture.h"
#include "editor/blattzeichen.h"
#include "editor/blattzeilen.h"
#include "platform/text/rtf.h"

namespace kalvera {
namespace {

std::string allecodes() {
    std::string s;
    for (int c = 1; c < 256; ++c) s += static_cast<char>(c);
    return s;
}

TEST(Rechenblatt, EveryCodeOneTo255ComesBackFromTheDocument) {
    test::blattfixture f;
    const std::string alle = allecodes();
    f.b.setText("x:=1\r\n" + alle + "\r\nende");
    EXPECT_EQ(f.b.text(), "x:=1\r\n" + alle + "\r\nende");
    EXPECT_EQ(getline(f.b, 2), alle);
    EXPECT_EQ(f.b.box().lineCount(), 3);  // a lone CR or LF (codes 10 and 13 in the row) ends no line
    for (int c = 1; c < 256; ++c) {
        EXPECT_EQ(static_cast<unsigned char>(f.b.zeichenAn(6 + c - 1)), c) << c;
    }
    // Codes that share a display character are told apart (root degree digit 1 and superscript 1, the
    // special brackets and braces), and what the view shows is that display character.
    f.b.setText("\xC6\xB9{\xFA}\xFB");
    EXPECT_EQ(f.b.text(), "\xC6\xB9{\xFA}\xFB");
    EXPECT_EQ(f.b.document().toPlainText(), QString::fromUtf8("\u00B9\u00B9{{}}"));
}

TEST(Rechenblatt, TypedCharactersAreReadAsTheirCodes) {
    test::blattfixture f;
    f.b.setText("\xC6");  // a root degree digit
    QTextCursor c(&f.b.document());
    c.movePosition(QTextCursor::End);
    c.insertText(
        QString::fromUtf8("a\u03B1\u00B9\u2603"));  // typed in its format: α, superscript 1, a snowman
    EXPECT_EQ(f.b.text(),
              "\xC6"
              "a\x98\xC6?");
}

TEST(Rechenblatt, SelectionColourAndRichTextOfTheSelection) {
    test::blattfixture f;
    f.b.setText(
        "a\xB2+\xCF"
        "b");
    f.b.faerben(0, 2, 0x0000FF);
    f.b.setSelection(0, 2);
    EXPECT_EQ(f.b.selColor(), 0x0000FF);
    EXPECT_EQ(f.b.selectedText(), "a\xB2");
    f.b.setSelection(0, 3);
    EXPECT_EQ(f.b.selColor(), -1);  // mixed
    f.b.setSelection(0, 5);
    const QByteArray rtf = f.b.selectedRtf();
    EXPECT_TRUE(rtf.contains("{\\f0\\fmodern PALVEND BT;}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red255\\green0\\blue0;}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\cf1 a\\'b2")) << rtf.constData();
    EXPECT_TRUE(
        rtf.contains("+\\'cf"
                     "b}"))
        << rtf.constData();
}

TEST(Rechenblatt, TheDisplayFontShowsTheCalculatorSigns) {
    const QString familie = rechenblatt::schriftfamilie();
    ASSERT_TRUE(QFontDatabase::families().contains(familie)) << "font package missing";
    QFont schrift(familie);
    schrift.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetricsF m(schrift);
    for (int c : {131, 152, 170, 207, 243, 244, 224, 229, 178, 187, 208, 218, 255})
        EXPECT_TRUE(m.inFont(blattzeichen::anzeige(static_cast<unsigned char>(c)))) << c;
}

}  // namespace
}  // namespace kalvera
