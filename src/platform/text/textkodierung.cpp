/*
 * Turns the program's texts and numbers into the spellings that web addresses, HTML and JSON-like
 * strings expect. Functions given the character set look up display code points in its tables; the
 * others work on the Unicode text as it stands. Percent-encoding itself is left to
 * text::percentEncode. One shared helper drops trailing blanks before encoding, except in idn,
 * which keeps them. No state is held between calls.
 */
#include "platform/text/textkodierung.h"

#include <QList>
#include <cmath>

#include "platform/text/urlencode.h"
#include "platform/text/zeichensatz.h"

namespace kalvera {

namespace {

// Removes only U+0020, so a trailing tab or line break stays and also shields the blanks before
// it.
QString ohneEndblanks(const QString& text) {
    qsizetype ende = text.size();
    while (ende > 0 && text.at(ende - 1) == QLatin1Char(' ')) --ende;
    return text.left(ende);
}

// Display code point of a character: through the table for the program's 8-bit codes, the character
// itself for anything beyond them.
long long codepunkt(const zeichensatz& zeichen, char32_t c) {
    // The table has 256 entries, so larger characters must not be used as an index.
    if (c > 255) return c;
    return c == 0 ? 0 : zeichen.uint[c];
}

}  // namespace

// Masking keeps the low byte, so 256 gives "00" and -1 gives "FF".
QString hex2(int n) { return QStringLiteral("%1").arg(n & 0xff, 2, 16, QLatin1Char('0')).toUpper(); }

QByteArray pv_utf8(const zeichensatz& zeichen, const QString& text, bool /*flag*/) {
    QByteArray aus;
    for (char32_t c : ohneEndblanks(text).toUcs4()) {
        const long long p = codepunkt(zeichen, c);
        // The tests look at the display code point, not at c, so for codes up to 255 the table
        // decides what is escaped or dropped.
        if (p == 9)
            aus += "\\t";
        else if (p == 10)
            aus += "\\n";
        else if (p == 13)
            aus += "\\r";
        else if (p < 32)
            continue;
        else if (p == 34)
            aus += "\\\"";
        else if (p < 128)
            aus += char(p);
        else if (p < 2048) {
            // 228 gives 192 + 3 and 128 + 36, the bytes C3 A4.
            aus += char(192 + p / 64);
            aus += char(128 + p % 64);
        } else if (p < 65536) {
            aus += char(224 + p / 4096);
            aus += char(128 + (p / 64) % 64);
            aus += char(128 + p % 64);
        } else if (p < 2097152) {
            aus += char(240 + p / 262144);
            aus += char(128 + (p / 4096) % 64);
            aus += char(128 + (p / 64) % 64);
            aus += char(128 + p % 64);
        }
        // The table holds no code point beyond the four-byte range.
    }
    return aus;
}

QString c_prozent(const QString& text) {
    return QString::fromStdString(text::percentEncode(ohneEndblanks(text).toStdString()));
}

QString idn(const QString& text) {
    QString aus;
    aus.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
            case u'ä':
                aus += QStringLiteral("ae");
                break;
            case u'ü':
                aus += QStringLiteral("ue");
                break;
            case u'ö':
                aus += QStringLiteral("oe");
                break;
            case u'ß':
                aus += QStringLiteral("ss");
                break;
            case u'Ä':
                aus += QStringLiteral("Ae");
                break;
            case u'Ü':
                aus += QStringLiteral("Ue");
                break;
            case u'Ö':
                aus += QStringLiteral("Oe");
                break;
            default:
                aus += c;
        }
    }
    return aus;
}

QString entities(const zeichensatz& zeichen, const QString& text, bool numeric) {
    QString aus;
    for (char32_t c : ohneEndblanks(text).toUcs4()) {
        if (c == U'"') {
            aus += numeric ? QStringLiteral("&#34;") : QStringLiteral("&quot;");
        } else if (c < 128) {
            aus += QChar(char16_t(c));
        } else {
            // A character without a reference name is written by its number.
            const QString name = (!numeric && c <= 255) ? zeichen.u[c] : QString();
            // The number is the display code point, which can differ from c for codes up to 255.
            aus +=
                QLatin1Char('&') + (name.isEmpty() ? cunic(codepunkt(zeichen, c)) : name) + QLatin1Char(';');
        }
    }
    return aus;
}

QString cunic(long long n) { return QLatin1Char('#') + QString::number(n); }

QString ls(bool flag) { return flag ? QStringLiteral("true") : QStringLiteral("false"); }

QString nup(const QString& zahltext) {
    QString text = ohneEndblanks(zahltext);
    qsizetype trenner = text.indexOf(QLatin1Char(','));
    if (trenner < 0) trenner = text.indexOf(QLatin1Char('.'));
    // Without a separator the zeros at the end belong to the number: "100" must stay "100".
    if (trenner < 0) return text;
    // Keeps 18 decimals at most; further digits are cut off, not rounded.
    text = text.left(trenner + 1 + 18);
    while (text.size() > trenner + 1 && text.endsWith(QLatin1Char('0'))) text.chop(1);
    // No decimals are left: "2.000" is down to "2." here, and ",0" is down to ",", which becomes
    // "0".
    if (text.size() == trenner + 1) {
        text.chop(1);
        return text.isEmpty() ? QStringLiteral("0") : text;
    }
    text[trenner] = QLatin1Char('.');
    return text;
}

QString DZ16string(double zahl, int /*genauigkeit*/) {
    // Fourteen decimals fill 16 characters for a one-digit integer part; with more integer digits
    // the cut drops decimals, so 12.5 keeps 13 of them before its zeros go.
    QString text = QString::number(std::fabs(zahl), 'f', 14).left(16);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    return zahl < 0 ? QLatin1Char('-') + text : text;
}

}  // namespace kalvera
