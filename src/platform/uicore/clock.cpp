/*
 * Reads the system's local time cut to whole seconds and makes timers that hand a QTimer's timeout
 * to the handler kept in the Timer base.
 */
#include "platform/uicore/clock.h"

#include <QTimer>

namespace kalvera::ui {

namespace {
class QtTimer : public Timer {
  public:
    QtTimer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
    }
    void setInterval(int ms) override { timer_.setInterval(ms); }
    int interval() const override { return timer_.interval(); }
    void start() override { timer_.start(); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

  private:
    QTimer timer_;
};
}  // namespace

QDateTime SystemClock::now() const {
    QDateTime t = QDateTime::currentDateTime();
    // The time is rebuilt without its milliseconds, so it is cut and not rounded: 08:00:59.900
    // becomes 08:00:59.
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

std::unique_ptr<Timer> SystemClock::makeTimer() { return std::make_unique<QtTimer>(); }

}  // namespace kalvera::ui
