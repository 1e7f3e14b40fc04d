/*
 * Turns numbers, dates and times into text and back, using the marks and the year window in
 * Formats. Numbers are first written by plain with a '.' and then given the local marks; the
 * parsers go the other way and rebuild a '.' text for from_chars. The parse functions report bad
 * input as err::InvalidValue, while leadingNumber answers 0 and the writers fill with asterisks
 * when a number cannot be shown. Blank date text is a valid empty date, so the text written for an
 * empty value reads back as empty.
 */
#include "platform/text/germanformat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/text/rounding.h"
#include "platform/text/utf8.h"

namespace kalvera::text {

namespace {

// Plain fixed-point text with '.' as point; decimals < 0 gives the shortest that reads back.
std::string plain(double value, int decimals) {
    // Enough for the shortest fixed form of a double: the largest has 309 digits, and the smallest
    // need well under 400 characters.
    char buf[512];
    if (decimals < 0) {
        auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        return std::string(buf, r.ptr);
    }
    double r = roundHalfAway(value, decimals);
    // Minus zero equals 0, so this assignment drops its sign; a small negative value such as
    // -0.004 at two decimals can round to it.
    if (r == 0) r = 0;  // no "-0,00"
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    return buf;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string twoDigits(int n) {
    char buf[8];
    // The remainder also shortens a year: 2024 gives "24".
    std::snprintf(buf, sizeof buf, "%02d", n % 100);
    return buf;
}

Result<int> smallNumber(std::string_view s) {
    // Four digits at most keep n below 10000, so the sum cannot overflow.
    if (s.empty() || s.size() > 4) return Result<int>::fail(err::InvalidValue, "Ungültiges Datum");
    int n = 0;
    for (char c : s) {
        if (!isDigit(c)) return Result<int>::fail(err::InvalidValue, "Ungültiges Datum");
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

std::string numberText(double value, int decimals, const Formats& f, bool thousands) {
    if (!std::isfinite(value)) return std::string(1, '*');
    std::string s = plain(value, decimals);
    std::string sign;
    // The sign is taken off before grouping, or it would count as a digit place and -123456 would
    // get a separator right after the minus.
    if (!s.empty() && s[0] == '-') {
        sign = "-";
        s.erase(0, 1);
    }
    std::size_t point = s.find('.');
    std::string whole = s.substr(0, point);
    std::string frac = point == std::string::npos ? "" : s.substr(point + 1);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A separator goes where a multiple of three digits is left: in 1234567 before the 2 and
        // before the 5.
        if (thousands && i > 0 && (whole.size() - i) % 3 == 0) grouped += f.thousandsSeparator;
        grouped += whole[i];
    }
    std::string out = sign + grouped;
    if (!frac.empty()) out += f.decimalPoint + frac;
    return out;
}

Result<double> parseNumber(std::string_view text, const Formats& f) {
    std::string_view s = trim(text);
    auto bad = [&] {
        return Result<double>::fail(err::InvalidValue, "Ungültige Zahl: \"" + std::string(text) + "\"");
    };
    std::string plainText;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        // A plus is accepted but not copied, because from_chars does not take one.
        if (s[i] == '-') plainText += '-';
        ++i;
    }
    // Whole part: digits, optionally grouped by thousands separators in groups of three.
    std::size_t groupLen = 0;
    bool grouped = false, anyDigit = false;
    std::size_t firstGroup = 0;
    for (; i < s.size() && s[i] != f.decimalPoint; ++i) {
        if (isDigit(s[i])) {
            plainText += s[i];
            ++groupLen;
            anyDigit = true;
        } else if (s[i] == f.thousandsSeparator && anyDigit) {
            // The first group may have one to three digits, later ones exactly three. With '.' as
            // separator, "1.234.567" passes, while "1234.567" fails here and "12.34" fails after
            // the loop, where the last group is checked.
            if (!grouped) {
                firstGroup = groupLen;
                if (firstGroup > 3) return bad();
            } else if (groupLen != 3) {
                return bad();
            }
            grouped = true;
            groupLen = 0;
        } else {
            return bad();
        }
    }
    if (grouped && groupLen != 3) return bad();
    if (i < s.size()) {  // decimal point
        ++i;
        plainText += '.';
        bool fracDigit = false;
        for (; i < s.size(); ++i) {
            if (!isDigit(s[i])) return bad();
            plainText += s[i];
            fracDigit = true;
        }
        // Digits on one side of the decimal mark are enough: ",5" and "5," are numbers with a
        // decimal comma, a lone "," is not.
        if (!anyDigit && !fracDigit) return bad();
    } else if (!anyDigit) {
        return bad();
    }
    double v = 0;
    const char* b = plainText.data();
    if (!plainText.empty() && plainText[0] == '-') ++b;
    auto r = std::from_chars(b, plainText.data() + plainText.size(), v);
    // A value too large for a double ends here as an error too.
    if (r.ec != std::errc()) return bad();
    return plainText[0] == '-' ? -v : v;
}

// Reads as far as the text looks like a number and ignores the rest: with a decimal comma "12,5
// kg" gives 12.5. Thousands separators are not known here, so "1.234" gives 1.
double leadingNumber(std::string_view text, const Formats& f) {
    std::string_view s = trimLeft(text);
    std::string p;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-') p += '-';
        ++i;
    }
    while (i < s.size() && isDigit(s[i])) p += s[i++];
    if (i < s.size() && s[i] == f.decimalPoint) {
        p += '.';
        ++i;
        while (i < s.size() && isDigit(s[i])) p += s[i++];
    }
    double v = 0;
    const char* b = p.data() + (p.size() && p[0] == '-' ? 1 : 0);
    auto r = std::from_chars(b, p.data() + p.size(), v);
    // Text without a leading number, or with a sign alone, leaves from_chars nothing to read and
    // gives 0.
    if (r.ec != std::errc()) return 0;
    return !p.empty() && p[0] == '-' ? -v : v;
}

std::string fixedNumber(double value, int width, int decimals, const Formats& f) {
    if (width <= 0) return {};
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(value)) return std::string(width, '*');
    std::string s = plain(value, decimals);
    // A number is not cut to fit, as that would show a wrong value: 1234.5 with two decimals needs
    // 7 places and fills a width of 5 with asterisks.
    if (static_cast<int>(s.size()) > width) return std::string(width, '*');
    for (char& c : s)
        if (c == '.') c = f.decimalPoint;
    return std::string(width - s.size(), ' ') + s;
}

// Counts sign and decimal mark: -12.5 with two decimals takes 6. It uses the same plain text as
// fixedNumber, so a finite value fits there when this is not above the width.
int storedWidth(double value, int decimals) {
    return static_cast<int>(plain(value, decimals < 0 ? 0 : decimals).size());
}

int completeYear(int yy, const Formats& f) {
    int start = f.yearWindowStart;
    // Places yy in the hundred years that begin with the window. With a start of 1950, 50 stays
    // 1950, while 49 gives 1949, lies before the start and becomes 2049.
    int year = start - start % 100 + yy;
    if (year < start) year += 100;
    return year;
}

std::string dateText(const Date& d, const Formats& f) {
    std::string m(1, f.dateMark);
    // Blanks of the same width as a filled date, so columns line up; parseDate takes this text as
    // empty.
    if (d.empty()) return "  " + m + "  " + m + (f.century ? "    " : "  ");
    std::string year = f.century ? std::to_string(d.year) : twoDigits(d.year);
    // Years below 1000 are filled to four digits, since parseDate accepts a year of two or four
    // digits only.
    if (f.century && year.size() < 4) year = std::string(4 - year.size(), '0') + year;
    return twoDigits(d.day) + m + twoDigits(d.month) + m + year;
}

Result<Date> parseDate(std::string_view text, const Formats& f) {
    std::string_view s = trim(text);
    bool blank = true;
    for (char c : s)
        if (c != ' ' && c != f.dateMark) blank = false;
    if (blank) return Date{};
    std::size_t p1 = s.find(f.dateMark);
    std::size_t p2 = p1 == std::string_view::npos ? p1 : s.find(f.dateMark, p1 + 1);
    auto bad = Result<Date>::fail(err::InvalidValue, "Ungültiges Datum: \"" + std::string(text) + "\"");
    // Two marks are required. A third one stays in the year part and is refused there.
    if (p2 == std::string_view::npos) return bad;
    std::string_view ds = trim(s.substr(0, p1)), ms = trim(s.substr(p1 + 1, p2 - p1 - 1)),
                     ys = trim(s.substr(p2 + 1));
    if (ds.size() > 2 || ms.size() > 2 || (ys.size() != 2 && ys.size() != 4)) return bad;
    auto d = smallNumber(ds), m = smallNumber(ms), y = smallNumber(ys);
    if (!d || !m || !y) return bad;
    // The number of digits decides, not the value: "24" is completed by the window, "0024" stays
    // the year 24.
    int year = ys.size() == 2 ? completeYear(*y, f) : *y;
    if (!Date::valid(year, *m, *d)) return bad;
    return Date{year, *m, *d};
}

std::string dateTimeText(const DateTime& t, const Formats& f) {
    if (t.empty()) return dateText(Date{}, f) + "   :  :  ";
    return dateText(t.date, f) + " " + twoDigits(t.hour()) + ":" + twoDigits(t.minute()) + ":" +
           twoDigits(t.second());
}

Result<DateTime> parseDateTime(std::string_view text, const Formats& f) {
    std::string_view s = trim(text);
    // The date part ends at the first blank after its second mark.
    std::size_t p1 = s.find(f.dateMark);
    std::size_t p2 = p1 == std::string_view::npos ? p1 : s.find(f.dateMark, p1 + 1);
    // Searching from the second mark allows blanks in front of the month, as in "1. 2.2024 10:30".
    std::size_t sp = p2 == std::string_view::npos ? std::string_view::npos : s.find(' ', p2);
    auto date = parseDate(s.substr(0, sp), f);
    if (!date) return date.status();
    if (sp == std::string_view::npos) return DateTime{*date, 0};
    std::string_view ts = trim(s.substr(sp));
    bool blankTime = true;
    for (char c : ts)
        if (c != ' ' && c != ':') blankTime = false;
    if (blankTime) return DateTime{*date, 0};
    auto bad = Result<DateTime>::fail(err::InvalidValue, "Ungültige Uhrzeit: \"" + std::string(text) + "\"");
    // A time needs a date; only a blank time may stand beside an empty one.
    if (date->empty()) return bad;
    int parts[3] = {0, 0, 0};
    int n = 0;
    std::size_t i = 0;
    // The test is <= so that the empty part after a closing colon is still looked at: "10:" is
    // refused and not read as 10.
    while (i <= ts.size() && n < 3) {
        std::size_t e = ts.find(':', i);
        std::string_view part = ts.substr(i, e == std::string_view::npos ? std::string_view::npos : e - i);
        if (part.empty() || part.size() > 2) return bad;
        auto v = smallNumber(part);
        if (!v) return bad;
        parts[n++] = *v;
        if (e == std::string_view::npos) break;
        i = e + 1;
        // A colon after the third part means there is more than hours, minutes and seconds.
        if (n == 3) return bad;
    }
    // Seconds may be left out, minutes may not; 24:00 is refused. 10:30:15 gives 36000 + 1800 + 15
    // = 37815 seconds.
    if (n < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return bad;
    return DateTime{*date, parts[0] * 3600 + parts[1] * 60 + parts[2]};
}

}  // namespace kalvera::text
