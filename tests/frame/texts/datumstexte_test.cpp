/*
 * Checks the date texts for day-first and month-first order, the short visit time and the age at
 * treatment. The conversions exist in two forms, one reading typed text and one taking a stored
 * date with the workspace's formats, and both are covered. The tables pair each input with its
 * expected result, and the input is printed when a row fails.
 */
#include "frame/texts/datumstexte.h"

#include <gtest/gtest.h>

#include "qstring_druck.h"

namespace kalvera {
namespace {

struct TextFall {
    const char* ein;
    const char* aus;
};

// The century is fixed at 20, with no sliding window, so 31.12.99 becomes 2099. Four-digit years
// and empty text stay as they are, and outer blanks are dropped.
TEST(Datumstexte, DTOC2000WidensTwoDigitYears) {
    for (const TextFall& f :
         {TextFall{"05.03.24", "05.03.2024"}, TextFall{"31.12.99", "31.12.2099"},
          TextFall{" 05.03.24 ", "05.03.2024"}, TextFall{"05.03.2024", "05.03.2024"}, TextFall{"", ""}}) {
        EXPECT_EQ(DTOC2000(f.ein), f.aus) << f.ein;
    }
}

// The separator tells the order: a slash means month first, a dot day first. 03/05/2024 therefore
// becomes 05.03.2024. The year keeps its width of two or four digits.
TEST(Datumstexte, GermanOrderFromEitherFormat) {
    for (const TextFall& f : {TextFall{"24.12.24", "24.12.24"}, TextFall{"12/24/24", "24.12.24"},
                              TextFall{"12/24/2024", "24.12.2024"}, TextFall{"03/05/2024  ", "05.03.2024"}}) {
        EXPECT_EQ(dd(f.ein), f.aus) << f.ein;
        EXPECT_EQ(ddf(f.ein), f.aus) << f.ein;
        EXPECT_EQ(ddi(f.ein), f.aus) << f.ein;
        EXPECT_EQ(dds(f.ein), f.aus) << f.ein;
    }
}

TEST(Datumstexte, EnglishOrderFromEitherFormat) {
    for (const TextFall& f : {TextFall{"24.12.24", "12/24/24"}, TextFall{"12/24/24", "12/24/24"},
                              TextFall{"05.03.2024", "03/05/2024"}}) {
        EXPECT_EQ(dde(f.ein), f.aus) << f.ein;
    }
}

// Seconds are cut, not rounded: 14:25:59 stays 14:25.
TEST(Datumstexte, Besuchszeit) {
    EXPECT_EQ(besuchszeit(QDateTime(QDate(2018, 3, 16), QTime(14, 25, 59))), "16.03. 14:25");
    EXPECT_EQ(besuchszeit(QDateTime(QDate(2024, 1, 2), QTime(0, 5))), "02.01. 00:05");
}

TEST(Datumstexte, BehandlungsalterCountsCompletedYears) {
    struct Fall {
        QDate geburt, behandlung;
        int alter;
    };
    // Someone born on 29 February completes the year on 1 March in a common year, so 28 February
    // 2023 still gives 22.
    for (const Fall& f : {
             Fall{QDate(1980, 6, 15), QDate(2024, 6, 15), 44},  // birthday itself
             Fall{QDate(1980, 6, 15), QDate(2024, 6, 14), 43},  // the day before
             Fall{QDate(1980, 6, 15), QDate(2024, 5, 30), 43},  // earlier month, later day
             Fall{QDate(1980, 6, 15), QDate(2024, 7, 1), 44},   // later month, earlier day
             Fall{QDate(2000, 2, 29), QDate(2023, 2, 28), 22},
             Fall{QDate(2000, 2, 29), QDate(2023, 3, 1), 23},
             Fall{QDate(2024, 3, 1), QDate(2024, 3, 1), 0},
         }) {
        EXPECT_EQ(behandlungsalter(f.geburt, f.behandlung), f.alter)
            << f.geburt.toString().toStdString() << " / " << f.behandlung.toString().toStdString();
    }
}

TEST(Datumstexte, StoredDatesInTheWorkspaceFormat) {
    const text::Date heiligabend{2024, 12, 24};
    text::Formats mitJahrhundert;
    mitJahrhundert.century = true;
    // DTOC2000 writes four digits whether or not century is set, whereas dd and dde follow the
    // setting.
    EXPECT_EQ(DTOC2000(heiligabend, text::Formats{}), "24.12.2024");
    EXPECT_EQ(DTOC2000(heiligabend, mitJahrhundert), "24.12.2024");
    EXPECT_EQ(dd(heiligabend, text::Formats{}), "24.12.24");
    EXPECT_EQ(dde(heiligabend, text::Formats{}), "12/24/24");
    EXPECT_EQ(dde(heiligabend, mitJahrhundert), "12/24/2024");
    // A default date is the empty date. It comes out as blanks between dots, in dde as well, where
    // a real date would have slashes.
    const text::Date leer;
    EXPECT_EQ(DTOC2000(leer, text::Formats{}), "  .  .  ");
    EXPECT_EQ(dde(leer, text::Formats{}), "  .  .  ");
    EXPECT_EQ(behandlungsalter(text::Date{1980, 12, 25}, heiligabend), 43);
    EXPECT_EQ(behandlungsalter(text::Date{1980, 12, 24}, heiligabend), 44);
}

}  // namespace
}  // namespace kalvera
