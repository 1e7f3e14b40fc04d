#pragma once
// Text encodings for web addresses, HTML and JSON-like output, and number texts of the shared library.
// Texts in the program's character set carry the calculator font's codes 128 to 255 as U+0080 to U+00FF;
// their display code points come from the character set tables.

#include <QByteArray>
#include <QString>

namespace kalvera {

struct zeichensatz;

// Two upper-case hexadecimal digits of 0 ... 255.
QString hex2(int n);

// UTF-8 of the right-trimmed text with the escapes of a JSON-like string (\t \n \r \"); other control
// characters are dropped. The flag has no effect.
QByteArray pv_utf8(const zeichensatz& zeichen, const QString& text, bool flag = false);

// The right-trimmed text as a value of a web address: UTF-8, percent-encoded completely.
QString c_prozent(const QString& text);

// German umlauts and sharp s spelled out ("ä" -> "ae" ...).
QString idn(const QString& text);

// The right-trimmed text for HTML: characters from code 128 on become character references, by name or,
// with numeric set, by number; the quotation mark becomes "&quot;" or "&#34;".
QString entities(const zeichensatz& zeichen, const QString& text, bool numeric);

// "#" and the decimal digits of n.
QString cunic(long long n);

// "true" or "false".
QString ls(bool flag);

// A decimal text without trailing zeros and with a point: "1,500" -> "1.5", "2.000" -> "2".
QString nup(const QString& zahltext);

// A number as decimal text with a point, at most 16 characters, without trailing zeros. The precision has
// no effect.
QString DZ16string(double zahl, int genauigkeit = 0);

}  // namespace kalvera
