#pragma once
// Reader and writer of the RTF subset that the program stores and exchanges, on Qt's QTextDocument:
// paragraphs (\par), line breaks (\line), tabs, bold, italic, underline, strike-through, font size (\fs),
// the font table (\fonttbl, \f), the colour table (\colortbl, \cf), raised and lowered text (\up, \dn),
// characters of the Windows code page 1252 written as \'xx, and \u for any other character. Every other
// control word, and the groups of destinations the subset does not know, are skipped.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QTextFormat>
#include <functional>
#include <optional>

#include "platform/result.h"

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace kalvera::text {

// The character offset of raised (positive) or lowered (negative) text in half-points, as \up and \dn
// carry it; Qt's own super- and subscript alignment follows its sign for the display.
inline constexpr int charOffsetProperty = QTextFormat::UserProperty + 0x7201;
int charOffset(const QTextCharFormat& f);
void setCharOffset(QTextCharFormat& f, int halfPoints);

// The font size that text without a \fs of its own has, in half-points (12 pt).
inline constexpr int defaultFontHalfPoints = 24;

// True when the text starts with "{\rtf" (after leading blanks): only then is it read as rich text.
bool isRtf(QByteArrayView text);

// Reads the rich text and inserts it at the cursor, which then stands after it. Input that is not
// well-formed RTF (no "{\rtf" group, unbalanced braces, groups nested deeper than the reader allows)
// is err::InvalidValue and inserts nothing.
Status readRtf(QByteArrayView rtf, QTextCursor& at);

// The characters [from, to) of the document (Qt positions; to < 0: the end) as RTF.
QByteArray writeRtf(const QTextDocument& doc, int from = 0, int to = -1);

// An 8-bit symbol font whose characters the document holds as Unicode: text written in it carries the
// font's own codes (\'xx above 127) instead of Unicode.
struct ByteFont {
    QString family;  // its name in the font table
    // The font's code of a character in its format; -1 when the font has none (the character is then
    // written as Unicode).
    std::function<int(QChar, const QTextCharFormat&)> code;
};
// The same with every run of the range written in that font.
QByteArray writeRtf(const QTextDocument& doc, int from, int to, const ByteFont& font);

// One character of code page 1252 to Unicode, and back (nothing when the character has no code there).
QChar fromCp1252(unsigned char c);
std::optional<unsigned char> toCp1252(QChar c);

}  // namespace kalvera::text
