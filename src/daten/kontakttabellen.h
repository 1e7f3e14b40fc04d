#pragma once
// The contact tables `kontakte` and `kontakte1`, the positions `positionen` and `lfdposit`, and the
// settings record `parameter`. The decimals below are those of the fields' definitions, so that code
// that computes a stored value rounds it the way the field stores it.

namespace kalvera {

namespace positionsfelder {
inline constexpr int betragsstellen = 2;  // betrag, ergebnis1, ergebnis2, auslagen
inline constexpr int faktorstellen = 3;   // faktor
inline constexpr int prozentstellen = 2;  // abzugproz
}  // namespace positionsfelder

}  // namespace kalvera
