#pragma once
// Test support for checks that need a real desktop: a virtual X server (Xvfb) with a window manager
// (openbox) on a free display, started by the fixture and stopped when it goes; and a way to run one
// test of the current test program once more in a child process with its own environment (on that
// display, or with another LANG), since a Qt program chooses its platform and locale at its start.

#include <QList>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kalvera::testing {

class XDesktop {
  public:
    struct Failure {
        bool noServer = false;  // no X server could be started at all (not installed, refused)
        QString why;
    };
    // Xvfb with a screen of that size and openbox on it; null, with the failure told, when either does
    // not come up.
    static std::unique_ptr<XDesktop> start(Failure* failure, int width = 1600, int height = 1000);
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    QString display() const { return display_; }
    // The environment of a Qt program on this desktop.
    QProcessEnvironment environment() const;

  private:
    XDesktop() = default;
    QString display_;
    int server_ = 0;
    int windowManager_ = 0;
};

struct ChildRun {
    int exitCode = -1;
    QString output;  // stdout and stderr together
};

// Runs the child test "Suite.Name" (see KALVERA_CHILD_TEST) of this test program in a child process
// with the given environment; waits up to timeoutMs.
ChildRun runChildTest(const QString& testName, const QProcessEnvironment& env, int timeoutMs = 45000);

// A test that exists only in the child process that runChildTest starts, so that a normal run (and the
// test list) never sees it. Its body uses the ordinary EXPECT and ASSERT macros.
bool registerChildTest(const char* suite, const char* name, const char* file, int line, void (*body)());
#define KALVERA_CHILD_TEST(suite, name)                                                                    \
    static void suite##_##name##_child();                                                                  \
    [[maybe_unused]] static const bool suite##_##name##_registered =                                       \
        ::kalvera::testing::registerChildTest(#suite, #name, __FILE__, __LINE__, &suite##_##name##_child); \
    static void suite##_##name##_child()

// Read on the display in DISPLAY: the client windows from bottom to top, and the active window (0: none).
QList<quint64> stackingOrder();
quint64 activeWindow();
// The window's frame in screen coordinates as the window manager placed it (xwininfo).
QRect frameOfClient(quint64 window);
// Processes events until the condition holds, however slow the machine is (up to timeoutMs).
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000);
// A real click by the X server at a screen position (xdotool), the way a user's mouse clicks.
bool clickAt(int x, int y);

}  // namespace kalvera::testing
