/*
 * Turns the text of a Unix-style folder listing into entries. parseListing cuts the text at
 * newlines and hands each line to parseListLine, which splits it into blank-separated tokens,
 * finds the month among them and reads the other fields by their position relative to it.
 * listingTime then resolves month, day and time or year against the caller's `now`, so the result
 * depends on no clock of its own. Failures are answered by value: no entry, month 0 or an empty
 * date-time.
 */
#include "platform/net/ftplisting.h"

#include <cctype>
#include <ctime>

namespace kalvera::net {

namespace {

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (unsigned char c : s) {
        if (!std::isdigit(c)) return false;
    }
    return true;
}

int number(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) {
        if (!std::isdigit(c)) break;
        n = n * 10 + (c - '0');
        // Stopping once the value passes 100000 keeps it at 1000009 at most, so a long run of
        // digits cannot overflow the int.
        if (n > 100000) break;
    }
    return n;
}

// The offset lets a caller go back to the raw line, where runs of blanks that the tokens drop are
// still present.
struct Token {
    std::string_view text;
    std::size_t at;
};

std::vector<Token> tokens(std::string_view line) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        out.push_back({line.substr(start, i - start), start});
    }
    return out;
}

// Accepts four digits, or one or two digits, a colon and two digits. For "9:05" the colon is at 1
// and 4 - 1 = 3, so it passes.
bool timeOrYearText(std::string_view s) {
    const std::size_t colon = s.find(':');
    if (colon == std::string_view::npos) return s.size() == 4 && allDigits(s);
    return colon >= 1 && colon <= 2 && s.size() - colon == 3 && allDigits(s.substr(0, colon)) &&
           allDigits(s.substr(colon + 1));
}

}  // namespace

int listingMonth(std::string_view month) {
    static constexpr std::string_view names = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    while (!month.empty() && month.front() == ' ') month.remove_prefix(1);
    while (!month.empty() && month.back() == ' ') month.remove_suffix(1);
    if (month.size() != 3) return 0;
    std::string upper;
    for (unsigned char c : month) upper += static_cast<char>(std::toupper(c));
    for (int m = 0; m < 12; ++m) {
        // Each name takes three letters: "mar" becomes "MAR", matches at m = 2 (offset 6) and
        // gives 3.
        if (names.substr(m * 3, 3) == upper) return m + 1;
    }
    return 0;
}

text::DateTime listingTime(std::string_view month, std::string_view day, std::string_view timeOrYear,
                           const text::DateTime& now) {
    while (!day.empty() && day.front() == ' ') day.remove_prefix(1);
    while (!timeOrYear.empty() && timeOrYear.front() == ' ') timeOrYear.remove_prefix(1);
    while (!timeOrYear.empty() && timeOrYear.back() == ' ') timeOrYear.remove_suffix(1);
    const int m = listingMonth(month);
    // A day that is not a plain number becomes 0 and is refused with the unknown months on the
    // next line.
    const int d = allDigits(day) ? number(day) : 0;
    if (m == 0 || d == 0) return {};
    const std::size_t colon = timeOrYear.find(':');
    if (colon == std::string_view::npos) {
        if (!allDigits(timeOrYear)) return {};
        const int y = number(timeOrYear);
        if (!text::Date::valid(y, m, d)) return {};
        return {text::Date{y, m, d}, 0};
    }
    const std::string_view hh = timeOrYear.substr(0, colon), mm = timeOrYear.substr(colon + 1);
    if (!allDigits(hh) || !allDigits(mm) || hh.size() > 2 || mm.size() != 2) return {};
    const int hour = number(hh), minute = number(mm);
    if (hour > 23 || minute > 59) return {};
    int y = now.date.empty() ? 1970 : now.date.year;
    // 29 February listed with a time: the leap year closest before now.
    while (!text::Date::valid(y, m, d) && y > now.date.year - 8) --y;
    if (!text::Date::valid(y, m, d)) return {};
    text::DateTime t{text::Date{y, m, d}, hour * 3600 + minute * 60};
    // With `now` on 2 January 2025, "Dec 31 23:50" first becomes 31 December 2025, which is far
    // ahead, so it moves to 2024. A date of tomorrow is still accepted in this year.
    if (!now.date.empty() && t.date.toDays() > now.date.toDays() + 1) {
        // The year before may lack the day: 29 February seen in January 2024 steps back over 2023,
        // 2022 and 2021 to 2020.
        int back = y - 1;
        while (!text::Date::valid(back, m, d) && back > y - 9) --back;
        t.date = text::Date{back, m, d};
    }
    return t;
}

std::optional<FtpListEntry> parseListLine(std::string_view line, const text::DateTime& now) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    const std::vector<Token> t = tokens(line);
    // Six fields are the least an entry can have: mode, size, month, day, time or year, and name.
    // A "total" line already fails here.
    if (t.size() < 6 || t[0].text.size() != 10) return std::nullopt;
    static constexpr std::string_view kinds = "dl-bcps";
    if (kinds.find(t[0].text[0]) == std::string_view::npos) return std::nullopt;
    // The month is the first field after the size (a number) that is followed by a day, a time or
    // year, and a name; owner and group may be missing or hold blanks of their own.
    for (std::size_t m = 2; m + 3 < t.size(); ++m) {
        // In "drwxr-xr-x 2 owner group 4096 Jan 15 12:34 name" the test first holds at m = 5, with
        // 4096 before it. An owner called "jan" is passed over unless all its neighbours fit as
        // well.
        if (!listingMonth(t[m].text) || !allDigits(t[m - 1].text)) continue;
        if (!allDigits(t[m + 1].text) || t[m + 1].text.size() > 2 || !timeOrYearText(t[m + 2].text)) continue;
        FtpListEntry e;
        e.kind = t[0].text[0];
        e.permissions = std::string(t[0].text.substr(1));
        e.size = 0;
        // Summed in 64 bits here because number() stops soon after 100000.
        for (char c : t[m - 1].text) e.size = e.size * 10 + static_cast<std::uint64_t>(c - '0');
        e.month = std::string(t[m].text);
        e.day = std::string(t[m + 1].text);
        e.timeOrYear = std::string(t[m + 2].text);
        e.time = listingTime(e.month, e.day, e.timeOrYear, now);
        // The name is the rest of the line after the one blank that ends the time or year.
        const std::size_t nameAt = t[m + 2].at + t[m + 2].text.size() + 1;
        // Cut from the raw line rather than joined from tokens, so blanks inside or at the start
        // of the name survive.
        e.name = std::string(line.substr(nameAt < line.size() ? nameAt : line.size()));
        if (e.kind == 'l') {
            // The first arrow divides the text: "a -> b -> c" gives the name "a" and the target "b
            // -> c".
            const std::size_t arrow = e.name.find(" -> ");
            if (arrow != std::string::npos) {
                e.linkTarget = e.name.substr(arrow + 4);
                e.name.resize(arrow);
            }
        }
        if (e.name.empty()) return std::nullopt;
        return e;
    }
    return std::nullopt;
}

std::vector<FtpListEntry> parseListing(std::string_view listing, const text::DateTime& now) {
    std::vector<FtpListEntry> out;
    std::size_t i = 0;
    while (i < listing.size()) {
        std::size_t end = listing.find('\n', i);
        // The last line may lack its newline; it then runs to the end of the text, and `end + 1`
        // finishes the loop.
        if (end == std::string_view::npos) end = listing.size();
        if (auto e = parseListLine(listing.substr(i, end - i), now)) {
            if (e->name != "." && e->name != "..") out.push_back(std::move(*e));
        }
        i = end + 1;
    }
    return out;
}

text::DateTime utcNow() {
    const std::time_t t = std::time(nullptr);
    std::tm u{};
    gmtime_r(&t, &u);
    // struct tm counts years from 1900 and months from 0.
    return {text::Date{u.tm_year + 1900, u.tm_mon + 1, u.tm_mday},
            u.tm_hour * 3600 + u.tm_min * 60 + u.tm_sec};
}

}  // namespace kalvera::net
