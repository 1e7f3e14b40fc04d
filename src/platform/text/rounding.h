#pragma once

namespace kalvera::text {

// Rounds half away from zero to `decimals` places on the decimal value, as a value is "stored in its field":
// 2.675 becomes 2.68 although its binary double lies just below.
double roundHalfAway(double value, int decimals);

}  // namespace kalvera::text
