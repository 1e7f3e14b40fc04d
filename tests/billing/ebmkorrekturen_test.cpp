/*
 * Checks that punkte1210 changes from 127 to 120 points on 01.04.2016, and that an empty or blank
 * date gives 127 without consulting a clock.
 */
#include "billing/ebmkorrekturen.h"

#include <gtest/gtest.h>

namespace kalvera {
namespace {

TEST(Punkte1210, ByContactDate) {
    const std::pair<const char*, int> faelle[] = {
        {"31.03.2016", 127}, {"01.04.2016", 120}, {"15.12.2016", 120}, {"10.01.2017", 120},
        {"01.02.2025", 120}, {"31.12.2015", 127}, {"", 127},           {"  .  .    ", 127},
    };
    for (const auto& [d, p] : faelle) EXPECT_EQ(punkte1210(QString::fromUtf8(d)), p) << d;
}

}  // namespace
}  // namespace kalvera
