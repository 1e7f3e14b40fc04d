#pragma once
// Brings SIGTERM (the system's shut-down request) into the event loop: the signal handler only writes a
// byte; the handler given here runs in the program's one thread when the loop reads it.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace kalvera {

class signalwaechter : public QObject {
    Q_OBJECT
  public:
    explicit signalwaechter(std::function<void()> handler, QObject* parent = nullptr);
    ~signalwaechter() override;
    bool aktiv() const { return notifier_ != nullptr; }

  private:
    std::function<void()> handler_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kalvera
