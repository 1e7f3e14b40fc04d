/*
 * Checks the time stamp and the minute difference against a fake clock, so the results don't
 * depend on when the test runs.
 */
#include "frame/services/zeit.h"

#include <gtest/gtest.h>

#include "frame/context/globale.h"
#include "platform/uicore/fakeclock.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

TEST(Zeit, TimeStampAndMinutesSince) {
    ui::FakeClock uhr(QDateTime(QDate(2024, 3, 5), QTime(0, 10, 7, 450)));
    globale g;
    g.uhr = &uhr;
    EXPECT_EQ(zeitpunkt(g), QDateTime(QDate(2024, 3, 5), QTime(0, 10, 7)));
    // Clock minutes minus given minutes, with no wrap at midnight: 10 - 1430 = -1420 for 23:50.
    // Empty text counts as 00:00.
    const struct {
        const char* uhrzeit;
        int minuten;
    } faelle[] = {{"23:50", -1420}, {"00:10", 0}, {"00:00", 10}, {"01:00", -50}, {"", 10}};
    for (const auto& f : faelle) EXPECT_EQ(diffminuten(g, f.uhrzeit), f.minuten) << f.uhrzeit;
    uhr.set(QDateTime(QDate(2024, 3, 5), QTime(14, 25)));
    EXPECT_EQ(diffminuten(g, "13:10"), 75);
}

}  // namespace
}  // namespace kalvera
