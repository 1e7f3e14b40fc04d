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
    double r = std::round(scaled);  // std::round is half away from zero
    // Guard against scaled values such as 267.49999999999997 that stand for 267.5: a few units in the last
    // place of the scaled value, never more, or every large value would count as a half.
    double diff = std::fabs(scaled - std::trunc(scaled));
    if (std::fabs(diff - 0.5) < 16 * DBL_EPSILON * std::max(1.0, std::fabs(scaled)))
        r = std::trunc(scaled) + (scaled < 0 ? -1.0 : 1.0);
    return r / scale;
}

}  // namespace kalvera::text
