/*
 * Checks that contact dates up to 31.03.2016 give 127 points and dates from 01.04.2016 give 120,
 * while a blank date is judged by the clock.
 */
#include "billing/modify1210.h"

#include <gtest/gtest.h>

#include "platform/uicore/fakeclock.h"

namespace kalvera {
namespace {

TEST(Modify1210, PointsByTheContactDate) {
    ui::FakeClock uhr(QDateTime(QDate(2025, 2, 10), QTime(10, 0)));
    const std::pair<const char*, int> faelle[] = {
        {"31.03.2016", 127}, {"01.04.2016", 120}, {"15.01.2017", 120},
        {"03.02.2025", 120}, {"02.01.2014", 127}, {"", 120},  // no date yet: today's
        {"  .  .    ", 120},
    };
    for (const auto& [text, punkte] : faelle)
        EXPECT_EQ(modify1210(QString::fromUtf8(text), uhr), punkte) << text;
    // With the clock set back to 2015, a missing date gives 127.
    uhr.set(QDateTime(QDate(2015, 6, 1), QTime(10, 0)));
    EXPECT_EQ(modify1210(QString(), uhr), 127);
}

}  // namespace
}  // namespace kalvera
