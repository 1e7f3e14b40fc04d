#pragma once
// Decimal texts of doubles without the C library's locale: the point is always ".". Each reads and
// writes exactly what strtod and printf give in the "C" locale, only faster.

#include <string>
#include <string_view>

namespace kalvera {

// The double of a decimal text (sign, digits, point, exponent), as strtod reads its start.
double dezimal_lesen(std::string_view text);
// The text of x with `stellen` decimals, as printf's "%.*f" writes it.
std::string mit_dezimalen(double x, int stellen);
// x through the text of `stellen` significant digits and back, as printf's "%.*g" and strtod take it.
double signifikant(double x, int stellen);

}  // namespace kalvera
