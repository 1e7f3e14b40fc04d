/*
 * Checks two rules that depend on the date: the catalogue change offered in 2017 and the points
 * for 1210. Both take the clock as a parameter, so year boundaries can be set exactly.
 */
#include "billing/ebmkatalogpflege.h"

#include <gtest/gtest.h>

#include "platform/ui/fakeclock.h"

namespace kalvera {
namespace {

ebmzeile kat(const char* code, const char* text) {
    ebmzeile z;
    z.cebmkey = QString::fromUtf8(code);
    z.leistung = QString::fromUtf8(text);
    z.satznr = 7;
    return z;
}

TEST(Ebmanpassung, RenamesOnlyIn2017) {
    // 01206 is found although it is not the first row, and the changed row keeps its satznr of 7.
    const ebmkatalog k({kat("01210", "a"), kat("01206", "01206 - alt")});
    ui::FakeClock uhr(QDateTime(QDate(2017, 5, 2), QTime(9, 0)));
    const auto z = ebmanpassung(k, uhr);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->cebmkey, QStringLiteral("01207"));
    EXPECT_EQ(z->leistung, QStringLiteral("01207 - Abkl.-pauschale  nachts, an Wo.-enden u. Feiertagen"));
    EXPECT_EQ(z->satznr, 7);

    uhr.set(QDateTime(QDate(2018, 1, 1), QTime(0, 0)));
    EXPECT_FALSE(ebmanpassung(k, uhr));
    uhr.set(QDateTime(QDate(2017, 12, 31), QTime(23, 59)));
    // Still 2017 by one minute, but without a 01206 there is nothing to rename.
    EXPECT_FALSE(ebmanpassung(ebmkatalog({kat("01207", "x")}), uhr));
}

TEST(Modify1210, PointsByTheContactDate) {
    ui::FakeClock uhr(QDateTime(QDate(2025, 2, 10), QTime(10, 0)));
    // The change lies between 31.03.2016 with 127 and 01.04.2016 with 120.
    const std::pair<const char*, int> faelle[] = {
        {"31.03.2016", 127}, {"01.04.2016", 120}, {"15.01.2017", 120},
        {"03.02.2025", 120}, {"02.01.2014", 127}, {"", 120},  // no date yet: today's
        {"  .  .    ", 120},
    };
    for (const auto& [text, punkte] : faelle)
        EXPECT_EQ(modify1210(QString::fromUtf8(text), uhr), punkte) << text;
    // Without a date the clock decides, so 2015 gives 127.
    uhr.set(QDateTime(QDate(2015, 6, 1), QTime(10, 0)));
    EXPECT_EQ(modify1210(QString(), uhr), 127);
}

}  // namespace
}  // namespace kalvera
