#pragma once
// The engine's one rounding: half away from zero on the decimal value that a double stands for. It follows
// the same rule as the text layer's roundHalfAway; the engine keeps its own because it links no Qt.

namespace kalvera {

// 2.675 to two places is 2.68: the shortest text that reads back as the double is the number the
// arithmetic meant, and that number is rounded.
double rundeHalbWeg(double x, int stellen);
// rundeHalbWeg(x, stellen) == 0, without rounding where x is at least one unit of the last place.
bool rundetZuNull(double x, int stellen);

}  // namespace kalvera
