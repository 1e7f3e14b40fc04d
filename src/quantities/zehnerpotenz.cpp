#include "quantities/zehnerpotenz.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kalvera::zehner {
namespace {

constexpr int kMin = -324;
constexpr int kMax = 308;

using Tabelle = std::array<double, kMax - kMin + 1>;

// Every entry is the double nearest to its power of ten, as the decimal reader gives it.
const Tabelle kTabelle = [] {
    Tabelle a{};
    char buf[16];
    for (int k = kMin; k <= kMax; ++k) {
        std::snprintf(buf, sizeof buf, "1e%d", k);
        a[k - kMin] = std::strtod(buf, nullptr);
    }
    return a;
}();

const Tabelle& tabelle() { return kTabelle; }

}  // namespace

double potenz(std::int64_t k) {
    if (k < kMin) return 0.0;
    if (k > kMax) return HUGE_VAL;
    return tabelle()[k - kMin];
}

double detail::mal_weit(double x, std::int64_t k) {
    if (k > 700) return std::copysign(HUGE_VAL, x);
    if (k < -700) return std::copysign(0.0, x);
    // Two steps so that neither factor leaves the double range on its own.
    while (k > kMax) {
        x *= 1e300;
        k -= 300;
    }
    while (k < -300) {
        x *= 1e-300;
        k += 300;
    }
    return k > 0 ? x * tabelle()[k - kMin] : x / tabelle()[-k - kMin];
}

double mal_bruch(double x, std::int64_t z, std::int64_t n) {
    if (n == 1) return mal(x, z);
    std::int64_t ganz = z / n, rest = z % n;
    if (rest < 0) {
        --ganz;
        rest += n;
    }
    return mal(x * std::pow(10.0, static_cast<double>(rest) / static_cast<double>(n)), ganz);
}

int detail::dekade_weit(double a) {
    const auto& t = tabelle();
    if (a >= 2.2250738585072014e-308) {
        const int e2 = binaerexponent(a);
        // floor(e2 * log10(2)); a lies below 2^(e2+1), so the decade is this one or the next.
        int d = (e2 * 78913) >> 18;
        if (d < kMax && a >= t[d + 1 - kMin]) ++d;
        return d;
    }
    int d = static_cast<int>(std::floor(std::ilogb(a) * 0.30102999566398120));
    if (d < kMin) d = kMin;
    while (d > kMin && a < t[d - kMin]) --d;
    while (d < kMax && a >= t[d + 1 - kMin]) ++d;
    return d;
}

}  // namespace kalvera::zehner
