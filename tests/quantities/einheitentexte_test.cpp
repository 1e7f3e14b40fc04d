/*
 * Pins how unit texts are rewritten and taken apart. Raised exponents are single bytes, so the
 * expected strings are compared byte for byte.
 */
#include "quantities/einheitentexte.h"

#include <gtest/gtest.h>

namespace kalvera {
namespace {

#define H2 "\xB2"
#define H1 "\xB9"
#define HM "\xC2"

TEST(Pvdimplus, NegativeExponentsBecomeDivisions) {
    // A factor with a negative exponent moves behind the first positive one: s to the -1 times m
    // gives "m/s", but alone it stays "/s". A raised 1 is dropped only if no digit follows, so m
    // to the 12 keeps it.
    const std::pair<const char*, const char*> faelle[] = {
        {"kg*m" H2 "*s" HM H2 "*A" HM H1, "kg*m" H2 "/s" H2 "/A"},
        {"m*s" HM H1, "m/s"},
        {"s" HM H1 "*m", "m/s"},
        {"/s", "/s"},
        {"s" HM H1, "/s"},
        {"m" H1 H2, "m" H1 H2},
        {"m" H1, "m"},
        {"m/s" HM H2, "m*s" H2},
        {"", ""},
    };
    for (const auto& [ein, aus] : faelle) EXPECT_EQ(pvdimplus(ein), aus) << ein;
    EXPECT_EQ(delete_expo1(H1 "m" H1 "*s" H1 H2), H1 "m*s" H1 H2);
}

TEST(Einheitentexte, WordsFactorsAndBrackets) {
    EXPECT_EQ(dim_aus("  km   h s", 2), "h");
    // Words and brackets count from 1; a number past the last one gives an empty text.
    EXPECT_EQ(dim_aus("km", 2), "");
    EXPECT_EQ(dim_var_n("v[km/h]", "v[km/h]+v[m/s]*w", 2), "m/s");
    EXPECT_EQ(dim_var_n(" v ", "v+v[m]", 1), "");
    EXPECT_EQ(dim_var_n("v", "v+v[m", 2), "m");
    EXPECT_EQ(dim_var_n("v", "v[m]", 3), "");
    EXPECT_EQ(dim_verkopzahl("/m*s/h"), 2);
    EXPECT_EQ(dimfaktoren("5[ kg*m/s]"), 2);
    EXPECT_EQ(dimfaktoren("5[m]"), 0);
    EXPECT_EQ(dimfaktoren("5[]"), 0);
    EXPECT_EQ(dimensionsklammern(), "[]");
}

TEST(Postdimkomm, PostCharacterWithItsComment) {
    EXPECT_EQ(postdimkomm("5[km/h]  "), "[km/h]");
    EXPECT_EQ(postdimkomm("5 \xFE Notiz"), "[ ] \xFE Notiz");
    EXPECT_EQ(postdimkomm("5% \xFE Notiz"), "[%]\xFE Notiz");
    EXPECT_EQ(postdimkomm("5\xB0 rest"), "[\xB0] rest");
    EXPECT_EQ(postdimkomm("5+3"), "");
}

}  // namespace
}  // namespace kalvera
