/*
 * Starts a private X server and window manager, runs single tests again in child processes, and
 * reads or drives the desktop through command-line tools. XDesktop::start brings up the server
 * first, learns its display number through a pipe, and then starts the window manager on that
 * display; the destructor stops both. A child test registers itself just in a process whose
 * environment names it, which is how runChildTest and registerChildTest work together. The window
 * queries parse the text output of xprop and xwininfo.
 */
#include "xdesktop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <vector>

extern char** environ;

namespace kalvera::testing {

namespace {

// Starts a program with its output sent to /dev/null and returns its pid, or 0 if it is not found
// or cannot be started. In the child, keepFd appears as descriptor 3 and closeFd is closed; -1
// leaves either step out. The caller must later reap the pid with stop.
int spawn(const QString& program, const QStringList& args, const QProcessEnvironment& env, int keepFd,
          int closeFd) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return 0;
    std::vector<std::string> storage{path.toStdString()};
    for (const QString& a : args) storage.push_back(a.toStdString());
    std::vector<char*> argv;
    // Pointers are taken after storage is complete, because a growing vector moves its strings and
    // would leave earlier pointers dangling. The environment below follows the same order.
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStorage;
    for (const QString& e : env.toStringList()) envStorage.push_back(e.toStdString());
    std::vector<char*> envp;
    for (auto& s : envStorage) envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&actions, devnull, 1);
    posix_spawn_file_actions_adddup2(&actions, devnull, 2);
    // Closing comes before the copy to 3, because closeFd may itself be number 3; the other way
    // round, the child would lose the descriptor it has just been given.
    if (closeFd >= 0) posix_spawn_file_actions_addclose(&actions, closeFd);
    if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(devnull);
    return rc == 0 ? pid : 0;
}

void stop(int pid) {
    // kill with pid 0 would signal the whole process group of the test program, so 0, which means
    // "not started", must stop here.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // Allows 50 rounds of 20 ms, about one second, for a normal end before SIGKILL. waitpid also
    // reaps the process, so no zombie stays behind.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        QThread::msleep(20);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

QString runTool(const QString& program, const QStringList& args,
                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    // Also false when the program cannot be started. Callers then get an empty text, which they
    // treat like a property that is not there.
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QList<quint64> windowIds(const QString& text) {
    QList<quint64> ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    // Looks just at the text after the first "#": "window id # 0x1e00003, 0x2200007" gives two
    // ids, and a message without "#" gives none.
    for (const auto& m : hex.globalMatch(text.section(u'#', 1))) ids << m.captured().toULongLong(nullptr, 16);
    return ids;
}

}  // namespace

std::unique_ptr<XDesktop> XDesktop::start(Failure* failure, int width, int height) {
    bool serverUp = false;
    // serverUp is captured by reference, so the same lambda reports noServer as true until the
    // display number has been read and as false for the later window manager failures.
    auto fail = [failure, &serverUp](const QString& text) {
        if (failure) *failure = {!serverUp, text};
        return std::unique_ptr<XDesktop>();
    };
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return fail(QStringLiteral("Xvfb is not installed"));
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return fail(QStringLiteral("no pipe for Xvfb"));
    // From here on each early return destroys d, whose destructor stops whatever has been started
    // so far.
    std::unique_ptr<XDesktop> d(new XDesktop);
    // Xvfb picks a free display itself and writes its number to fd 3.
    d->server_ = spawn(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                       QProcessEnvironment::systemEnvironment(), fds[1], fds[0]);
    // The parent must give up its write end. Otherwise the read loop below would wait forever if
    // Xvfb ended without writing a number, since the pipe would never report its end.
    close(fds[1]);
    if (!d->server_) {
        close(fds[0]);
        return fail(QStringLiteral("Xvfb could not be started"));
    }
    QByteArray number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.trimmed().isEmpty()) return fail(QStringLiteral("Xvfb started no display"));
    // "99" and a line break from the pipe become the display name ":99".
    d->display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    serverUp = true;

    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        return fail(QStringLiteral("openbox is not installed"));
    QProcessEnvironment env = d->environment();
    d->windowManager_ = spawn(QStringLiteral("openbox"), {}, env, -1, -1);
    if (!d->windowManager_) return fail(QStringLiteral("openbox could not be started"));
    // The window manager is up once it has announced itself on the root window.
    QElapsedTimer t;
    t.start();
    while (!runTool(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, env)
                .contains(QLatin1String("window id"))) {
        // Each round runs xprop anew; after 15 seconds without an answer the start counts as
        // failed, and d takes the server down with it.
        if (t.elapsed() > 15000) return fail(QStringLiteral("openbox did not come up on ") + d->display_);
        QThread::msleep(50);
    }
    return d;
}

XDesktop::~XDesktop() {
    // The window manager goes first, while the server it is connected to still runs.
    stop(windowManager_);
    stop(server_);
}

QProcessEnvironment XDesktop::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    // Qt is held to the X11 platform, and the Wayland variable is removed, so that a child started
    // from a Wayland session still opens its windows on this display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

namespace {
const char* const childVariable = "KALVERA_CHILD_TEST";

class ChildTest : public ::testing::Test {
  public:
    explicit ChildTest(void (*body)()) : body_(body) {}
    void TestBody() override { body_(); }

  private:
    void (*body_)();
};
}  // namespace

bool registerChildTest(const char* suite, const char* name, const char* file, int line, void (*body)()) {
    const QByteArray wanted = qgetenv(childVariable);
    // Runs during static initialisation, through the macro's constant, so the test is registered
    // before main runs the tests. In a normal run the variable is unset, the comparison fails and
    // the test stays unknown to the framework.
    if (wanted != QByteArray(suite) + '.' + name) return false;
    ::testing::RegisterTest(suite, name, nullptr, nullptr, file, line,
                            [body]() -> ::testing::Test* { return new ChildTest(body); });
    return true;
}

// The name goes to the child twice: in the environment, so that the test gets registered, and in
// the filter, so that no other test runs. exitCode keeps its -1 if the child does not start or
// runs out of time.
ChildRun runChildTest(const QString& testName, const QProcessEnvironment& environment, int timeoutMs) {
    QProcessEnvironment env = environment;
    env.insert(QString::fromLatin1(childVariable), testName);
    // Qt's platform plugins on a real display keep D-Bus allocations for the life of the process.
    if (!env.contains(QStringLiteral("LSAN_OPTIONS")))
        env.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=" KALVERA_LSAN_SUPPRESSIONS));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testName});
    ChildRun r;
    if (!p.waitForStarted(10000)) {
        r.output = QStringLiteral("the test program could not be started again");
        return r;
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.output = QString::fromLocal8Bit(p.readAll()) + QStringLiteral("\n(timed out)");
        return r;
    }
    r.output = QString::fromLocal8Bit(p.readAll());
    // A crashed child has no meaningful exit code, so it is reported as -1 and cannot pass for
    // success.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

QList<quint64> stackingOrder() {
    return windowIds(runTool(QStringLiteral("xprop"),
                             {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
}

quint64 activeWindow() {
    const QList<quint64> ids = windowIds(
        runTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}));
    return ids.isEmpty() ? 0 : ids.front();
}

QRect frameOfClient(quint64 window) {
    // _NET_FRAME_EXTENTS: left, right, top, bottom of the frame around the client.
    const QString extents = runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                              QStringLiteral("_NET_FRAME_EXTENTS")});
    const QStringList e = extents.section(u'=', 1).split(u',', Qt::SkipEmptyParts);
    const QString info =
        runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    auto field = [&info](const char* name) {
        const QRegularExpression re(QLatin1String(name) + QStringLiteral(":\\s*(-?\\d+)"));
        return re.match(info).captured(1).toInt();
    };
    QRect client(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                 field("Height"));
    // With extents 1, 1, 20, 5, a client at (100, 200) of 400 x 300 gives a frame at (99, 180) of
    // 402 x 325. Without four values, the client area is returned as it is.
    if (e.size() == 4)
        client.adjust(-e[0].trimmed().toInt(), -e[2].trimmed().toInt(), e[1].trimmed().toInt(),
                      e[3].trimmed().toInt());
    return client;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        // The condition is tried before the time is checked, so one that already holds succeeds
        // even with a time-out of 0.
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

bool clickAt(int x, int y) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                                        QStringLiteral("click"), QStringLiteral("1")});
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

}  // namespace kalvera::testing
