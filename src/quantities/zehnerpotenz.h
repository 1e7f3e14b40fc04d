#pragma once
// Powers of ten on doubles without the rounding of repeated steps of ten.

#include <cstdint>

namespace kalvera::zehner {

// 10^k as the nearest double, for k from -324 to 308 (0 below, infinity above).
double potenz(std::int64_t k);
// x * 10^k; exact powers of ten (|k| <= 22) give the correctly rounded result.
double mal(double x, std::int64_t k);
// x * 10^(z/n) for a positive denominator.
double mal_bruch(double x, std::int64_t z, std::int64_t n);
// floor(log10(a)) for a finite a > 0.
int dekade(double a);

}  // namespace kalvera::zehner
