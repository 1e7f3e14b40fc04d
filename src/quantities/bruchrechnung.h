#pragma once
// Exact fractions of 64-bit numbers for decimal and dimension exponents. Intermediate results are held
// in 128 bits; a result outside [-(2^63 - 1), 2^63 - 1] is refused, never wrapped.

#include <cstdint>
#include <numeric>

namespace kalvera::bruch {

using i128 = __int128;
inline constexpr std::int64_t kMax = INT64_MAX;

inline bool passt(i128 v) { return v >= -static_cast<i128>(kMax) && v <= static_cast<i128>(kMax); }

inline unsigned __int128 ggt(unsigned __int128 a, unsigned __int128 b) {
    while (b != 0) {
        unsigned __int128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Reduces z/n (n != 0) and stores it when it fits.
inline bool kuerzen(i128 z, i128 n, std::int64_t& zr, std::int64_t& nr) {
    if (n < 0) {
        z = -z;
        n = -n;
    }
    if (z == 0) {
        zr = 0;
        nr = 1;
        return true;
    }
    if (passt(z) && passt(n)) {
        // The common case: 64-bit operands and the fast binary gcd.
        const std::uint64_t g64 =
            std::gcd(static_cast<std::uint64_t>(z < 0 ? -z : z), static_cast<std::uint64_t>(n));
        zr = static_cast<std::int64_t>(z / static_cast<i128>(g64));
        nr = static_cast<std::int64_t>(n / static_cast<i128>(g64));
        return true;
    }
    unsigned __int128 g = ggt(z < 0 ? static_cast<unsigned __int128>(-z) : static_cast<unsigned __int128>(z),
                              static_cast<unsigned __int128>(n));
    z /= static_cast<i128>(g);
    n /= static_cast<i128>(g);
    if (!passt(z) || !passt(n)) return false;
    zr = static_cast<std::int64_t>(z);
    nr = static_cast<std::int64_t>(n);
    return true;
}

// z/n := z1/n1 + z2/n2, reduced.
inline bool summe(std::int64_t z1, std::int64_t n1, std::int64_t z2, std::int64_t n2, std::int64_t& z,
                  std::int64_t& n) {
    if (n1 == 1 && n2 == 1) {
        i128 s = static_cast<i128>(z1) + z2;
        if (!passt(s)) return false;
        z = static_cast<std::int64_t>(s);
        n = 1;
        return true;
    }
    if (n1 == n2) return kuerzen(static_cast<i128>(z1) + z2, n1, z, n);
    // z1*n2 + z2*n1 stays below 2^127 for operands below 2^63.
    return kuerzen(static_cast<i128>(z1) * n2 + static_cast<i128>(z2) * n1, static_cast<i128>(n1) * n2, z, n);
}

// z/n := (z1*a)/(n1*b), reduced.
inline bool produkt(std::int64_t z1, std::int64_t n1, std::int64_t a, std::int64_t b, std::int64_t& z,
                    std::int64_t& n) {
    return kuerzen(static_cast<i128>(z1) * a, static_cast<i128>(n1) * b, z, n);
}

// Sign of z1/n1 - z2/n2 for positive denominators.
inline int vergleich(std::int64_t z1, std::int64_t n1, std::int64_t z2, std::int64_t n2) {
    i128 l = static_cast<i128>(z1) * n2, r = static_cast<i128>(z2) * n1;
    return l < r ? -1 : (l > r ? 1 : 0);
}

}  // namespace kalvera::bruch
