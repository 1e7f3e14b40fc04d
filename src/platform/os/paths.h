#pragma once
// A name that comes from input (a user mark, an invoice number, a file name) is checked before it
// becomes part of a path: it must name one entry of a folder and nothing else.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace kalvera::os {

inline constexpr std::size_t kMaxNameBytes = 255;

// ok, or err::InvalidValue with the reason: empty, longer than kMaxNameBytes bytes, holding "/", "\",
// "..", a NUL or another control character, being ".", or beginning with "-".
Status checkName(std::string_view name);

// folder + "/" + name after checkName(name); one "/" between them whatever the folder ends with.
Result<std::string> joinPath(std::string_view folder, std::string_view name);

}  // namespace kalvera::os
