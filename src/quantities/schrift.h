#pragma once
// Character codes of the calculator font that the number and exponent texts use. Engine texts are
// byte strings in that font.

namespace kalvera::schrift {

inline constexpr char imaginaer = '\xFF';        // imaginary unit (255)
inline constexpr char promille = '\xF5';         // per-mille sign (245)
inline constexpr char spezialauf = '\xFA';       // opening special bracket (250)
inline constexpr char spezialzu = '\xFB';        // closing special bracket (251)
inline constexpr char hochplus = '\xC1';         // superscript plus (193)
inline constexpr char hochminus = '\xC2';        // superscript minus (194)
inline constexpr char hochbruchstrich = '\xC3';  // superscript fraction bar (195)
// Superscript digits 0 to 9.
inline constexpr char hochziffer[10] = {'\xBA', '\xB9', '\xB2', '\xB3', '\xBB',
                                        '\xBC', '\xBD', '\xBE', '\xBF', '\xC0'};

}  // namespace kalvera::schrift
