#include "platform/text/rounding.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kalvera::text {

double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    // The shortest text that reads back as the same double is the decimal value the user typed or the
    // arithmetic meant; rounding that text avoids binary artefacts like 2.675 -> 2.67.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    double exact = std::strtod(buf, nullptr);
    double scale = std::pow(10.0, decimals);
    double scaled = exact * scale;
    if (std::fabs(scaled) >= 4503599627370496.0) return exact;  // 2^52: no fraction left to round
    double r = std::round(scaled);                              // std::round is half away from zero
    // Guard against scaled values such as 267.49999999999997 that stand for 267.5; the error of the
    // fraction grows with the size of the scaled value, not with the number of decimals.
    double diff = std::fabs(scaled - std::trunc(scaled));
    if (std::fabs(diff - 0.5) < std::max(1e-9, 2 * DBL_EPSILON * std::fabs(scaled)))
        r = std::trunc(scaled) + (scaled < 0 ? -1.0 : 1.0);
    return r / scale;
}

}  // namespace kalvera::text
