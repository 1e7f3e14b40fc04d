/*
 * Pins down how the fake clock and its timers behave, so that code using time can be tested
 * without waiting. Time stands still until advance or set is called, and advance runs the handlers
 * that fall due on the way, each seeing the time of its own tick. The last test checks the real
 * clock for whole seconds.
 */
#include <gtest/gtest.h>

#include "platform/uicore/fakeclock.h"

using namespace kalvera::ui;

TEST(FakeClock, NowHasWholeSecondsAndMovesOnlyWhenTold) {
    FakeClock c(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 400)));
    EXPECT_EQ(c.now(), QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
    // 59.400 s plus 700 ms is 0.100 s past midnight. The hidden milliseconds therefore count,
    // although now() leaves them out; from a plain 59 s, the day would not have changed.
    c.advance(700);
    EXPECT_EQ(c.now(), QDateTime(QDate(2024, 3, 6), QTime(0, 0, 0)));
    EXPECT_EQ(c.today(), QDate(2024, 3, 6));
    c.set(QDateTime(QDate(2025, 1, 1), QTime(12, 0)));
    EXPECT_EQ(c.today(), QDate(2025, 1, 1));
}

TEST(FakeClock, TimeOutTimerStopsItselfAtThe31stTick) {
    FakeClock c;
    auto wecker = c.makeTimer();
    int wartezeit = 0;
    QDateTime closedAt;
    wecker->setInterval(1000);
    wecker->setHandler([&] {
        if (++wartezeit > 30) {
            wecker->stop();
            closedAt = c.now();
        }
    });
    const QDateTime opened = c.now();
    wecker->start();
    // At 30999 ms, 30 ticks have run and 30 > 30 is false; the last millisecond brings tick 31,
    // which stops the timer.
    c.advance(30999);
    EXPECT_EQ(wartezeit, 30);
    EXPECT_FALSE(closedAt.isValid());
    c.advance(1);
    EXPECT_EQ(wartezeit, 31);
    EXPECT_EQ(opened.secsTo(closedAt), 31);
    EXPECT_FALSE(wecker->isActive());
    c.advance(60000);
    EXPECT_EQ(wartezeit, 31);
}

TEST(FakeClock, HandlerRetimesItsTimerAndTimersFireInTimeOrder) {
    FakeClock c;
    const QDateTime t0 = c.now();
    QStringList log;
    auto automat = c.makeTimer();
    auto wecker = c.makeTimer();
    automat->setInterval(1000);
    automat->setHandler([&] {
        log << QString("automat %1").arg(t0.secsTo(c.now()));
        // The new interval counts from the running tick: 1, then 11 and 21, while the other timer
        // keeps to multiples of 4.
        automat->setInterval(10000);  // one second, then every ten
    });
    wecker->setInterval(4000);
    wecker->setHandler([&] { log << QString("wecker %1").arg(t0.secsTo(c.now())); });
    automat->start();
    wecker->start();
    c.advance(21000);
    EXPECT_EQ(log, (QStringList{"automat 1", "wecker 4", "wecker 8", "automat 11", "wecker 12", "wecker 16",
                                "wecker 20", "automat 21"}));
}

TEST(FakeClock, TimersStopDieAndZeroIntervalsFireOncePerAdvance) {
    FakeClock c;
    int a = 0, z = 0;
    auto ta = c.makeTimer();
    ta->setInterval(100);
    ta->setHandler([&] { ++a; });
    ta->start();
    c.advance(250);
    // Ticks fall at 100 and 200 ms; the remaining 50 ms are not enough for a third.
    EXPECT_EQ(a, 2);
    ta->stop();
    c.advance(1000);
    EXPECT_EQ(a, 2);
    ta->start();  // restarts the full interval from now
    c.advance(99);
    EXPECT_EQ(a, 2);
    c.advance(1);
    EXPECT_EQ(a, 3);

    auto tz = c.makeTimer();
    tz->setInterval(0);
    tz->setHandler([&] { ++z; });
    tz->start();
    c.advance(10);
    c.advance(10);
    // One call for each advance, whatever its length; otherwise an interval of 0 would never let
    // advance finish.
    EXPECT_EQ(z, 2);

    std::unique_ptr<Timer> self = c.makeTimer();
    self->setInterval(10);
    self->setHandler([&] { self.reset(); });  // a handler may destroy its own timer
    self->start();
    // 100 ms has room for ten ticks, but the timer is gone after the first, and advance must cope
    // with that.
    c.advance(100);
    EXPECT_EQ(self, nullptr);
}

TEST(SystemClock, WholeSeconds) {
    SystemClock c;
    const QDateTime now = c.now();
    EXPECT_EQ(now.time().msec(), 0);
    // A difference of one second is allowed, because the second may change between the two
    // readings.
    EXPECT_LE(qAbs(now.secsTo(QDateTime::currentDateTime())), 1);
    EXPECT_EQ(c.today(), now.date());
}
