#include "frame/texts/kalenderblatt.h"

#include <gtest/gtest.h>

namespace kalvera {
namespace {

struct Eingabe {
    const char* getippt;
    bool gueltig;
    const char* text;     // field text afterwards
    const char* hinweis;  // note when refused
};

TEST(Kalenderblatt, TypedDatesAreCompletedOrRefused) {
    const Eingabe faelle[] = {
        {"1.2.", true, "01.02.2026", ""},
        {"1.2.5", true, "01.02.2005", ""},
        {"1.2.24", true, "01.02.2024", ""},
        {"1.2.49", true, "01.02.2049", ""},
        {"1.2.50", true, "01.02.1950", ""},
        {"1.2.123", true, "01.02.0123", ""},
        {"12.10.2024", true, "12.10.2024", ""},
        {" 3.4.2024  ", true, "03.04.2024", ""},
        {"29.2.2024", true, "29.02.2024", ""},
        {"1.2.0099", false, "1.2.0099", "Datum erst ab 100 n.Christi möglich !"},
        {"31.4.2024", false, "31.4.2024", "falsches Datum ! >>>31.4.2024<<<"},
        {"29.2.2023", false, "29.2.2023", "falsches Datum ! >>>29.2.2023<<<"},
        {"31.4.24", false, "31.4.2024", "falsches Datum ! >>>31.4.2024<<<"},
        {"1.2", false, "1.2", "falsches Datum ! >>>1.2<<<"},
        {"", false, "", "falsches Datum ! >>><<<"},
        {"1.", false, "1.", "falsches Datum ! >>>1.<<<"},
        {"a.b.2024", false, "a.b.2024", "falsches Datum ! >>>a.b.2024<<<"},
        {"1.13.2024", false, "1.13.2024", "falsches Datum ! >>>1.13.2024<<<"},
        {"1.2.20245", false, "1.2.20245", "falsches Datum ! >>>1.2.20245<<<"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.getippt);
        const auto r = datumvervollstaendigen(QString::fromUtf8(f.getippt), 2026);
        EXPECT_EQ(r.gueltig, f.gueltig);
        EXPECT_EQ(r.text, QString::fromUtf8(f.text));
        EXPECT_EQ(r.hinweis, QString::fromUtf8(f.hinweis));
        if (f.gueltig) {
            EXPECT_EQ(datumstext(r.datum), r.text);
        }
    }
}

TEST(Kalenderblatt, AcceptedTextHasFixedCharacterPositions) {
    // Year at characters 7-10, month at 4-5, day at 1-2 (counted from 1).
    const auto r = datumvervollstaendigen("1.2.24", 2026);
    ASSERT_TRUE(r.gueltig);
    EXPECT_EQ(r.text.mid(6, 4), "2024");
    EXPECT_EQ(r.text.mid(3, 2), "02");
    EXPECT_EQ(r.text.left(2), "01");
}

TEST(Kalenderblatt, MonthSheetCells) {
    // February 2027 starts on a Monday and has 28 days: rows 1 to 4 full, rows 5 and 6 empty.
    const auto feb = tagestexte(2027, 2);
    EXPECT_EQ(feb[0][0], " 1");
    EXPECT_EQ(feb[3][6], "28");
    for (int s = 0; s < 7; ++s) {
        EXPECT_TRUE(feb[4][s].isEmpty());
        EXPECT_TRUE(feb[5][s].isEmpty());
    }
    // March 2026 starts on a Sunday: six cells empty before it, the 31st in row 6, column 2.
    const auto mar = tagestexte(2026, 3);
    for (int s = 0; s < 6; ++s) EXPECT_TRUE(mar[0][s].isEmpty());
    EXPECT_EQ(mar[0][6], " 1");
    EXPECT_EQ(mar[1][0], " 2");
    EXPECT_EQ(mar[5][1], "31");
    EXPECT_TRUE(mar[5][2].isEmpty());
}

TEST(Kalenderblatt, DayColours) {
    const auto f = tagesfarben(QDate(2026, 3, 10));  // a Tuesday in row 3
    EXPECT_EQ(f[2][1], tagesfarbe::blau);
    EXPECT_EQ(f[0][6], tagesfarbe::rot);      // Sunday the 1st
    EXPECT_EQ(f[0][0], tagesfarbe::schwarz);  // empty Monday before the 1st
    EXPECT_EQ(f[1][6], tagesfarbe::rot);
    EXPECT_EQ(f[1][5], tagesfarbe::schwarz);
    // A marked Sunday is blue, not red.
    EXPECT_EQ(tagesfarben(QDate(2026, 3, 8))[1][6], tagesfarbe::blau);
}

TEST(Kalenderblatt, MonthTitle) {
    EXPECT_EQ(monatstitel(QDate(2024, 3, 5)), QString::fromUtf8("März 2024"));
    EXPECT_EQ(monatstitel(QDate(100, 1, 1)), "Januar 0100");
    EXPECT_EQ(monatstitel(QDate(1999, 12, 31)), "Dezember 1999");
}

}  // namespace
}  // namespace kalvera
