/*
 * Compares texts by the general collation, tests prefixes under the same rules, and checks the
 * UTF-8 helpers that pad, cut and change case by character.
 */
#include "platform/text/collation.h"

#include <gtest/gtest.h>

#include "platform/text/utf8.h"

using namespace kalvera::text;

// The shorter text counts as padded with blanks: "ab" stands above "ab\t" because a tab sorts
// below a blank.
TEST(GeneralCollation, UmlautsWithBaseLettersCaseAndTrailingBlanksIgnored) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Müller", "MULLER", 0},   {"Straße", "STRASSE", 0}, {"Öhler", "ohler", 0}, {"abc  ", "abc", 0},
        {"Muller", "Mullerb", -1}, {"Zander", "Äbel", 1},    {"ab", "ab\t", 1},     {"", "   ", 0},
        {"Éclair", "eclair", 0},   {"Maier", "Mai", 1},      {"a b", "ab", -1},     {"", "a", -1},
    };
    for (const auto& c : cases) {
        int r = compareGeneral(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        // Swapping the arguments must flip the sign, which sorting relies on; the size of the
        // result does not matter.
        int back = compareGeneral(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(GeneralCollation, Prefix) {
    EXPECT_TRUE(startsWithGeneral("Müller    ", "mu"));
    EXPECT_TRUE(startsWithGeneral("Strasse", "straß"));
    EXPECT_TRUE(startsWithGeneral("ab", "ab  "));  // a shorter text stands for one padded with blanks
    EXPECT_FALSE(startsWithGeneral("ab", "abc"));
    EXPECT_TRUE(startsWithGeneral("x", ""));
}

// "Müßig" is 5 characters in 7 bytes. upper keeps the ß, whereas the collation above treats it as
// "ss".
TEST(Utf8, WidthsCountCharacters) {
    EXPECT_EQ(charCount("Müßig"), 5u);
    EXPECT_EQ(padRight("Müßiggang", 4), "Müßi");
    EXPECT_EQ(padRight("Öl", 4), "Öl  ");
    EXPECT_EQ(padLeft("ä", 3), "  ä");
    EXPECT_EQ(std::string(charSlice("äöüß", 1, 2)), "öü");
    EXPECT_EQ(upper("straße äöü"), "STRAßE ÄÖÜ");
    EXPECT_EQ(lower("ÄÖÜ ABC"), "äöü abc");
}
