/*
 * Checks the travel fee against a fixed set of rates: the distance band, the day or night rate and
 * the divisor, then the rule for when the allowance replaces the bands, and the label for the
 * divisor.
 */
#include "contacts/wegegeld.h"

#include <gtest/gtest.h>

namespace kalvera {
namespace {

// Public fee figures of the GOÄ travel fee (demo values).
wegegeldsaetze saetze() {
    wegegeldsaetze s;
    s.wg2tag = 3.58, s.wg2nacht = 7.16;
    s.wg25tag = 6.65, s.wg25nacht = 10.23;
    s.wg510tag = 10.23, s.wg510nacht = 15.34;
    s.wg1025tag = 15.34, s.wg1025nach = 25.56;
    s.wg26 = 0.26, s.abw_bis8 = 51.13;
    return s;
}

TEST(Wegegeld, BandsByDayAndNightWithDivisor) {
    struct Fall {
        int hh;
        double km;
        int teiler;
        double erwartet;
    };
    // Upper band limits are inclusive: 2.0 km costs 3.58, 2.1 km already 6.65. Night covers hours
    // before 8 and from 20 on. Beyond 25 km the hour no longer matters and the kilometre rate
    // counts both ways: 51.13 + 2 * 25.1 * 0.26 = 64.182. Zero or negative distances cost nothing,
    // and divisors below 1 act like 1.
    const Fall faelle[] = {
        {10, 0.0, 1, 0.0},      {10, -1.0, 1, 0.0},    {10, 2.0, 1, 3.58},     {10, 2.1, 1, 6.65},
        {10, 5.0, 1, 6.65},     {10, 5.1, 1, 10.23},   {10, 10.0, 1, 10.23},   {10, 10.1, 1, 15.34},
        {10, 25.0, 1, 15.34},   {10, 25.1, 1, 64.182}, {22, 25.1, 1, 64.182},  {22, 25.0, 1, 25.56},
        {7, 2.0, 1, 7.16},      {8, 2.0, 1, 3.58},     {19, 2.0, 1, 3.58},     {20, 2.0, 1, 7.16},
        {0, 4.0, 1, 10.23},     {23, 7.0, 1, 15.34},   {10, 5.0, 3, 6.65 / 3}, {21, 12.0, 2, 12.78},
        {10, 200.0, 1, 155.13}, {10, 2.0, 0, 3.58},    {10, 2.0, -2, 3.58},    {10, 30.0, 5, 66.73 / 5},
    };
    for (const auto& f : faelle) {
        // Quotients such as 6.65 / 3 have no exact binary form, hence the tolerance.
        EXPECT_NEAR(wegegeld(saetze(), f.hh, f.km, f.teiler), f.erwartet, 1e-9)
            << "hh=" << f.hh << " km=" << f.km << " teiler=" << f.teiler;
    }
}

TEST(Wegegeld, AllowanceRuleIsTheSameForFeeAndPrint) {
    EXPECT_FALSE(reiseentschaedigung(25.0));
    EXPECT_TRUE(reiseentschaedigung(25.1));
    EXPECT_TRUE(reiseentschaedigung(25.5));  // the band ends at 25 km, not at 26
}

TEST(Wegegeld, DivisorLabel) {
    EXPECT_EQ(teilerstring(2), QStringLiteral("(.../2)"));
    EXPECT_EQ(teilerstring(5), QStringLiteral("(.../5)"));
    // A divisor of 1 or 0 leaves the fee undivided, so there is nothing to print.
    EXPECT_TRUE(teilerstring(1).isEmpty());
    EXPECT_TRUE(teilerstring(0).isEmpty());
}

}  // namespace
}  // namespace kalvera
