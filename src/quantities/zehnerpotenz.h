#pragma once
// Powers of ten on doubles without the rounding of repeated steps of ten.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kalvera::zehner {

namespace detail {
// 10^-22 to 10^22 as the compiler reads them: the doubles nearest to the powers, as in the full table.
inline constexpr double kNah[] = {
    1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8,
    1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,  1e7,
    1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21, 1e22};
inline constexpr int kNahGrenze = 22;
inline double nah(int k) { return kNah[k + kNahGrenze]; }
double mal_weit(double x, std::int64_t k);
int dekade_weit(double a);

static_assert(std::numeric_limits<double>::is_iec559, "doubles in the IEEE 754 binary64 format");
// The binary exponent of a normal positive double.
inline int binaerexponent(double a) {
    return static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
}
}  // namespace detail

// 10^k as the nearest double, for k from -324 to 308 (0 below, infinity above).
double potenz(std::int64_t k);

// x * 10^k; exact powers of ten (|k| <= 22) give the correctly rounded result.
inline double mal(double x, std::int64_t k) {
    if (k == 0 || x == 0 || !std::isfinite(x)) return x;
    if (k > 0 && k <= detail::kNahGrenze) return x * detail::nah(static_cast<int>(k));
    if (k < 0 && k >= -detail::kNahGrenze) return x / detail::nah(static_cast<int>(-k));
    return detail::mal_weit(x, k);
}

// x * 10^(z/n) for a positive denominator.
double mal_bruch(double x, std::int64_t z, std::int64_t n);

// floor(log10(a)) for a finite a > 0.
inline int dekade(double a) {
    if (a >= 1e-21 && a < 1e22) {
        const int e2 = detail::binaerexponent(a);
        // floor(e2 * log10(2)); a lies below 2^(e2+1), so the decade is this one or the next.
        int d = (e2 * 78913) >> 18;
        if (a >= detail::nah(d + 1)) ++d;
        return d;
    }
    return detail::dekade_weit(a);
}

}  // namespace kalvera::zehner
