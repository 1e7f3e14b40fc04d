#pragma once
// A clock for tests: the time stands until the test moves it. advance() walks forward to each moment a
// timer falls due, in time order, sets the clock to it and fires the timer, so a form's timers run
// exactly as they would in real time, without waiting.

#include <QList>

#include "platform/uicore/clock.h"

namespace kalvera::ui {

class FakeClock : public Clock {
  public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    QDateTime now() const override;
    std::unique_ptr<Timer> makeTimer() override;

    // Sets the time without firing any timer; running timers keep their remaining time.
    void set(const QDateTime& moment);
    // Moves the time forward by ms, firing due timers on the way. A timer with interval 0 fires once
    // per call.
    void advance(qint64 ms);

  private:
    class FakeTimer;
    friend class FakeTimer;

    QDateTime base_;
    qint64 elapsedMs_ = 0;  // since base_; timers fall due in the same count
    QList<FakeTimer*> timers_;
};

}  // namespace kalvera::ui
