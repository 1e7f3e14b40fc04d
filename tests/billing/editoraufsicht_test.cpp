/*
 * Tests the editor watch against a real child process, while its timers run on a fake clock. The
 * watch learns the editor's state from two sources, the process itself and the lock file beside
 * the document, and the tests change each of them separately. Timer steps are therefore exact, but
 * the start and end of the process take real time, which is why some checks poll.
 */
#include "billing/editoraufsicht.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <thread>

#include "billing/dokumentfixture.h"
#include "platform/docs/office.h"
#include "platform/os/processes.h"
#include "platform/os/processtable.h"
#include "platform/uicore/fakeclock.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

using testing::fakefenster;

// A real editor process: a stand-in for soffice that stays running until it is ended, started through the
// editor layer with the program's own profile.
class Aufsicht : public ::testing::Test {
  protected:
    void SetUp() override {
        const QString programm = QDir(tmp.path()).filePath(QStringLiteral("soffice"));
        std::ofstream(programm.toStdString())
            << "#!/bin/sh\n[ \"$1\" = --version ] && exit 0\nexec sleep 120\n";
        ::chmod(programm.toLocal8Bit().constData(), 0755);
        editor = std::make_unique<docs::OfficeEditor>(processes, docs::findOffice(tmp.path().toStdString()),
                                                      QDir(tmp.path()).filePath("profil").toStdString());
        dokument = QDir(tmp.path()).filePath(QStringLiteral("r001P1_2025.odt"));
        QFile(dokument).open(QIODevice::WriteOnly);
        // LibreOffice puts a lock file with this name pattern beside a document while it is open.
        // Creating or removing it plays opening and closing the document.
        sperre = QDir(tmp.path()).filePath(QStringLiteral(".~lock.r001P1_2025.odt#"));
        aufsicht = std::make_unique<editoraufsicht>(*editor, uhr, dialoge, fenster);
    }
    void TearDown() override {
        if (pid > 0) (void)processes.end(pid, os::Authority::Program, 100);
    }

    // Repeats the steps of opening a document: start the editor, hand its process to the watch,
    // switch the check timer on and minimise the window. A failed assertion leaves just this
    // helper, with pid still 0.
    void starten() {
        auto p = editor->open(dokument.toStdString());
        ASSERT_TRUE(p.isOk()) << p.status().message;
        pid = p.value();
        aufsicht->halten(pid, dokument);
        aufsicht->wordcheck_an();
        fenster.minimieren();
    }
    void dokument_offen(bool offen) {
        if (offen)
            QFile(sperre).open(QIODevice::WriteOnly);
        else
            QFile::remove(sperre);
    }
    // Ticks the timers until the condition holds, however slow the machine is.
    template <class F>
    bool ticken_bis(F bedingung) {
        // At most 1200 rounds of 50 ms, about a minute of real time. Each round also moves the
        // fake clock by one check interval, so the watch gets a chance to react.
        for (int i = 0; i < 1200; ++i) {
            if (bedingung()) return true;
            uhr.advance(editoraufsicht::kWordcheckMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return bedingung();
    }

    QTemporaryDir tmp;
    os::Processes processes;
    std::unique_ptr<docs::OfficeEditor> editor;
    ui::FakeClock uhr;
    ui::FakeDialogs dialoge;
    fakefenster fenster;
    // Declared after the editor, clock, dialogs and window, and so destroyed before them.
    std::unique_ptr<editoraufsicht> aufsicht;
    QString dokument, sperre;
    int pid = 0;
};

// Without a lock file the editor counts as starting, with one as editing. In neither state may six
// seconds of ticks stop the timer, restore the window or show a dialog.
TEST_F(Aufsicht, EditorStillStartingOrEditingIsLeftAlone) {
    starten();
    EXPECT_EQ(aufsicht->pruefen(), editoraufsicht::zustand::startet);
    uhr.advance(6000);
    EXPECT_TRUE(aufsicht->wordcheck().isActive());
    EXPECT_TRUE(fenster.min);
    dokument_offen(true);
    uhr.advance(6000);
    EXPECT_EQ(aufsicht->pruefen(), editoraufsicht::zustand::bearbeitet);
    EXPECT_TRUE(aufsicht->wordcheck().isActive());
    EXPECT_TRUE(fenster.min);
    EXPECT_TRUE(editor->isRunning(pid));
    EXPECT_TRUE(dialoge.shown().isEmpty());
}

TEST_F(Aufsicht, EditorEndedByTheUserBringsTheWindowBack) {
    starten();
    dokument_offen(true);
    uhr.advance(500);
    ASSERT_EQ(aufsicht->pruefen(), editoraufsicht::zustand::bearbeitet);
    // The user quits the editor.
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    // The killed process does not vanish at once, so the test ticks until the watch has noticed.
    ASSERT_TRUE(ticken_bis([&] { return !aufsicht->wordcheck().isActive(); }));
    EXPECT_FALSE(fenster.min);
    EXPECT_FALSE(aufsicht->gehalten());
    EXPECT_EQ(aufsicht->pruefen(), editoraufsicht::zustand::keiner);
}

// A missing lock file means two things: before the document was ever open the editor is still
// starting, afterwards the user has closed it.
TEST_F(Aufsicht, DocumentClosedButEditorLeftOpenEndsThatEditor) {
    starten();
    dokument_offen(true);
    // This tick lets the watch see the open document. Without it, the removal below would look
    // like an editor that is still starting.
    uhr.advance(500);
    dokument_offen(false);
    uhr.advance(500);
    EXPECT_FALSE(aufsicht->wordcheck().isActive());
    EXPECT_FALSE(fenster.min);
    EXPECT_FALSE(aufsicht->gehalten());
    EXPECT_TRUE(ticken_bis([&] { return !editor->isRunning(pid); }));
}

// The second timer works without a watched editor. It fires at 2000 ms, so nothing has happened at
// 1999 and the window is back one millisecond later.
TEST_F(Aufsicht, ScreenStatusRestoresAMinimisedWindowWithoutEditor) {
    fenster.minimieren();
    uhr.advance(1999);
    EXPECT_TRUE(fenster.min);
    uhr.advance(1);
    EXPECT_FALSE(fenster.min);
    ASSERT_EQ(dialoge.shown().size(), 1);
    EXPECT_EQ(dialoge.last()->text, QStringLiteral(" Kalvera wird reaktiviert!"));
    EXPECT_EQ(dialoge.last()->title, QStringLiteral("Word wurde beendet!"));
    // An editor the program no longer watches is not touched.
    starten();
    // After letting go, the process is the user's own; the window may come back, but the editor
    // keeps running.
    aufsicht->loslassen();
    uhr.advance(4000);
    EXPECT_TRUE(editor->isRunning(pid));
}

// Both 100 and 310 contain soffice, and the later entry wins. The comparison respects case, so
// SOFFICE finds nothing and gives an empty text.
TEST(Lastcpid, LastListedProcessWhoseNameContainsTheText) {
    os::FakeProcessTable t;
    t.entries = {{100, 1, "soffice.bin", {}}, {230, 1, "kalvera", {}}, {310, 1, "soffice.bin", {}}};
    EXPECT_EQ(lastcpid(t, QStringLiteral("soffice")), QStringLiteral("310"));
    EXPECT_EQ(lastcpid(t, QStringLiteral("SOFFICE")), QString());
    EXPECT_EQ(lastcpid(t, QStringLiteral("WINWORD")), QString());
    EXPECT_EQ(tasks(t).size(), 3u);
}

}  // namespace
}  // namespace kalvera
