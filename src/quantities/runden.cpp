#include "quantities/runden.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "quantities/dezimaltext.h"
#include "quantities/zehnerpotenz.h"

namespace kalvera {

double rundeHalbWeg(double x, int stellen) {
    // Zero (of either sign) comes back as itself, as the long way gives it.
    if (!std::isfinite(x) || x == 0) return x;
    const double genau = signifikant(x, 15);
    const double f = zehner::potenz(stellen);
    const double skaliert = genau * f;
    if (std::fabs(skaliert) >= 4503599627370496.0) return genau;  // 2^52: no fraction left to round
    double r = std::round(skaliert);
    // a few units in the last place stand for a half, never more, or every large value would count as one
    const double rest = std::fabs(skaliert - std::trunc(skaliert));
    if (std::fabs(rest - 0.5) < std::max(1e-9, 2 * DBL_EPSILON * std::fabs(skaliert)))
        r = std::trunc(skaliert) + (skaliert < 0 ? -1.0 : 1.0);
    return r / f;
}

bool rundetZuNull(double x, int stellen) {
    // From one unit of the last place up the scaled value stays near or above 1 (the 15-digit text moves
    // it by far less than a half) and never rounds to 0; NaN and infinity never round to 0 either.
    if (!(std::fabs(x) * zehner::potenz(stellen) < 1.0)) return false;
    return rundeHalbWeg(x, stellen) == 0;
}

}  // namespace kalvera
