/*
 * Percent-encodes UTF-8 bytes for web addresses; Query encodes keys and values on adding, so str
 * only joins them with separators that stay unencoded.
 */
#include "platform/text/urlencode.h"

namespace kalvera::text {

std::string percentEncode(std::string_view utf8) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size() * 3);
    // Unsigned, because a negative char shifted right would index before hex.
    for (unsigned char c : utf8) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0f];
        }
    }
    return out;
}

Query& Query::add(std::string_view key, std::string_view value) {
    items_.emplace_back(percentEncode(key), percentEncode(value));
    return *this;
}

std::string Query::str() const {
    std::string out;
    for (const auto& [k, v] : items_) {
        // Works as a first-pair test because even an empty pair leaves "=".
        if (!out.empty()) out += '&';
        out += k;
        out += '=';
        out += v;
    }
    return out;
}

}  // namespace kalvera::text
