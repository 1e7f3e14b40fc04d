// The real engine on the offscreen platform: a local rule-book page loads and its address comes back.
#include "platform/web/webengineview.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

namespace kalvera::web {
namespace {

TEST(WebEngineView, LoadsALocalRuleBookPage) {
    QTemporaryDir ordner;
    const QString datei = QDir(ordner.path()).filePath(QStringLiteral("01210.htm"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><head><title>01210</title></head><body>Notfallpauschale</body></html>");
    f.close();

    QWidget fenster;
    auto ansicht = createWebEngineView(&fenster);
    bool fertig = false, ok = false;
    QUrl geladen;
    ansicht->loadFinished = [&](const QUrl& u, bool gut) {
        fertig = true;
        ok = gut;
        geladen = u;
    };
    fenster.resize(400, 300);
    ansicht->widget()->resize(400, 300);
    fenster.show();
    ansicht->navigate(QUrl::fromLocalFile(datei));
    // however slow the machine is: wait for the engine's answer, bounded by the test's time-out
    QElapsedTimer t;
    t.start();
    while (!fertig && t.elapsed() < 50000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(fertig);
    EXPECT_TRUE(ok);
    EXPECT_EQ(geladen, QUrl::fromLocalFile(datei));
}

}  // namespace
}  // namespace kalvera::web

// Chromium inside the engine frees some objects through a base of another size; that is the engine's
// own matter, not this program's.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
// What the engine and Qt keep for the life of the process, also when the test runs without the suppression
// file of `make test`.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore\nleak:libQt6Core\nleak:libQt6Gui\nleak:libfontconfig\nleak:libdbus-1\n";
}

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium refuses its sandbox to root; this test alone runs without it then.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    kalvera::web::prepareWebEngine();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
