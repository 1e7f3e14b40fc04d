#pragma once
// The sort order "GENERAL" of index tags and seeks: case does not count, umlauts sort with their base
// letters (ä = a, ö = o, ü = u, ß = ss, accented letters with their base), and trailing blanks do not count
// (the shorter text is compared as if padded with blanks).

#include <string>
#include <string_view>

namespace kalvera::text {

int compareGeneral(std::string_view a, std::string_view b);
// True when `text` begins with `prefix` under the same rules (trailing blanks of `prefix` count as blanks).
bool startsWithGeneral(std::string_view text, std::string_view prefix);
// The folded form that compareGeneral compares (without the trailing-blank rule).
std::string foldGeneral(std::string_view s);

}  // namespace kalvera::text
