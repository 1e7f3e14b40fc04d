/*
 * Feeds literal lines to the number reader zahl() and to its look-ahead helpers. Positions count
 * from 1 and are passed by reference: after a success they stand behind the text read, after an
 * error still at the start.
 */
#include "quantities/zahl.h"

#include <gtest/gtest.h>

#include "pruefhilfen.h"

namespace kalvera {
namespace {

// The text comes back normalised: 007,50 becomes +7.5, a lone imaginary unit counts as 1 and a
// lone minus as -1. Seventeen digits before the point give error 153, fifteen decimals error 154,
// yet a long run of zero decimals passes.
TEST(Zahl, ReadsNumberLiterals) {
    struct Fall {
        const char* zeile;
        int start;
        const char* status;
        const char* text;
        bool imag;
        int danach;
    } faelle[] = {
        {"007,50", 1, "000 Zahl...", "+7.5", false, 7},
        {"\xFF", 1, "000 Zahl...", "+1", true, 2},
        {"3\xFF*2", 1, "000 Zahl...", "+3", true, 3},
        {"-2.5\xFF", 1, "000 Zahl...", "-2.5", true, 6},
        {"x+12+3", 2, "000 Zahl...", "+12", false, 5},
        {"-[m]", 1, "000 Zahl...", "-1", false, 2},
        {"1.000000000000000000000", 1, "000 Zahl...", "+1.", false, 24},
        {"12345678901234567", 1, "153: 153Zahl", "+12345678901234567", false, 1},
        {"0.123456789012345", 1, "154: 154Zahl", "+0.123456789012345", false, 1},
        {"a1.1234567890123456", 2, "154: 154Zahl", "+1.1234567890123456", false, 2},
    };
    for (const auto& f : faelle) {
        rechenkontext k;
        int zi = f.start;
        std::string zft, text;
        // Starts with the opposite value, so a reader that never sets the flag fails.
        bool imag = !f.imag;
        zahl(k, f.zeile, zi, zft, text, imag);
        EXPECT_EQ(zft, f.status) << f.zeile;
        EXPECT_EQ(text, f.text) << f.zeile;
        EXPECT_EQ(imag, f.imag) << f.zeile;
        EXPECT_EQ(zi, f.danach) << f.zeile;
    }
}

TEST(Zahl, LookAheadHelpers) {
    EXPECT_EQ(nextc("  5", 1), "5");
    EXPECT_EQ(nextc("   ", 1), "");
    EXPECT_EQ(nextc("ab", 3), "");
    std::string ziffern;
    int i = 2;
    nextgz("x123y", ziffern, i);
    EXPECT_EQ(ziffern, "123");
    EXPECT_EQ(i, 5);
    // i now stands on the y; the empty result shows that the old digits are cleared even when none
    // follow.
    nextgz("x123y", ziffern, i);
    EXPECT_EQ(ziffern, "");
    EXPECT_EQ(i, 5);
}

}  // namespace
}  // namespace kalvera
