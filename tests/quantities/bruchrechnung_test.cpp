/*
 * Checks fraction arithmetic on 64-bit numerators and denominators at the edge of the range.
 * summe() and produkt() write a reduced fraction to their last two arguments and return whether it
 * fits, while vergleich() returns the order as a sign. Both tests run through tables of cases,
 * many built around the largest value, where a plain cross product would overflow.
 */
#include "quantities/bruchrechnung.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kalvera::bruch {
namespace {

// Results stay within -M to M; INT64_MIN may still come in as an operand.
constexpr std::int64_t M = INT64_MAX;

// Sums and products are exact wherever the reduced result fits, even where a plain cross product of the
// operands would leave the 64-bit range; a result beyond it is refused.
TEST(Bruchrechnung, SumsAndProductsExactToTheEdgeOfTheRange) {
    struct Fall {
        char op;
        std::int64_t z1, n1, z2, n2;
        bool passt;
        // Expected fraction in lowest terms, unused where passt is false. 1/(M-1) + 1/M is refused
        // because neighbouring numbers share no factor and the denominator stays (M-1)*M. M/2 *
        // 2/M cancels to 1/1, and 2/4 + 1/-2 gives 0/1.
        std::int64_t z, n;
    } faelle[] = {
        {'+', 1, 3, 1, 6, true, 1, 2},
        {'+', M, 1, -1, 1, true, M - 1, 1},
        {'+', M, 1, 1, 1, false, 0, 0},
        {'+', -M, 1, -1, 1, false, 0, 0},  // -2^63 lies outside the symmetric range
        {'+', 1, M, 1, M, true, 2, M},
        {'+', M - 1, M, 1, M, true, 1, 1},
        {'+', 1, M, -1, M, true, 0, 1},
        {'+', 2, 4, 1, -2, true, 0, 1},
        {'+', 1, M - 1, 1, M, false, 0, 0},
        {'*', 3, 4, 8, 9, true, 2, 3},
        {'*', M, 2, 2, M, true, 1, 1},
        {'*', -M, 3, 3, -M, true, 1, 1},
        {'*', M, 1, 2, 1, false, 0, 0},
        {'*', 0, 5, M, 7, true, 0, 1},
        {'*', INT64_MIN, 2, 1, 1, true, INT64_MIN / 2, 1},
    };
    for (const auto& f : faelle) {
        std::int64_t z = 0, n = 0;
        const bool ok =
            f.op == '+' ? summe(f.z1, f.n1, f.z2, f.n2, z, n) : produkt(f.z1, f.n1, f.z2, f.n2, z, n);
        EXPECT_EQ(ok, f.passt) << f.z1 << "/" << f.n1 << " " << f.op << " " << f.z2 << "/" << f.n2;
        if (ok && f.passt) {
            EXPECT_EQ(z, f.z) << f.z1 << "/" << f.n1 << " " << f.op << " " << f.z2 << "/" << f.n2;
            EXPECT_EQ(n, f.n) << f.z1 << "/" << f.n1 << " " << f.op << " " << f.z2 << "/" << f.n2;
        }
    }
}

TEST(Bruchrechnung, ComparesWithoutOverflowingTheCrossProducts) {
    struct Fall {
        std::int64_t z1, n1, z2, n2;
        // -1 if the first fraction is smaller, 0 if equal, 1 if larger.
        int zeichen;
    } faelle[] = {
        {M, M - 1, M - 1, M - 2, -1},  // 1 + 1/(M-1) < 1 + 1/(M-2)
        {-M, M - 1, -(M - 1), M - 2, 1},
        {M - 1, M, M - 2, M - 1, 1},
        {-3, 2, -5, 3, 1},
        {0, 1, 0, 5, 0},
        {-1, M, 1, M, -1},
        {6, 4, 3, 2, 0},
        {INT64_MIN, 1, -M, 1, -1},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(vergleich(f.z1, f.n1, f.z2, f.n2), f.zeichen)
            << f.z1 << "/" << f.n1 << " : " << f.z2 << "/" << f.n2;
        // Swapping the operands must flip the sign, so each row tests both directions.
        EXPECT_EQ(vergleich(f.z2, f.n2, f.z1, f.n1), -f.zeichen)
            << f.z2 << "/" << f.n2 << " : " << f.z1 << "/" << f.n1;
    }
}

}  // namespace
}  // namespace kalvera::bruch
