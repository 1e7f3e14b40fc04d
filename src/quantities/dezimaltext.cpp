/*
 * Takes the fast path through from_chars and to_chars, which ignore the locale, and hands whatever
 * they cannot cover to strtod or snprintf.
 */
#include "quantities/dezimaltext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kalvera {

double dezimal_lesen(std::string_view text) {
    const char* anfang = text.data();
    const char* ende = anfang + text.size();
    auto ziffer = [](char c) { return c >= '0' && c <= '9'; };
    // from_chars takes no "+"; blanks, words, hexadecimal texts and overflow go the long way.
    // One sign at most: a "+" is passed over, a "-" is read by from_chars.
    const char* zahl = anfang != ende && *anfang == '+' ? anfang + 1 : anfang;
    const char* q = zahl == anfang && zahl != ende && *zahl == '-' ? zahl + 1 : zahl;
    // Demands a digit, or a point with a digit behind it, because from_chars alone would also
    // accept "inf" and "nan".
    if (q != ende && (ziffer(*q) || (*q == '.' && q + 1 != ende && ziffer(q[1])))) {
        double x = 0;
        const auto r = std::from_chars(zahl, ende, x);
        // For "0x1A" from_chars reads the 0 and stops at the "x"; strtod must read that text as
        // hexadecimal.
        if (r.ec == std::errc{} && (r.ptr == ende || (*r.ptr != 'x' && *r.ptr != 'X'))) return x;
    }
    return std::strtod(std::string(text).c_str(), nullptr);
}

std::string mit_dezimalen(double x, int stellen) {
    char buf[400];
    // The largest double has 309 digits before the point; with sign, point and 40 decimals that is
    // 351 characters, which fit into buf.
    if (std::isfinite(x) && stellen >= 0 && stellen <= 40) {
        const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, stellen);
        if (r.ec == std::errc{}) return std::string(buf, r.ptr);
    }
    std::snprintf(buf, sizeof buf, "%.*f", stellen, x);
    return buf;
}

double signifikant(double x, int stellen) {
    char buf[64];
    if (std::isfinite(x) && stellen >= 1 && stellen <= 17) {
        const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, stellen);
        double y = 0;
        if (r.ec == std::errc{} && std::from_chars(buf, r.ptr, y).ec == std::errc{}) return y;
    }
    std::snprintf(buf, sizeof buf, "%.*g", stellen, x);
    return std::strtod(buf, nullptr);
}

}  // namespace kalvera
