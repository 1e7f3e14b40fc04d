#pragma once
// Exact fractions of 64-bit numbers for decimal and dimension exponents. Where a plain cross product
// would leave the 64-bit range, the operands are reduced before they are multiplied, so a reduced result
// that fits is found without wider arithmetic; a result outside [-(2^63 - 1), 2^63 - 1] is refused, never
// wrapped (as is a sum whose reduced cross term alone leaves that range).

#include <cstdint>
#include <numeric>

namespace kalvera::bruch {

inline constexpr std::int64_t kMax = INT64_MAX;

// |a| without the overflow of -INT64_MIN.
inline std::uint64_t betrag(std::int64_t a) {
    return a < 0 ? 0u - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
}

// r := a + b when the sum lies in the range.
inline bool plus(std::int64_t a, std::int64_t b, std::int64_t& r) {
    if (b > 0 ? a > kMax - b : a < -kMax - b) return false;
    r = a + b;
    return true;
}

// r := a * b when the product lies in the range.
inline bool mal(std::int64_t a, std::int64_t b, std::int64_t& r) {
    const std::uint64_t ua = betrag(a), ub = betrag(b);
    if (ua != 0 && ub > static_cast<std::uint64_t>(kMax) / ua) return false;
    const std::uint64_t p = ua * ub;
    r = (a < 0) != (b < 0) ? -static_cast<std::int64_t>(p) : static_cast<std::int64_t>(p);
    return true;
}

// Reduces z/n (n != 0) and stores it with the sign in the numerator when it fits.
inline bool kuerzen(std::int64_t z, std::int64_t n, std::int64_t& zr, std::int64_t& nr) {
    if (z == 0) {
        zr = 0;
        nr = 1;
        return true;
    }
    std::uint64_t uz = betrag(z), un = betrag(n);
    if (un != 1) {
        const std::uint64_t g = std::gcd(uz, un);
        uz /= g;
        un /= g;
    }
    if (uz > static_cast<std::uint64_t>(kMax) || un > static_cast<std::uint64_t>(kMax)) return false;
    const auto betragZ = static_cast<std::int64_t>(uz);
    zr = (z < 0) != (n < 0) ? -betragZ : betragZ;
    nr = static_cast<std::int64_t>(un);
    return true;
}

// z/n := z1/n1 + z2/n2, reduced.
inline bool summe(std::int64_t z1, std::int64_t n1, std::int64_t z2, std::int64_t n2, std::int64_t& z,
                  std::int64_t& n) {
    if (n1 == 1 && n2 == 1) {
        if (!plus(z1, z2, z)) return false;
        n = 1;
        return true;
    }
    // Most sums fit as they are and need one reduction.
    std::int64_t p1, p2, p, q;
    if (mal(z1, n2, p1) && mal(z2, n1, p2) && plus(p1, p2, p) && mal(n1, n2, q)) return kuerzen(p, q, z, n);
    std::int64_t a, b, c, d;
    if (!kuerzen(z1, n1, a, b) || !kuerzen(z2, n2, c, d)) return false;
    // With g = gcd(b, d), a/b + c/d = (a*(d/g) + c*(b/g)) / (b*d/g); only g can share a factor with
    // the new numerator.
    const std::int64_t g = std::gcd(b, d), b1 = b / g, d1 = d / g;
    std::int64_t t1, t2, t;
    if (!mal(a, d1, t1) || !mal(c, b1, t2) || !plus(t1, t2, t)) return false;
    if (t == 0) {
        z = 0;
        n = 1;
        return true;
    }
    const auto g2 = static_cast<std::int64_t>(std::gcd(betrag(t), static_cast<std::uint64_t>(g)));
    z = t / g2;
    return mal(b1, d / g2, n);
}

// z/n := (z1*a)/(n1*b), reduced.
inline bool produkt(std::int64_t z1, std::int64_t n1, std::int64_t a, std::int64_t b, std::int64_t& z,
                    std::int64_t& n) {
    if (z1 == 0 || a == 0) {
        z = 0;
        n = 1;
        return true;
    }
    // Most products fit as they are and need one reduction.
    std::int64_t zaehler, nenner;
    if (mal(z1, a, zaehler) && mal(n1, b, nenner)) return kuerzen(zaehler, nenner, z, n);
    std::int64_t p, q, r, s;
    if (!kuerzen(z1, n1, p, q) || !kuerzen(a, b, r, s)) return false;
    // Cross-reduced factors of reduced fractions give the reduced product.
    const auto g1 = static_cast<std::int64_t>(std::gcd(betrag(p), static_cast<std::uint64_t>(s)));
    const auto g2 = static_cast<std::int64_t>(std::gcd(betrag(r), static_cast<std::uint64_t>(q)));
    return mal(p / g1, r / g2, z) && mal(q / g2, s / g1, n);
}

namespace detail {
// a * b as high and low 64 bits.
inline void breitesProdukt(std::uint64_t a, std::uint64_t b, std::uint64_t& hoch, std::uint64_t& tief) {
    const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t mitte = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    tief = (mitte << 32) | (p00 & 0xffffffffu);
    hoch = p11 + (p01 >> 32) + (p10 >> 32) + (mitte >> 32);
}
}  // namespace detail

// Sign of z1/n1 - z2/n2 for positive denominators.
inline int vergleich(std::int64_t z1, std::int64_t n1, std::int64_t z2, std::int64_t n2) {
    if (n1 == n2) return z1 < z2 ? -1 : (z1 > z2 ? 1 : 0);
    const int s1 = (z1 > 0) - (z1 < 0), s2 = (z2 > 0) - (z2 < 0);
    if (s1 != s2 || s1 == 0) return s1 < s2 ? -1 : (s1 > s2 ? 1 : 0);
    // Same sign: compare |z1|*n2 with |z2|*n1.
    std::uint64_t h1, t1, h2, t2;
    detail::breitesProdukt(betrag(z1), static_cast<std::uint64_t>(n2), h1, t1);
    detail::breitesProdukt(betrag(z2), static_cast<std::uint64_t>(n1), h2, t2);
    const int betraege = h1 != h2 ? (h1 < h2 ? -1 : 1) : (t1 < t2 ? -1 : (t1 > t2 ? 1 : 0));
    return s1 > 0 ? betraege : -betraege;
}

}  // namespace kalvera::bruch
