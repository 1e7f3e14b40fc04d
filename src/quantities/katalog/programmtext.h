#pragma once
// Texts of the engine (one calculator-font code per byte) and the program's character set in the tables
// (each code the character of that number, in UTF-8).

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/utf8.h"

namespace kalvera {

// The program's text as font codes; empty when it holds a character outside the font.
inline std::optional<std::string> schrifttext(std::string_view text) {
    std::string r;
    r.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = text::decode(text, pos);
        if (cp > 255) return std::nullopt;
        r += static_cast<char>(cp);
    }
    return r;
}

inline std::string programmtext(std::string_view schrift) {
    std::string r;
    for (char c : schrift) text::append(r, static_cast<unsigned char>(c));
    return r;
}

}  // namespace kalvera
