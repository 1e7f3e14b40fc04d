/*
 * Keeps the time as a base moment plus the milliseconds elapsed since, and the due moments of the
 * timers in that same count. A timer enters itself in the clock's list when built and leaves it
 * when destroyed, and advance searches that list for the next one due. The clock's destructor cuts
 * the link, so a timer may outlive its clock.
 */
#include "platform/uicore/fakeclock.h"

#include <limits>

namespace kalvera::ui {

class FakeClock::FakeTimer : public Timer {
  public:
    explicit FakeTimer(FakeClock* clock) : clock_(clock) { clock_->timers_ << this; }
    ~FakeTimer() override {
        if (clock_) clock_->timers_.removeOne(this);
    }

    void setInterval(int ms) override {
        interval_ = ms < 0 ? 0 : ms;
        // A restart counts the new interval from the present moment, not from the last firing.
        if (active_) start();
    }
    int interval() const override { return interval_; }
    void start() override {
        active_ = true;
        due_ = clock_ ? clock_->elapsedMs_ + interval_ : 0;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }

    FakeClock* clock_;
    int interval_ = 0;
    bool active_ = false;
    qint64 due_ = 0;
    bool firedThisAdvance_ = false;

    using Timer::fire;
};

FakeClock::FakeClock(QDateTime start) : base_(std::move(start)) {}

FakeClock::~FakeClock() {
    for (FakeTimer* t : timers_) t->clock_ = nullptr;
}

QDateTime FakeClock::now() const {
    QDateTime t = base_.addMSecs(elapsedMs_);
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

std::unique_ptr<Timer> FakeClock::makeTimer() { return std::make_unique<FakeTimer>(this); }

void FakeClock::set(const QDateTime& moment) {
    // The count begins again at 0, so a timer due at 5000 with 3000 elapsed becomes due at 2000.
    for (FakeTimer* t : timers_) t->due_ -= elapsedMs_;
    base_ = moment;
    elapsedMs_ = 0;
}

void FakeClock::advance(qint64 ms) {
    const qint64 target = elapsedMs_ + (ms < 0 ? 0 : ms);
    for (FakeTimer* t : timers_) t->firedThisAdvance_ = false;
    for (;;) {
        // The earliest due timer; among equal moments the one created first, as the list keeps them.
        FakeTimer* next = nullptr;
        qint64 best = std::numeric_limits<qint64>::max();
        for (FakeTimer* t : timers_) {
            if (!t->active_ || t->due_ > target) continue;
            // With interval 0 the due moment never moves on, so without this check the loop would
            // not end.
            if (t->interval_ == 0 && t->firedThisAdvance_) continue;
            if (t->due_ < best) {
                best = t->due_;
                next = t;
            }
        }
        if (!next) break;
        if (best > elapsedMs_) elapsedMs_ = best;
        // The next due moment is set before the handler runs, so that a restart made there stands,
        // and the timer is not touched afterwards.
        next->due_ += next->interval_;
        next->firedThisAdvance_ = true;
        next->fire();  // may stop, restart, re-time or destroy any timer
    }
    elapsedMs_ = target;
}

}  // namespace kalvera::ui
