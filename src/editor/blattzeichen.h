#pragma once
// The calculator font's codes inside the sheet document. The document holds each code as the character it
// is displayed as (the table `uint` of the program's character set); a code that shares its display
// character with another code (root degree digits and superscript digits, special brackets and braces)
// carries its own code in the character's format, and a code without a character of its own, a lone CR or
// LF, takes a private-use character. So every code 1 to 255 comes back from the document unchanged.

#include <QChar>
#include <QTextFormat>

class QTextCharFormat;

namespace kalvera::blattzeichen {

inline constexpr int codeProperty = QTextFormat::UserProperty + 0x7301;
inline constexpr char16_t privatanfang = 0xF700;  // private-use characters U+F700 + code

// The document character of a code.
QChar anzeige(unsigned char code);
// The code carried in the format when the character alone does not name it; 0 when it does.
int eigencode(unsigned char code);
// The code of a document character in its format; "?" for a character the font does not have.
unsigned char code(QChar c, const QTextCharFormat& f);
unsigned char code(QChar c, int eigen);

}  // namespace kalvera::blattzeichen
