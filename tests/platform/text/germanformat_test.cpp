/*
 * Checks the German number and date texts in both directions with fixed cases: numbers written
 * with decimal comma and thousands point, read strictly or by their beginning, or set in a fixed
 * width, then dates and times with short and long years. Formats carries the options for dates,
 * and its defaults apply where none is passed. The last test covers the day arithmetic beneath the
 * dates.
 */
#include "platform/text/germanformat.h"

#include <gtest/gtest.h>

using namespace kalvera;
using namespace kalvera::text;

// Rounding follows the decimal digits, not the binary value: 2.675 is stored slightly below itself
// and still gives "2,68". A value that rounds to zero loses its minus sign.
TEST(NumberText, DecimalCommaAndThousandsPoint) {
    struct Case {
        double v;
        int dec;
        bool thousands;
        const char* out;
    } cases[] = {
        {1234.5, 2, true, "1.234,50"},
        {1234567.891, 2, true, "1.234.567,89"},
        {-1234.5, 2, true, "-1.234,50"},
        {999.995, 2, true, "1.000,00"},
        {2.675, 2, false, "2,68"},
        {-0.001, 2, false, "0,00"},
        {0, 0, true, "0"},
        {12.5, -1, false, "12,5"},
        {100, 0, true, "100"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.v, c.dec, {}, c.thousands), c.out) << c.v;
}

// A point only separates groups of three digits, so "12.5" and "1.23,4" are refused, and so is
// "1234.567,1" for its first group of four. Leaving the points out altogether is allowed.
TEST(ParseNumber, AcceptsGermanFormsOnly) {
    struct Case {
        const char* in;
        bool ok;
        double v;
    } cases[] = {
        {"1.234,56", true, 1234.56},
        {"1234,56", true, 1234.56},
        {" -12 ", true, -12},
        {"+0,5", true, 0.5},
        {",5", true, 0.5},
        {"12.345.678", true, 12345678},
        {"12.5", false, 0},
        {"1.23,4", false, 0},
        {"1234.567,1", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"12a", false, 0},
        {"1,2,3", false, 0},
        {",", false, 0},
    };
    for (const auto& c : cases) {
        auto r = parseNumber(c.in);
        EXPECT_EQ(r.isOk(), c.ok) << c.in;
        // EXPECT_EQ does not end the test, so r is checked again before it is dereferenced.
        if (c.ok && r) {
            EXPECT_DOUBLE_EQ(*r, c.v) << c.in;
        }
        if (!c.ok) {
            EXPECT_EQ(r.status().number, err::InvalidValue) << c.in;
        }
    }
}

// There is no failure here: a text without a number at its start gives 0, and reading stops at the
// first character that does not fit, so "7.5" gives 7.
TEST(LeadingNumber, ReadsWhatStandsFirst) {
    struct Case {
        const char* in;
        double v;
    } cases[] = {{"12,5 kg", 12.5}, {"  -3", -3}, {"abc", 0}, {"", 0}, {"7.5", 7}, {"0,25", 0.25}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(leadingNumber(c.in), c.v) << c.in;
}

// Sign and comma count towards the width: 123,45 needs six places and turns into asterisks in
// five, while 12,35 just fits. Halves round away from zero, -2.5 to -3.
TEST(FixedNumber, RightAlignedWithOverflowToAsterisks) {
    struct Case {
        double v;
        int width, dec;
        const char* out;
    } cases[] = {
        {5, 8, 0, "       5"},   {1234.567, 10, 2, "   1234,57"}, {-2.5, 4, 0, "  -3"}, {99999, 4, 0, "****"},
        {12.345, 5, 2, "12,35"}, {123.45, 5, 2, "*****"},         {0.5, 1, 0, "1"},     {-0.4, 3, 0, "  0"},
    };
    for (const auto& c : cases) EXPECT_EQ(fixedNumber(c.v, c.width, c.dec), c.out) << c.v;
}

TEST(DateText, TwoAndFourDigitYears) {
    Formats century;
    century.century = true;
    EXPECT_EQ(dateText(Date{2024, 1, 31}), "31.01.24");
    EXPECT_EQ(dateText(Date{2024, 1, 31}, century), "31.01.2024");
    // The same blank form that parseDate reads back as the empty date.
    EXPECT_EQ(dateText(Date{}), "  .  .  ");
    EXPECT_EQ(dateTimeText(DateTime{Date{2024, 2, 29}, 14 * 3600 + 5 * 60 + 9}), "29.02.24 14:05:09");
}

// Two-digit years fall into the hundred years from 1930 to 2029, so 30 becomes 1930 and 29 becomes
// 2029. Four digits are taken as they stand, three are refused.
TEST(ParseDate, CompletesTwoDigitYearsInTheWindow) {
    struct Case {
        const char* in;
        bool ok;
        Date d;
    } cases[] = {
        {"31.01.24", true, {2024, 1, 31}},
        {"1.2.30", true, {1930, 2, 1}},
        {"01.02.29", true, {2029, 2, 1}},
        {"15.06.1945", true, {1945, 6, 15}},
        {"  .  .  ", true, {}},
        {"", true, {}},
        {"29.02.23", false, {}},
        {"32.01.24", false, {}},
        {"31.13.24", false, {}},
        {"31-01-24", false, {}},
        {"31.01.245", false, {}},
        {"a.b.cc", false, {}},
    };
    for (const auto& c : cases) {
        auto r = parseDate(c.in);
        EXPECT_EQ(r.isOk(), c.ok) << c.in;
        if (c.ok && r) {
            EXPECT_EQ(*r, c.d) << c.in;
        }
    }
    Formats later;
    // The window now starts at 1950; 45 lies before 50 and so moves on to 2045.
    later.yearWindowStart = 1950;
    EXPECT_EQ(*parseDate("01.01.45", later), (Date{2045, 1, 1}));
}

// The time is kept as seconds since midnight: 14:05 is 14 * 3600 + 5 * 60 = 50700. A missing time
// means 0, and 24:00 is refused because the day ends before it.
TEST(ParseDateTime, OptionalTimeOfDay) {
    struct Case {
        const char* in;
        bool ok;
        int seconds;
    } cases[] = {{"31.01.24 14:05", true, 50700}, {"31.01.24 14:05:09", true, 50709},
                 {"31.01.24", true, 0},           {"31.01.24 24:00", false, 0},
                 {"31.01.24 12:60", false, 0},    {"31.01.24 1:2:3:4", false, 0}};
    for (const auto& c : cases) {
        auto r = parseDateTime(c.in);
        EXPECT_EQ(r.isOk(), c.ok) << c.in;
        if (c.ok && r) {
            EXPECT_EQ(r->seconds, c.seconds) << c.in;
            EXPECT_EQ(r->date, (Date{2024, 1, 31})) << c.in;
        }
    }
}

TEST(DateArithmetic, DaysRoundTripAcrossLeapYears) {
    for (Date d :
         {Date{1900, 3, 1}, Date{2000, 2, 29}, Date{1970, 1, 1}, Date{2024, 12, 31}, Date{1899, 12, 31}}) {
        EXPECT_EQ(Date::fromDays(d.toDays()), d);
    }
    // The round trip alone would not notice a leap day left out in both directions; this step onto
    // 29 February does.
    EXPECT_EQ(Date::fromDays(Date{2024, 2, 28}.toDays() + 1), (Date{2024, 2, 29}));
    EXPECT_EQ((Date{2024, 1, 1}.weekday()), 1);  // a Monday
    // A key naming a day that does not exist gives the empty date, not 1 March.
    EXPECT_EQ(Date::fromKey("20240230"), Date{});
}
