#pragma once
// Texts are UTF-8; field widths and text functions count characters (code points), not bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace kalvera::text {

std::size_t charCount(std::string_view s);
// Byte offset of character `index` (clamped to the end).
std::size_t byteOffset(std::string_view s, std::size_t index);
// Characters [start, start + count) by character positions, clamped.
std::string_view charSlice(std::string_view s, std::size_t start, std::size_t count = std::string_view::npos);
// Cut to at most `width` characters, then pad with blanks to exactly `width`.
std::string padRight(std::string_view s, std::size_t width, char fill = ' ');
std::string padLeft(std::string_view s, std::size_t width, char fill = ' ');
std::string_view trimRight(std::string_view s);
std::string_view trimLeft(std::string_view s);
std::string_view trim(std::string_view s);
// Upper/lower case of Latin letters including the German umlauts (ß stays ß).
std::string upper(std::string_view s);
std::string lower(std::string_view s);
// Decodes one code point at `pos`, advancing it; invalid bytes decode as themselves.
char32_t decode(std::string_view s, std::size_t& pos);
void append(std::string& out, char32_t cp);

}  // namespace kalvera::text
