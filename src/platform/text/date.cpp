/*
 * Converts dates between calendar fields, day numbers and fixed-width text keys. The readers pass
 * their fields through Date::valid and answer the empty date when it refuses them, so a failure
 * shows as empty() and not as an error. The DateTime keys are built on the Date keys by adding six
 * digits for the time.
 */
#include "platform/text/date.h"

#include <cstdio>

namespace kalvera::text {

namespace {
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// The month must be 1 to 12, as it indexes the table; valid tests it before calling.
int monthDays(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}
bool digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
int number(std::string_view s) {
    int n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}
}  // namespace

bool Date::valid(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= monthDays(year, month);
}

// Civil-from-days and days-from-civil after the well-known proleptic Gregorian algorithms.
std::int64_t Date::toDays() const {
    if (empty()) return 0;
    // Years are counted from March, so the leap day falls at the end. For 1970-01-01 that gives y
    // 1969, era 4, yoe 369, mp 10, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    std::int64_t y = year - (month <= 2 ? 1 : 0);
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    std::int64_t mp = (month + 9) % 12;
    std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date Date::fromDays(std::int64_t z) {
    z += 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    // The corrections take out the leap days. On the last day of an era, doe 146096, they give
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last one it would be 400.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    int yy = static_cast<int>(y + (m <= 2 ? 1 : 0));
    if (!valid(yy, m, d)) return {};
    return {yy, m, d};
}

std::string Date::key() const {
    // A blank sorts below the digits, so empty dates come first when keys are compared as text.
    if (empty()) return std::string(8, ' ');
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
    return buf;
}

Date Date::fromKey(std::string_view key) {
    // Only the first eight characters count, which lets DateTime::fromKey pass its longer key.
    if (key.size() < 8 || !digits(key.substr(0, 8))) return {};
    int y = number(key.substr(0, 4)), m = number(key.substr(4, 2)), d = number(key.substr(6, 2));
    if (!valid(y, m, d)) return {};
    return {y, m, d};
}

int Date::weekday() const {
    if (empty()) return 0;
    std::int64_t days = toDays();                        // 1970-01-01 was a Thursday
    // Adding 7 keeps the remainder from going negative: day -1 gives (-1 + 7 + 3) % 7 = 2, a
    // Wednesday.
    int w = static_cast<int>(((days % 7) + 7 + 3) % 7);  // 0 Monday
    return w + 1;
}

std::string DateTime::key() const {
    if (empty()) return std::string(14, ' ');
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", hour(), minute(), second());
    return date.key() + buf;
}

DateTime DateTime::fromKey(std::string_view key) {
    Date d = Date::fromKey(key);
    if (d.empty()) return {};
    int secs = 0;
    if (key.size() >= 14 && digits(key.substr(8, 6))) {
        int h = number(key.substr(8, 2)), mi = number(key.substr(10, 2)), s = number(key.substr(12, 2));
        // A time that is missing or out of range leaves midnight and keeps the date.
        if (h < 24 && mi < 60 && s < 60) secs = h * 3600 + mi * 60 + s;
    }
    return {d, secs};
}

}  // namespace kalvera::text
