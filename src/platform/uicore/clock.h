#pragma once
// Time as the program sees it: today's date, the current moment to the whole second, and the timers of
// the forms. The system clock uses the real time and QTimer; FakeClock (fakeclock.h) lets a test set the
// time and move it forward, firing the timers that fall due on the way.

#include <QDate>
#include <QDateTime>
#include <functional>
#include <memory>

namespace kalvera::ui {

// A repeating timer. A handler may stop, restart or re-time its own timer.
class Timer {
  public:
    virtual ~Timer() = default;
    void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    // Changing the interval of a running timer restarts it with the new interval.
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

  protected:
    void fire() {
        // A copy, as the handler may destroy this timer.
        auto handler = handler_;
        if (handler) handler();
    }

  private:
    std::function<void()> handler_;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;  // whole seconds
    QDate today() const { return now().date(); }
    virtual std::unique_ptr<Timer> makeTimer() = 0;
};

class SystemClock : public Clock {
  public:
    QDateTime now() const override;
    std::unique_ptr<Timer> makeTimer() override;
};

}  // namespace kalvera::ui
