#include "platform/text/rounding.h"

#include <gtest/gtest.h>

using kalvera::text::roundHalfAway;

TEST(RoundHalfAway, DecimalValueNotBinaryImage) {
    struct Case {
        double in;
        int dec;
        double out;
    } cases[] = {
        {2.675, 2, 2.68},
        {-2.675, 2, -2.68},
        {1.005, 2, 1.01},
        {0.125, 2, 0.13},
        {2.5, 0, 3.0},
        {-2.5, 0, -3.0},
        {4.66 * 2.3, 2, 10.72},
        {0.0, 2, 0.0},
        {1234.5649, 2, 1234.56},
        {7.16 / 3, 2, 2.39},
        // large values are no halves: nothing is added to them
        {123456789.0, 2, 123456789.0},
        {5000000.004, 2, 5000000.0},
        {1.0, 14, 1.0},
        {-98765432.1, 2, -98765432.1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(roundHalfAway(c.in, c.dec), c.out) << c.in;
}

TEST(RoundHalfAway, ManyDecimalsLeaveAValueThatHasNoMore) {
    // With 14 decimals the scaled value is large; a whole fraction is not mistaken for a half.
    EXPECT_EQ(roundHalfAway(0.5, 14), 0.5);
    EXPECT_EQ(roundHalfAway(1.0, 14), 1.0);
    EXPECT_DOUBLE_EQ(roundHalfAway(1 / 1.0389, 14), 0.96255655019732);
    EXPECT_EQ(roundHalfAway(273.15, 14), 273.15);
    EXPECT_EQ(roundHalfAway(1e300, 2), 1e300);
}
