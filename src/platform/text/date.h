#pragma once
// Calendar values of the program: a date without time and a date with time of day (whole seconds).
// An empty date (year 0) is the blank date a new record starts with.

#include <cstdint>
#include <string>

namespace kalvera::text {

struct Date {
    int year = 0;  // 0: the empty date
    int month = 0;
    int day = 0;

    bool empty() const { return year == 0; }
    static bool valid(int year, int month, int day);
    // Days since 1970-01-01 (negative before); the empty date gives 0 and must be tested first.
    std::int64_t toDays() const;
    static Date fromDays(std::int64_t days);
    // "yyyymmdd", eight blanks for the empty date (the key form of a date).
    std::string key() const;
    // Reads "yyyymmdd"; blanks or an empty text give the empty date; anything else gives the empty date too.
    static Date fromKey(std::string_view key);
    int weekday() const;  // 1 Monday ... 7 Sunday
    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

struct DateTime {
    Date date;
    int seconds = 0;  // seconds since midnight, 0..86399

    bool empty() const { return date.empty(); }
    int hour() const { return seconds / 3600; }
    int minute() const { return seconds / 60 % 60; }
    int second() const { return seconds % 60; }
    // "yyyymmddhhmmss", fourteen blanks when empty.
    std::string key() const;
    static DateTime fromKey(std::string_view key);
    friend bool operator==(const DateTime&, const DateTime&) = default;
    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

}  // namespace kalvera::text
