#pragma once
// Decimals of the position fields of `positionen` and `lfdposit`, so that code computing a stored value
// rounds it as the field stores it.

namespace kalvera::positionsfelder {
inline constexpr int betragsstellen = 2;  // betrag, ergebnis1, ergebnis2, auslagen
inline constexpr int faktorstellen = 3;   // faktor
inline constexpr int prozentstellen = 2;  // abzugproz
}  // namespace kalvera::positionsfelder
