#pragma once
// Lines of a Unix-style folder listing (LIST), split by fields rather than by columns, since the columns
// move with the widths of owner, group and size:
//   drwxr-xr-x   2 owner group      4096 Jan 15 12:34 name with blanks
// A line that is no entry (a "total" line, a blank line, an unknown layout) gives nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/date.h"

namespace kalvera::net {

struct FtpListEntry {
    char kind = '-';          // 'd' folder, '-' file, 'l' link, or the listing's other type letters
    std::string permissions;  // the nine characters after the type letter
    std::uint64_t size = 0;
    std::string month, day, timeOrYear;  // as listed
    text::DateTime time;                 // as listed, in the server's time (UTC); empty when unreadable
    std::string name;
    std::string linkTarget;  // of a link ("name -> target")
};

// 1 for "Jan" ... 12 for "Dec" (any case, blanks before it allowed); 0 for anything else.
int listingMonth(std::string_view month);

// The time a listing shows: "hh:mm" is a time of a day within the last year, so it lies in the year of
// `now` unless that date would be more than a day ahead of `now` (then in the year before); a year
// stands for midnight of that day. Unreadable parts give the empty date-time.
text::DateTime listingTime(std::string_view month, std::string_view day, std::string_view timeOrYear,
                           const text::DateTime& now);

std::optional<FtpListEntry> parseListLine(std::string_view line, const text::DateTime& now);
// Every entry of a listing text, "." and ".." left out.
std::vector<FtpListEntry> parseListing(std::string_view listing, const text::DateTime& now);

// Now in UTC, to the second.
text::DateTime utcNow();

}  // namespace kalvera::net
