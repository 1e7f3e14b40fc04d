/*
 * Drives the taskbar window with real processes: a "sleep" child is started, found in the grid,
 * selected and ended through the bar's buttons. Command1 refreshes the grid, a selected row puts
 * its process number into Text1, and Command3 acts on that number after a question. Other tests
 * feed Text1 with numbers that must be refused and check the refresh timer. Dialog answers are
 * queued before the click that asks for them.
 */
#include "frame/forms/taskbar.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "frame/context/nutzer.h"
#include "frame/forms/basissteuerelemente.h"
#include "frame/forms/commandbuttonzrk.h"
#include "frame/formtestkontext.h"
#include "platform/os/processes.h"
#include "platform/os/processtable.h"
#include "qstring_druck.h"

namespace kalvera::test {
namespace {

class Taskbar : public ::testing::Test {
  protected:
    formtestkontext k;
    QTemporaryDir dir;
    os::Processes kinder;    // what the test starts
    os::Processes prozesse;  // the bar's
    os::ProcProcessTable tabelle;

    void SetUp() override {
        k.g.sys2008 = dir.path();
        k.g.systemp = dir.path() + "/temp";
        k.g.nutzer = std::make_unique<nutzer>();
        k.g.nutzer->kennzeichen = "AB";
        k.dialoge.setMinimumReadableMs(0);
    }

    // The grid row of the process; -1 when the bar does not list it.
    static int zeilevon(taskbar& bar, int pid) {
        QAbstractItemModel* m = bar.Grid1->model();
        // A grid that was never filled has no model; that counts as not listed.
        if (!m) return -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data().toString().trimmed() == QString::number(pid)) return r;
        return -1;
    }
    // Refreshes until the child shows under its own image, however slow its exec is.
    int kindimbalken(taskbar& bar, int pid) {
        // At most 200 rounds with 10 ms pauses, so a child that never appears gives -1 after two
        // seconds or a little more. The row is looked up again after each click because a refresh
        // can move it.
        for (int i = 0; i < 200; ++i) {
            QTest::mouseClick(bar.Command1, Qt::LeftButton);
            const int r = zeilevon(bar, pid);
            // Between fork and exec a child still carries its parent's image name, so a matching
            // number alone is not enough.
            if (r >= 0 && bar.Grid1->model()->index(r, 0).data().toString().trimmed() == "sleep") return r;
            QThread::msleep(10);
        }
        return -1;
    }
};

TEST_F(Taskbar, RefreshSelectAndKillAChildAfterConfirmation) {
    auto kind = kinder.start("sleep", {"60"});
    ASSERT_TRUE(kind);
    taskbar bar(k.g, prozesse, tabelle);
    bar.show();
    const int zeile = kindimbalken(bar, *kind);
    ASSERT_GE(zeile, 0);
    EXPECT_EQ(bar.Grid1->model()->columnCount(), 5);
    EXPECT_EQ(bar.Grid1->model()->headerData(4, Qt::Horizontal).toString(), "Spn");

    bar.Grid1->setCurrentIndex(bar.Grid1->model()->index(zeile, 0));
    EXPECT_EQ(bar.Text1->text(), QString::number(*kind));

    // No: the child keeps running
    k.dialoge.queueAnswer(ui::Answer::No);
    // The question is asked and answered inside this click.
    QTest::mouseClick(bar.Command3, Qt::LeftButton);
    EXPECT_TRUE(kinder.isRunning(*kind));
    ASSERT_NE(k.dialoge.last(), nullptr);
    EXPECT_EQ(k.dialoge.last()->buttons, ui::Buttons::YesNo);

    k.dialoge.queueAnswer(ui::Answer::Yes);
    QTest::mouseClick(bar.Command3, Qt::LeftButton);
    // Asked of kinder, which started the child: on Unix only the parent can collect the exit
    // status.
    auto ende = kinder.wait(*kind, 5000);
    ASSERT_TRUE(ende);
    // 128 plus the signal number, as shells report it: 15 is SIGTERM, so 143 is expected and not a
    // normal exit.
    EXPECT_EQ(*ende, 128 + 15);
    // Both queued answers were taken, so each click asked its question.
    EXPECT_TRUE(k.dialoge.scriptsUsedUp());
}

TEST_F(Taskbar, KillRefusesWhatIsNoProcessOfTheUsersChoosing) {
    taskbar bar(k.g, prozesse, tabelle);
    // No number, process 1, the 0 that kill() takes as the caller's own process group, the test
    // program itself, and a text that merely begins with a number.
    for (const QString& text : {QString("abc"), QString("1"), QString("0"), QString::number(os::ownPid()),
                                QString("12; rm -rf /")}) {
        k.dialoge.clear();
        bar.Text1->setText(text);
        EXPECT_FALSE(bar.beenden()) << text.toStdString();
        ASSERT_EQ(k.dialoge.shown().size(), 1);
        // A single OK button marks a plain refusal; the confirmation would carry Yes and No.
        EXPECT_EQ(k.dialoge.last()->buttons, ui::Buttons::Ok)
            << "no question asked for " << text.toStdString();
    }
}

TEST_F(Taskbar, SpinnerSetsTheIntervalAndHideStopsTheTimer) {
    taskbar* bar = taskshow(k.g, prozesse, tabelle, nullptr);
    EXPECT_TRUE(bar->Timer1->isActive());
    bar->Spinner1->setValue(3);
    // The spinner counts seconds, the timer milliseconds.
    EXPECT_EQ(bar->Timer1->interval(), 3000);
    bar->Spinner1->setValue(0);
    // Zero is raised to 1, as a QTimer with interval 0 fires on every pass of the event loop.
    EXPECT_EQ(bar->Spinner1->value(), 1);
    EXPECT_EQ(bar->Timer1->interval(), 1000);
    QTest::mouseClick(bar->Command2, Qt::LeftButton);
    EXPECT_FALSE(bar->Timer1->isActive());
    EXPECT_FALSE(bar->isVisible());
    // Command2 only hides the bar, and it was made without a parent, so the test deletes it.
    delete bar;
}

}  // namespace
}  // namespace kalvera::test
