#pragma once
// Number and date texts as the program shows and reads them: decimal comma, point as thousands separator,
// dates day.month.year with two-digit years unless the century is switched on. These do not follow the
// machine's regional settings.

#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/text/date.h"

namespace kalvera::text {

struct Formats {
    char decimalPoint = ',';
    char thousandsSeparator = '.';
    char dateMark = '.';
    bool century = false;  // four-digit years in date texts
    int yearWindowStart =
        1930;  // a two-digit year yy is read as the year of [start, start + 99] ending in yy
};

// "1.234,56" (with thousands separators) or "1234,56"; decimals < 0 gives the shortest text that reads back.
std::string numberText(double value, int decimals, const Formats& f = {}, bool thousands = true);

// Reads a typed number: optional sign, digits with optional thousands separators in groups of three, an
// optional decimal point of `f` and digits. Surrounding blanks are ignored. Anything else is InvalidValue.
Result<double> parseNumber(std::string_view text, const Formats& f = {});

// The leading number of a text, 0 when there is none ("12,5 kg" gives 12.5); never fails.
double leadingNumber(std::string_view text, const Formats& f = {});

// Right-aligned number of `width` characters with `decimals` places, rounded half away from zero; a value
// that does not fit becomes `width` asterisks. No thousands separators.
std::string fixedNumber(double value, int width, int decimals = 0, const Formats& f = {});

// Number of characters that the stored text of an N(width, decimals) value needs (sign and point included).
int storedWidth(double value, int decimals);

// "31.01.24" or, with the century, "31.01.2024"; the empty date gives blanks with the marks ("  .  .  ").
std::string dateText(const Date& d, const Formats& f = {});
// Reads "d.m.yy" or "d.m.yyyy" (leading zeros optional); blanks with marks or an empty text give the empty
// date; an impossible date is InvalidValue.
Result<Date> parseDate(std::string_view text, const Formats& f = {});

// "31.01.24 14:05:09" (24-hour clock); the empty value gives blanks with the marks.
std::string dateTimeText(const DateTime& t, const Formats& f = {});
// Reads a date text optionally followed by "hh:mm" or "hh:mm:ss".
Result<DateTime> parseDateTime(std::string_view text, const Formats& f = {});

// The year of a two-digit year after the window of `f`.
int completeYear(int twoDigitYear, const Formats& f = {});

}  // namespace kalvera::text
