/*
 * Routes SIGTERM through a local socket pair into a QSocketNotifier, whose slot calls the handler.
 * The pair and the previous signal action sit at file scope because a plain signal handler
 * receives no object.
 */
#include "frame/app/signalwaechter.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace kalvera {

namespace {
int paar[2] = {-1, -1};
struct sigaction vorher {};

void beiSignal(int) {
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(paar[0], &c, 1);
}
}  // namespace

signalwaechter::signalwaechter(std::function<void()> handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
    if (paar[0] >= 0) return;  // one watcher per process
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, paar) != 0) {
        paar[0] = paar[1] = -1;
        return;
    }
    struct sigaction sa {};
    sa.sa_handler = beiSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, &vorher);
    notifier_ = new QSocketNotifier(paar[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char c;
        [[maybe_unused]] ssize_t n = ::read(paar[1], &c, 1);
        if (handler_) handler_();
    });
}

signalwaechter::~signalwaechter() {
    // A watcher that found the pair taken, or got none, has no notifier and must leave the shared
    // state alone.
    if (!notifier_) return;
    ::sigaction(SIGTERM, &vorher, nullptr);
    delete notifier_;
    ::close(paar[0]);
    ::close(paar[1]);
    // The value -1 marks the pair as free, so a later watcher can start.
    paar[0] = paar[1] = -1;
}

}  // namespace kalvera
