/*
 * Pins down the exact output of small text converters: hex digits, escaped UTF-8, percent
 * encoding, spelled-out umlauts, entities and number texts. Most tests run a table of input and
 * expected output through one function and print the input on failure. Inputs from the 8-bit
 * character set are built from their codes, and the functions that need that set get a zeichensatz
 * object.
 */
#include "platform/text/textkodierung.h"

#include <gtest/gtest.h>

#include "platform/text/zeichensatz.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

struct Fall {
    QString ein;
    QString aus;
};

// Makes a one-code input for the tables, such as c(152) for the font's alpha or c(128) for a code
// without a code point.
QString c(int code) { return zeichensatz::chr(code); }

TEST(Textkodierung, Hex2) {
    EXPECT_EQ(hex2(0), "00");
    EXPECT_EQ(hex2(10), "0A");
    EXPECT_EQ(hex2(255), "FF");
}

TEST(Textkodierung, PvUtf8EscapesAndEncodesThroughTheCodePoints) {
    const zeichensatz z;
    struct Bytes {
        QString ein;
        QByteArray aus;
    };
    for (const Bytes& f : {
             Bytes{"a\tb\nc\rd", "a\\tb\\nc\\rd"},
             Bytes{"x" + QString(QChar(7)) + "y", "xy"},  // other control characters dropped
             Bytes{"say \"hi\"   ", "say \\\"hi\\\""},    // trailing blanks removed
             Bytes{"a\\b/c", "a\\b/c"},                   // backslash and slash stay
             Bytes{c(128), "?"},                          // no code point
             Bytes{c(152), "\xCE\xB1"},                   // the font's alpha
             Bytes{c(250) + c(251), "{}"},                // the special brackets
             Bytes{c(176), "\xC2\xB0"},                   // degree sign, two bytes
             Bytes{c(253), "\xE2\x82\xAC"},               // euro sign, three bytes
             Bytes{QString::fromUtf8("\xF0\x9D\x90\x80"), "\xF0\x9D\x90\x80"},  // beyond the 8-bit set
         }) {
        EXPECT_EQ(pv_utf8(z, f.ein), f.aus) << f.ein.toStdString();
    }
}

TEST(Textkodierung, CProzentEncodesTheValueCompletely) {
    // Umlauts are encoded byte by byte from UTF-8, so "ö" becomes %C3%B6. Inner blanks become %20,
    // while trailing ones are dropped before encoding.
    for (const Fall& f : {
             Fall{"Größe", "Gr%C3%B6%C3%9Fe"},
             Fall{"Bad Tölz  ", "Bad%20T%C3%B6lz"},
             Fall{"a&b=c?d/e%f", "a%26b%3Dc%3Fd%2Fe%25f"},
             Fall{"10°", "10%C2%B0"},
             Fall{"A-z_0.9~", "A-z_0.9~"},
         }) {
        EXPECT_EQ(c_prozent(f.ein), f.aus) << f.ein.toStdString();
    }
}

TEST(Textkodierung, IdnSpellsOutUmlauts) {
    // Unlike in c_prozent, the trailing blank stays.
    EXPECT_EQ(idn("Ärzte Übersicht Öl süß größer "), "Aerzte Uebersicht Oel suess groesser ");
    EXPECT_EQ(idn("Zürich"), "Zuerich");
}

TEST(Textkodierung, EntitiesByNameOrNumber) {
    const zeichensatz z;
    struct Art {
        QString ein;
        bool numerisch;
        QString aus;
    };
    // The flag chooses between name and decimal number, but c(187) gives a hexadecimal reference
    // even with false. "<", ">" and "&" pass unchanged, so markup in the text is kept.
    for (const Art& f : {
             Art{"\"a\"", false, "&quot;a&quot;"},
             Art{"\"a\"", true, "&#34;a&#34;"},
             Art{"<b>&", false, "<b>&"},
             Art{c(152), false, "&alpha;"},
             Art{c(152), true, "&#945;"},
             Art{c(187), false, "&#x2074;"},
             Art{c(128), false, "&#63;"},  // no name: written by number
             Art{"x  ", true, "x"},
         }) {
        EXPECT_EQ(entities(z, f.ein, f.numerisch), f.aus) << f.ein.toStdString();
    }
}

TEST(Textkodierung, SmallTexts) {
    EXPECT_EQ(cunic(945), "#945");
    EXPECT_EQ(ls(true), "true");
    EXPECT_EQ(ls(false), "false");
}

TEST(Textkodierung, NupRemovesTrailingZeros) {
    // The comma becomes a point, and the point goes too when no decimals remain: "2.000" gives
    // "2". Without a separator zeros count, so "100" stays. If nothing is left, as with ",000",
    // the result is "0". The last case keeps 18 of 20 decimals, 20 characters in all.
    for (const Fall& f : {
             Fall{"1,500", "1.5"},
             Fall{"2.000", "2"},
             Fall{"3,140", "3.14"},
             Fall{"5,000", "5"},
             Fall{"-0,250 ", "-0.25"},
             Fall{"100", "100"},  // no separator: unchanged
             Fall{",500", ".5"},
             Fall{"0,000", "0"},
             Fall{",000", "0"},
             Fall{"1," + QString(20, QLatin1Char('1')), "1." + QString(18, QLatin1Char('1'))},
         }) {
        EXPECT_EQ(nup(f.ein), f.aus) << f.ein.toStdString();
    }
}

TEST(Textkodierung, DZ16string) {
    struct Zahl {
        double z;
        const char* aus;
    };
    // The long results end at 16 characters, point included: "0." and 14 digits for a third.
    // Digits are cut, not rounded: 123456789.123456789 ends in 456, where rounding would give 457.
    for (const Zahl& f : {Zahl{2.5, "2.5"}, Zahl{10, "10"}, Zahl{-0.25, "-0.25"}, Zahl{100, "100"},
                          Zahl{0, "0"}, Zahl{1.0 / 3.0, "0.33333333333333"}, Zahl{-123.456, "-123.456"},
                          Zahl{123456789.123456789, "123456789.123456"}}) {
        EXPECT_EQ(DZ16string(f.z), f.aus) << f.z;
    }
}

}  // namespace
}  // namespace kalvera
