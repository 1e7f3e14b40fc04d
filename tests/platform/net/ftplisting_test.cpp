/*
 * Feeds Unix-style FTP listing text to the parser and compares the resulting fields with values
 * worked out by hand. The tests go from single lines to a whole listing and then to the date
 * helpers. They share one fixed "now", so the year picked for a line that names none does not
 * depend on the day of the run.
 */
#include "platform/net/ftplisting.h"

#include <gtest/gtest.h>

namespace kalvera::net {
namespace {

// Noon on 10 March 2026, the time given as seconds since midnight. The years expected for lines
// without a year hang on this date.
const text::DateTime kNow{text::Date{2026, 3, 10}, 12 * 3600};

TEST(FtpListing, LinesAreSplitByFieldsWhateverTheColumnWidths) {
    struct Fall {
        const char* zeile;
        char kind;
        const char* name;
        // Needs 64 bits: one row has 5368709120 bytes (5 GiB), more than 32 bits can hold.
        std::uint64_t size;
        text::DateTime time;
    };
    const Fall faelle[] = {
        {"-rw-r--r--   1 owner group      1234 Jan 15 12:34 a.xml",
         '-',
         "a.xml",
         1234,
         {{2026, 1, 15}, 12 * 3600 + 34 * 60}},
        // a longer owner and group move every column to the right
        {"-rw-r--r--   1 a_very_long_owner the_group_name 5368709120 Feb  3  2019 big file.iso",
         '-',
         "big file.iso",
         5368709120ull,
         {{2019, 2, 3}, 0}},
        {"drwxr-xr-x   2 root     root         4096 Mar  9 08:00 sub",
         'd',
         "sub",
         4096,
         {{2026, 3, 9}, 8 * 3600}},
        // no group column
        {"-rw-r--r-- 1 ftp 17 Dec 31 23:59 neu.htm\r",
         '-',
         "neu.htm",
         17,
         {{2025, 12, 31}, 23 * 3600 + 59 * 60}},
        {"lrwxrwxrwx 1 u g 7 Mar 10 11:00 kurz -> ziel.txt", 'l', "kurz", 7, {{2026, 3, 10}, 11 * 3600}},
        // a name that starts like a date keeps its blanks
        {"-rw-r--r-- 1 u g 3 Jan  2  2020  zwei  blanks ", '-', " zwei  blanks ", 3, {{2020, 1, 2}, 0}},
    };
    for (const auto& f : faelle) {
        auto e = parseListLine(f.zeile, kNow);
        // Must stop the test here, as the checks below dereference the result.
        ASSERT_TRUE(e) << f.zeile;
        EXPECT_EQ(e->kind, f.kind) << f.zeile;
        EXPECT_EQ(e->name, f.name) << f.zeile;
        EXPECT_EQ(e->size, f.size) << f.zeile;
        EXPECT_EQ(e->time, f.time) << f.zeile;
    }
    EXPECT_EQ(parseListLine("lrwxrwxrwx 1 u g 7 Mar 10 11:00 kurz -> ziel.txt", kNow)->linkTarget,
              "ziel.txt");
    EXPECT_EQ(parseListLine("-rw-r--r-- 1 u g 3 Jan  2  2020 x", kNow)->permissions, "rw-r--r--");
}

TEST(FtpListing, LinesThatAreNoEntriesGiveNothing) {
    for (const char* zeile :
         {"total 12", "", "   ", "-rw-r--r-- 1 u g 3 Foo 2 2020 x", "-rw-r--r-- 1 u g 3 Jan 2 2020",
          "01-15-19  12:34PM       <DIR>          sub"}) {
        EXPECT_FALSE(parseListLine(zeile, kNow)) << zeile;
    }
    // Of three lines one entry remains: the total line and the "." folder are dropped, and the CR
    // before each line feed does not end up in the name.
    const auto all = parseListing(
        "total 2\r\ndrwxr-xr-x 2 u g 0 Jan 1 2020 .\r\n"
        "-rw-r--r-- 1 u g 3 Jan 2 2020 a\r\n",
        kNow);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].name, "a");
}

TEST(FtpListing, ATimeOfDayNeverLiesInTheFuture) {
    struct Fall {
        const char *monat, *tag, *zeit;
        text::DateTime erwartet;
    };
    const Fall faelle[] = {
        {"Jan", "15", "12:34", {{2026, 1, 15}, 12 * 3600 + 34 * 60}},
        {"Jan", "15", "2019", {{2019, 1, 15}, 0}},
        {"Mar", "11", "09:00", {{2026, 3, 11}, 9 * 3600}},    // a day ahead: clocks and zones differ
        {"Nov", "20", "10:00", {{2025, 11, 20}, 10 * 3600}},  // a November file listed in March
        {"  dec", " 1", "00:00", {{2025, 12, 1}, 0}},
        {"Feb", "29", "10:00", {{2024, 2, 29}, 10 * 3600}},
        {"Feb", "30", "2020", {}},
        {"Foo", "1", "2020", {}},
        {"Jan", "x", "2020", {}},
        {"Jan", "1", "25:00", {}},
    };
    for (const auto& f : faelle) {
        // Without a year the date goes into the current year unless that puts it too far ahead: 11
        // March 09:00 is 21 hours after kNow and stays in 2026, 20 November falls back to 2025. 29
        // February goes back to 2024, the last leap year. Impossible dates or times give an empty
        // DateTime.
        EXPECT_EQ(listingTime(f.monat, f.tag, f.zeit, kNow), f.erwartet)
            << f.monat << ' ' << f.tag << ' ' << f.zeit;
    }
    // Case does not matter, and 0 means no month.
    EXPECT_EQ(listingMonth("JAN"), 1);
    EXPECT_EQ(listingMonth("dec"), 12);
    EXPECT_EQ(listingMonth("AN "), 0);
}

}  // namespace
}  // namespace kalvera::net
