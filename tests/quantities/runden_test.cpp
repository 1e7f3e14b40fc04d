#include "quantities/runden.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/text/rounding.h"

namespace kalvera {
namespace {

// The engine keeps its own rounding because it links no Qt; it must round exactly as the text layer does.
TEST(Runden, AgreesWithTheTextLayerOverItsRange) {
    for (int stellen = 0; stellen <= 14; ++stellen) {
        for (double basis : {0.0, 0.005, 1.0, 2.675, 1.005, 267.5, 1234.5649, 5e6, 123456789.0, 4.2e12}) {
            for (double x : {basis, -basis, basis / 3, basis * 7.16, std::nextafter(basis, 0.0)}) {
                EXPECT_EQ(rundeHalbWeg(x, stellen), text::roundHalfAway(x, stellen)) << x << " " << stellen;
            }
        }
    }
}

}  // namespace
}  // namespace kalvera
