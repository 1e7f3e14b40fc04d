/*
 * Walks UTF-8 text by code points, so that widths, slices and case changes do not split a
 * multi-byte character. decode is the one place that reads sequences: charCount and byteOffset
 * step with it, slicing and padding build on those two, and upper and lower pair it with append.
 * The functions keep no state, and those returning a view point into the caller's text, which must
 * outlive the result.
 */
#include "platform/text/utf8.h"

namespace kalvera::text {

// pos must be below s.size(), since the first byte is read unchecked. Each call advances pos by at
// least one, which is what ends the callers' loops.
char32_t decode(std::string_view s, std::size_t& pos) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = b(pos);
    // The bounds test makes a sequence cut off at the end of the text fail here instead of reading
    // past it.
    auto cont = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    if (c < 0x80) {
        ++pos;
        return c;
    }
    if ((c & 0xE0) == 0xC0 && cont(pos + 1)) {
        // C3 A4 gives 3 * 64 + 36 = 228, the code point of ä.
        char32_t cp = ((c & 0x1F) << 6) | (b(pos + 1) & 0x3F);
        pos += 2;
        return cp;
    }
    if ((c & 0xF0) == 0xE0 && cont(pos + 1) && cont(pos + 2)) {
        char32_t cp = ((c & 0x0F) << 12) | ((b(pos + 1) & 0x3F) << 6) | (b(pos + 2) & 0x3F);
        pos += 3;
        return cp;
    }
    if ((c & 0xF8) == 0xF0 && cont(pos + 1) && cont(pos + 2) && cont(pos + 3)) {
        char32_t cp = ((c & 0x07) << 18) | ((b(pos + 1) & 0x3F) << 12) | ((b(pos + 2) & 0x3F) << 6) |
                      (b(pos + 3) & 0x3F);
        pos += 4;
        return cp;
    }
    // A stray byte E4 thus comes out as U+00E4, which append writes as the two bytes C3 A4.
    ++pos;
    return c;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t charCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size(); ++n) decode(s, pos);
    return n;
}

std::size_t byteOffset(std::string_view s, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < s.size(); ++i) decode(s, pos);
    return pos;
}

std::string_view charSlice(std::string_view s, std::size_t start, std::size_t count) {
    std::size_t from = byteOffset(s, start);
    if (count == std::string_view::npos) return s.substr(from);
    // The second offset is counted from the slice's start, hence the addition: in "äbc", start 1
    // and count 1 give from 2 and to 3, the "b".
    std::size_t to = from + byteOffset(s.substr(from), count);
    return s.substr(from, to - from);
}

std::string padRight(std::string_view s, std::size_t width, char fill) {
    std::size_t cut = byteOffset(s, width);
    std::string out(s.substr(0, cut));
    std::size_t n = charCount(out);
    // Missing places are counted in characters: "ä" at width 3 gets two fills and is 4 bytes long.
    if (n < width) out.append(width - n, fill);
    return out;
}

// Text that is too long loses its end here too, not its beginning.
std::string padLeft(std::string_view s, std::size_t width, char fill) {
    std::size_t cut = byteOffset(s, width);
    std::string_view part = s.substr(0, cut);
    std::size_t n = charCount(part);
    std::string out;
    if (n < width) out.append(width - n, fill);
    out.append(part);
    return out;
}

std::string_view trimRight(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 &&
           (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n' || s[e - 1] == '\0'))
        --e;
    return s.substr(0, e);
}

std::string_view trimLeft(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    return s.substr(b);
}

std::string_view trim(std::string_view s) { return trimLeft(trimRight(s)); }

namespace {
// ASCII and the Latin-1 letters (the umlauts among them); ß and ÿ have no single upper-case letter.
char32_t upperOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // F7 is the division sign, which lies amid the letters but has no case; D7, the multiplication
    // sign, is its counterpart in lowerOf.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return c;
}
char32_t lowerOf(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}
template <class F>
std::string mapChars(std::string_view s, F f) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) append(out, f(decode(s, pos)));
    return out;
}
}  // namespace

std::string upper(std::string_view s) { return mapChars(s, upperOf); }
std::string lower(std::string_view s) { return mapChars(s, lowerOf); }

}  // namespace kalvera::text
