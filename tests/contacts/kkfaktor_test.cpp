/*
 * Checks that a multiplier is written with a decimal comma in five characters, so larger numbers
 * keep fewer decimals: 12.345 becomes 12,35 and 123.4 becomes 123,4.
 */
#include "contacts/kkfaktor.h"

#include <gtest/gtest.h>

namespace kalvera {
namespace {

TEST(Kkfaktortext, FiveCharactersThreeDecimals) {
    const std::pair<double, const char*> faelle[] = {
        {2.3, "2,300"},  {1.9, "1,900"},    {2.2, "2,200"},   {1.15, "1,150"}, {1.0005, "1,001"},
        {10.5, "10,50"}, {12.345, "12,35"}, {123.4, "123,4"}, {0, "0,000"},
    };
    for (const auto& [f, t] : faelle) EXPECT_EQ(kkfaktortext(f), QString::fromUtf8(t)) << f;
}

}  // namespace
}  // namespace kalvera
