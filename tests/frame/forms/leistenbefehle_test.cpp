/*
 * Runs the commands behind the bar against a globale whose dialogs and clock are fakes, so no
 * window opens and today is fixed. Each test calls a command and then reads back what FakeDialogs
 * recorded. The calculator and decompression tests work on real files in a temporary folder, which
 * also serves as the program folder sys2008.
 */
#include "frame/forms/leistenbefehle.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "frame/context/globale.h"
#include "platform/image/bitmaps.h"
#include "platform/os/processes.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakeclock.h"
#include "platform/uicore/fakedialogs.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

class Leistenbefehle : public ::testing::Test {
  protected:
    Leistenbefehle() {
        // g only points to the fakes. The fixture is built anew for each test, so the list of
        // shown dialogs starts empty.
        g.dialoge = &dialoge;
        g.uhr = &uhr;
        g.sys2008 = dir.path();
    }
    globale g;
    ui::FakeDialogs dialoge;
    ui::FakeClock uhr{QDateTime(QDate(2024, 12, 24), QTime(9, 30))};
    QTemporaryDir dir;
};

TEST_F(Leistenbefehle, CalendarOnTodayOrTheGivenDate) {
    termine(g);
    datumzeigen(g, QDate(2023, 2, 1));
    ASSERT_EQ(dialoge.shown().size(), 2);
    EXPECT_EQ(dialoge.shown()[0].kind, ui::FakeDialogs::Kind::Calendar);
    EXPECT_EQ(dialoge.shown()[0].date, QDate(2024, 12, 24));
    EXPECT_EQ(dialoge.shown()[1].date, QDate(2023, 2, 1));
}

TEST_F(Leistenbefehle, CalendarSwitchesTheMainWorkspaceToFourDigitYears) {
    tables::Workspace ws{tables::Settings::form(), "haupt"};
    g.hauptarbeitsbereich = &ws;
    EXPECT_FALSE(ws.settings().formats.century);
    termine(g);
    EXPECT_TRUE(ws.settings().formats.century);
    ASSERT_EQ(dialoge.shown().size(), 1);
    EXPECT_EQ(dialoge.last()->date, QDate(2024, 12, 24));
}

TEST_F(Leistenbefehle, ProgressNoteStays) {
    fortschritt(g, 5);
    // The number is padded to three places, so the text keeps its length from 5 to 100 percent.
    EXPECT_EQ(dialoge.standingWaitText(), "...  5% ...");
    fortschritt(g, 100);
    EXPECT_EQ(dialoge.standingWaitText(), "...100% ...");
}

TEST_F(Leistenbefehle, CalculatorOfTheProgramFolder) {
    os::Processes prozesse;
    // The folder holds no calc.exe yet, so there is nothing to start.
    EXPECT_FALSE(rechner(g, prozesse));

    QFile programm(dir.path() + "/calc.exe");
    ASSERT_TRUE(programm.open(QIODevice::WriteOnly));
    programm.write("#!/bin/sh\nexit 0\n");
    // Closed before the start, because a Unix system can refuse to execute a file that is still
    // open for writing. The execute permission below is needed as well.
    programm.close();
    programm.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(rechner(g, prozesse));
}

TEST_F(Leistenbefehle, DecompressionSaysWhetherItWorked) {
    QFile bmp(dir.path() + "/scan.bmp");
    ASSERT_TRUE(bmp.open(QIODevice::WriteOnly));
    bmp.write("BM-Inhalt");
    bmp.close();
    ASSERT_TRUE(bmp_to_pgz(bmp.fileName()));
    // With the bitmap gone, the success below cannot come from the file that was there before.
    ASSERT_TRUE(bmp.remove());

    EXPECT_TRUE(pgz_to_bmp(g, dir.path() + "/scan.pgz"));
    ASSERT_EQ(dialoge.shown().size(), 1);
    EXPECT_EQ(dialoge.last()->kind, ui::FakeDialogs::Kind::WaitWindow);
    EXPECT_EQ(dialoge.last()->text, "pvg_to_bmp ok");
    EXPECT_EQ(dialoge.last()->timeoutMs, 1000);

    // Without this the size check below would also count the note of the successful run.
    dialoge.clear();
    EXPECT_FALSE(pgz_to_bmp(g, dir.path() + "/fehlt.pgz"));
    ASSERT_EQ(dialoge.shown().size(), 1);
    EXPECT_EQ(dialoge.last()->kind, ui::FakeDialogs::Kind::MessageBox);
    EXPECT_TRUE(dialoge.last()->text.startsWith("pvg_to_bmp fehlgeschlagen: "));
    // A failure has to stay long enough to be read, unlike the success note with its fixed second.
    EXPECT_GE(dialoge.last()->timeoutMs, dialoge.minimumReadableMs());
}

}  // namespace
}  // namespace kalvera
