#pragma once
// Decoration of the login form: bubbles rising over the whole background of a form, one step every
// 100 ms from the creation of the container until its form closes.

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

namespace kalvera {

namespace ui {
class Clock;
class Timer;
}  // namespace ui

class blasen : public QWidget {
  public:
    struct form {  // one of the twelve bubbles
        QWidget* shape = nullptr;
        QColor randfarbe;
        bool undurchsichtig = false;
    };

    // `zufall` answers numbers from 0 to 1 (the random start places); the timer comes from `uhr`.
    blasen(QWidget* formular, ui::Clock& uhr, std::function<double()> zufall = {});
    ~blasen() override;

    double dy = 10;  // rise per tick
    bool gestartet = false;

    // One tick of Timer1.
    void schritt();
    const std::array<form, 12>& formen() const { return formen_; }

  private:
    std::array<form, 12> formen_;
    std::unique_ptr<ui::Timer> timer1_;
    std::function<double()> zufall_;
};

}  // namespace kalvera
