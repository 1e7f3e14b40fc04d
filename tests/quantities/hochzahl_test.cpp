/*
 * Covers writing, checking and reading exponents given as raised single-byte characters, from a
 * bare fraction up to an exponent found inside a longer text. Positions in texts count from 1, and
 * 0 stands for "not found". Failures come back as a status with a key, or as "000" if the text is
 * in order.
 */
#include "quantities/hochzahl.h"

#include <gtest/gtest.h>

#include "pruefhilfen.h"

namespace kalvera {
namespace {

// Each byte is a literal of its own, because a hex escape swallows all hex digits that follow it.
#define HP "\xC1"  // plus
#define HM "\xC2"  // minus
#define HB "\xC3"  // fraction bar
#define H0 "\xBA"
#define H1 "\xB9"
#define H2 "\xB2"
#define H3 "\xB3"
#define H4 "\xBB"
#define H7 "\xBE"

TEST(Expostr, WritesExponentsOfFractions) {
    // An exponent of 1 or 0 is written as nothing, and a denominator of 1 is left out.
    struct Fall {
        std::int64_t pz, pn;
        bool hoch;
        const char* text;
    } faelle[] = {
        {1, 1, true, ""},       {0, 5, true, ""},
        {-2, 1, true, HM H2},   {1, 2, false, "1/2"},
        {2, 3, true, H2 HB H3}, {-1, 1, false, "-1"},
        {1, 2, true, H1 HB H2}, {1234567, 1, true, H1 H2 H3 H4 "\xBC\xBD" H7},
    };
    for (const auto& f : faelle) EXPECT_EQ(expostr(f.pz, f.pn, f.hoch), f.text) << f.pz << "/" << f.pn;
}

TEST(Hochzahlen, CharacterSetsAndReaders) {
    EXPECT_EQ(expozeichen().size(), 13u);
    // The codes of the raised digits are not consecutive (3 is \xB3, 4 is \xBB), so a digit's
    // value cannot be found by subtracting the code of zero.
    EXPECT_EQ(exziff(), H0 H1 H2 H3 H4 "\xBC\xBD" H7 "\xBF\xC0");
    EXPECT_EQ(expominus(), HM);
    EXPECT_EQ(expoplus(), HP);
    EXPECT_EQ(expotrennzeichen(), HB);
    EXPECT_EQ(expoeinz(), H0);
    EXPECT_EQ(expogz_max(), 32767);
    for (char c : expozeichen()) EXPECT_TRUE(istHochzeichen(c));
    EXPECT_FALSE(istHochzeichen('2'));

    // An empty text means the exponent 1, and a missing denominator counts as 1. The digit count
    // skips signs and the bar, so 2/3 has two digits.
    struct Fall {
        const char* text;
        std::int64_t wert, pz, pn;
        int ziffern;
    } faelle[] = {
        {"", 1, 1, 1, 0},         {H2 H3, 23, 23, 1, 2},   {HM H2, -2, -2, 1, 1}, {HP H1, 1, 1, 1, 1},
        {" " H7 " ", 7, 7, 1, 1}, {H2 HB H3, 23, 2, 3, 2}, {H2 HB, 2, 2, 1, 1},
    };
    for (const auto& f : faelle) {
        // exgza reads whole exponents only; in rows with a bar the wert column is not checked.
        if (std::string(f.text).find('\xC3') == std::string::npos) {
            EXPECT_EQ(exgza(f.text), f.wert);
        }
        EXPECT_EQ(expoa_pz(f.text), f.pz);
        EXPECT_EQ(expoa_pn(f.text), f.pn);
        EXPECT_EQ(expoa_ziza(f.text), f.ziffern);
    }
}

TEST(ExpoaFt, ChecksExponentTexts) {
    // Numerator and denominator are limited separately: 40000 exceeds 32767 and gives 128 above
    // the bar but 129 below it. The last row is far longer than the limit and must end in the same
    // 128.
    struct Fall {
        const char* text;
        const char* status;
    } faelle[] = {
        {H2 HB H3, "000"},
        {"", "000"},
        {H2 HB, "124: 124expoa_"},
        {HM, "183: 183expoa_"},
        {H2 HB H3 HB H4, "125: 125expoa_"},
        {HP HP H2, "126: 126expoa_"},
        {H2 HM, "127: 127expoa_"},
        {H4 H0 H0 H0 H0, "128: 128expoa_"},
        {H1 HB H4 H0 H0 H0 H0, "129: 129expoa_"},
        {H3 HB H0, "130: 130expoa_"},
        {H1 H2 H3 H4 H0 H0 H0 H0 H0 H0 H0 H0 H0 H0 H0 H0 H0 H0 H0 H0, "128: 128expoa_"},
    };
    for (const auto& f : faelle) {
        rechenkontext k;
        EXPECT_EQ(expoa_ft(k, f.text), f.status) << f.text;
    }
    rechenkontext k;
    std::string einsatz;
    // The hook receives the key and the texts to insert; this one keeps the first of them, which
    // is the limit with a leading blank.
    k.fehlertext = [&](const std::string& key, const std::string& p1, const std::string&,
                       const std::string&) {
        einsatz = p1;
        return key;
    };
    expoa_ft(k, H4 H0 H0 H0 H0);
    EXPECT_EQ(einsatz, " 32767");
}

TEST(Exponent, ReadsTheExponentBehindANumber) {
    // The fraction is reduced, so 2/4 arrives as 1/2, and danach is the position just behind the
    // exponent. On failure pz and pn keep the 9 set before the call, but the position still moves
    // on.
    struct Fall {
        const char* text;
        int start;
        const char* status;
        std::int64_t pz, pn;
        int danach;
    } faelle[] = {
        {"x" H2 HB H4 "+1", 2, "000", 1, 2, 5},        {"x " HM H3 "*", 2, "000", -3, 1, 5},
        {"x" H2 HP, 2, "131: 131expone", 9, 9, 4},     {"x" H2 HM, 2, "132: 132expone", 9, 9, 4},
        {"x" H2 " " H3, 2, "133: 133expone", 9, 9, 5}, {"x+", 2, "134: 134expone", 9, 9, 2},
        {"x" H3 HB H0, 2, "130: 130expoa_", 9, 9, 5},
    };
    for (const auto& f : faelle) {
        rechenkontext k;
        int pos = f.start;
        std::string st = "000";
        std::int64_t pz = 9, pn = 9;
        exponent(k, f.text, pos, st, pz, pn);
        EXPECT_EQ(st, f.status) << f.text;
        EXPECT_EQ(pz, f.pz) << f.text;
        EXPECT_EQ(pn, f.pn) << f.text;
        EXPECT_EQ(pos, f.danach) << f.text;
    }
    rechenkontext k;
    int pos = 2;
    // A failure already in the status stops the call: the status is kept and pz stays 9 although
    // the text is valid.
    std::string st = "150: 150rezipr";
    std::int64_t pz = 9, pn = 9;
    exponent(k, "x" H2, pos, st, pz, pn);
    EXPECT_EQ(st, "150: 150rezipr");
    EXPECT_EQ(pz, 9);
}

TEST(Expoparameter, FindsTheExponentBeforeABracketAndItsClose) {
    // In the second row the exponent before the second "(" starts at 9, and the inner pair is
    // skipped, so the match is at 16. A ")" between \xFA and \xFB is not counted. Twelve raised
    // characters are not taken as an exponent, but the closing bracket is still found.
    struct Fall {
        const char* art;
        std::string text;
        int n, start, laenge, schluss;
    } faelle[] = {
        {"F", "SIN" H2 "(x)", 1, 4, 1, 7},  {"F", "a(b)+COS" H2 H3 "(c(d))", 2, 9, 2, 16},
        {"G", "x[m]", 1, 0, 0, 4},          {"F", "a" + std::string(12, '\xB2') + "(x)", 1, 0, 0, 16},
        {"F", "ab(\xFA)\xFB)", 1, 3, 0, 7}, {"F", "ab", 1, 0, 0, 0},
    };
    for (const auto& f : faelle) {
        // Starting from -1 proves that the zeros for "not found" were really written.
        int start = -1, laenge = -1, schluss = -1;
        expoparameter(f.art, f.text, f.n, start, laenge, schluss);
        EXPECT_EQ(start, f.start) << f.text;
        EXPECT_EQ(laenge, f.laenge) << f.text;
        EXPECT_EQ(schluss, f.schluss) << f.text;
    }
}

}  // namespace
}  // namespace kalvera
