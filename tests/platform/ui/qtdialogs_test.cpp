/*
 * Runs the real modal dialogs and answers them from inside their own event loops. A dialog call
 * blocks until the dialog ends, so each test first queues a callback with onDialog and then makes
 * the call; the callback finds the open dialog, clicks or types, and the test checks the returned
 * answer. Controls are found by object name, which makes those names part of what is tested. The
 * last test checks which window owns a dialog as forms open and close.
 */
#include "platform/ui/qtdialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/ui/accessible.h"
#include "platform/ui/form.h"
#include "platform/ui/formregistry.h"

using namespace kalvera::ui;

namespace {

// The dialog on top, once it is up.
QWidget* topDialog() {
    // Gives null when no modal dialog is up, so callbacks test the pointer before they use it.
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return nullptr;
}

// Runs f on the shown dialog as soon as the dialog's event loop runs.
void onDialog(int ms, std::function<void(QWidget*)> f) {
    // The dialog is looked up when the timer fires, not when it is set, because it does not exist
    // yet at the time of this call. The callback must be queued before the blocking dialog call,
    // or nothing would answer the dialog.
    QTimer::singleShot(ms, qApp, [f = std::move(f)] { f(topDialog()); });
}

}  // namespace

TEST(QtDialogs, MessageBoxTimesOut) {
    QtDialogs d;
    Message m{"Das Pogramm wurde mehrfach gestartet!", "Hinweis bei 2 Nutzern"};
    m.timeoutMs = 30;
    EXPECT_EQ(d.messageBox(m), Answer::TimedOut);
}

TEST(QtDialogs, ExplainingMessageStaysForTheMinimum) {
    QtDialogs d;
    d.setMinimumReadableMs(300);
    Message m{"Anmeldename ist falsch!", "Kalvera"};
    // The 2 ms asked for would end the box long before the look at 100 ms. Since the message
    // explains something, the minimum of 300 ms holds instead, and the box is still up then.
    m.timeoutMs = 2;
    m.explains = true;
    bool upAfter100 = false;
    onDialog(100, [&](QWidget* w) { upAfter100 = w != nullptr; });
    EXPECT_EQ(d.messageBox(m), Answer::TimedOut);
    EXPECT_TRUE(upAfter100);
}

TEST(QtDialogs, MessageBoxAnswersTheClickedOrDefaultButton) {
    // The default button counts from 1: YesNo with 2 makes Enter answer No, and OkCancel with 1
    // makes it answer Ok.
    struct Case {
        Buttons buttons;
        int defaultButton;
        const char* click;  // objectName of the button to click; null: press Enter
        Answer answer;
    } cases[] = {
        {Buttons::YesNo, 1, "nein", Answer::No},
        {Buttons::YesNoCancel, 1, "abbrechen", Answer::Cancel},
        {Buttons::RetryCancel, 1, "wiederholen", Answer::Retry},
        {Buttons::YesNo, 2, nullptr, Answer::No},
        {Buttons::OkCancel, 1, nullptr, Answer::Ok},
    };
    QtDialogs d;
    for (const auto& c : cases) {
        QString title;
        onDialog(0, [&](QWidget* w) {
            // A failed ASSERT leaves just this lambda, not the test. The box then stays open until
            // its time-out of 2000 ms, and the answer check below fails as well.
            ASSERT_NE(w, nullptr);
            title = w->windowTitle();
            if (c.click) {
                auto* b = w->findChild<QPushButton*>(c.click);
                ASSERT_NE(b, nullptr) << c.click;
                b->click();
            } else {
                QTest::keyClick(w, Qt::Key_Return);
            }
        });
        Message m{"Frage", "-PV-", c.buttons, Icon::Question, c.defaultButton};
        m.timeoutMs = 2000;  // a fault must not hang the test
        EXPECT_EQ(d.messageBox(m), c.answer) << (c.click ? c.click : "Enter");
        EXPECT_EQ(title, "-PV-");
    }
}

TEST(QtDialogs, WaitWindowsEndByTimeOrKey) {
    QtDialogs d;
    // ends by itself (a hang ends the test by its time-out) and leaves no window behind
    d.waitWindow("Sprachparameter>>>L:E<<<", 30);
    // Top-level widgets may still exist after the wait, so the check is that none of them is
    // visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();

    bool wasUp = false;
    onDialog(20, [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        wasUp = true;
        // waitForKey is given no time limit, so this key press is what lets it return.
        QTest::keyClick(w, Qt::Key_Space);
    });
    d.waitForKey("S2 ist kein string");
    EXPECT_TRUE(wasUp);
}

TEST(QtDialogs, MessageWindowClosesByItsButtonOrTimeOut) {
    QtDialogs d;
    d.timedMessage("(ZRK):Hinweis", "Text", 30);  // returns by its time-out

    onDialog(20, [](QWidget* w) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "(ZRK):Hinweis");
        auto* b = w->findChild<QPushButton*>("beenden");
        ASSERT_NE(b, nullptr);
        b->click();
    });
    // With 0 in place of the 30 ms above, this call relies on the queued click on "beenden" to
    // return.
    d.timedMessage("(ZRK):Hinweis", "Text", 0);
}

TEST(QtDialogs, NonWaitingWaitWindowStandsUntilReplacedOrCleared) {
    QtDialogs d;
    d.showWaitWindow("Auto-Start!");
    // A QPointer turns null when its widget is deleted, so the check after the second
    // showWaitWindow holds whether the first window was destroyed or merely hidden.
    QPointer<QWidget> first = d.standingWaitWindow();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    d.showWaitWindow("Neustart wird  ausgelöst...");
    EXPECT_FALSE(first && first->isVisible());
    ASSERT_TRUE(d.standingWaitWindow());
    // The two blanks in the text must come through unchanged in the spoken name.
    EXPECT_EQ(spokenName(d.standingWaitWindow()), "Neustart wird  ausgelöst...");
    d.clearWaitWindow();
    EXPECT_EQ(d.standingWaitWindow(), nullptr);
}

TEST(QtDialogs, CalendarReturnsThePickedDateOrNothing) {
    QtDialogs d;
    onDialog(0, [](QWidget* w) {
        ASSERT_NE(w, nullptr);
        auto* cal = w->findChild<QCalendarWidget*>("kalenderblatt");
        ASSERT_NE(cal, nullptr);
        // The calendar opens on the date passed in; picking the 31st and pressing "ok" must return
        // the new date, not this one.
        EXPECT_EQ(cal->selectedDate(), QDate(2024, 12, 24));
        cal->setSelectedDate(QDate(2024, 12, 31));
        w->findChild<QPushButton*>("ok")->click();
    });
    EXPECT_EQ(d.calendar(QDate(2024, 12, 24)), std::optional<QDate>(QDate(2024, 12, 31)));

    onDialog(0, [](QWidget* w) {
        ASSERT_NE(w, nullptr);
        w->findChild<QPushButton*>("abbrechen")->click();
    });
    EXPECT_EQ(d.calendar(QDate(2024, 12, 24)), std::nullopt);
}

TEST(QtDialogs, MemoWindowGivesTheEditedTextOnlyAfterOk) {
    QtDialogs d;
    QString title, opened;
    QStringList misnamed;
    onDialog(0, [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        title = w->windowTitle();
        misnamed = misnamedControls(w);
        auto* editor = w->findChild<QPlainTextEdit*>("memotext");
        ASSERT_NE(editor, nullptr);
        opened = editor->toPlainText();
        EXPECT_FALSE(editor->overwriteMode());
        // several lines: Enter breaks the line and does not end the window
        editor->moveCursor(QTextCursor::End);
        // The cursor was moved to the end first, so the break and the typed word follow the old
        // text: "Husten" becomes "Husten\nFieber".
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, "Fieber");
        ASSERT_TRUE(w->isVisible());
        w->findChild<QPushButton*>("ok")->click();
    });
    EXPECT_EQ(d.memoEdit("diagnose", "Husten"), std::optional<QString>("Husten\nFieber"));
    EXPECT_EQ(title, "diagnose");
    EXPECT_EQ(opened, "Husten");
    EXPECT_TRUE(misnamed.isEmpty()) << misnamed.join('\n').toStdString();

    // typed, then cancelled, closed or left by Escape: nothing
    const std::function<void(QWidget*)> ends[] = {
        [](QWidget* w) { w->findChild<QPushButton*>("abbrechen")->click(); },
        [](QWidget* w) { w->close(); },
        [](QWidget* w) { QTest::keyClick(w->findChild<QPlainTextEdit*>("memotext"), Qt::Key_Escape); },
    };
    for (const auto& end : ends) {
        // Text is typed before each way of leaving, so nullopt shows that the edit is dropped and
        // not handed back. Capturing end by reference works because memoEdit returns within the
        // same pass of the loop.
        onDialog(0, [&](QWidget* w) {
            ASSERT_NE(w, nullptr);
            QTest::keyClicks(w->findChild<QPlainTextEdit*>("memotext"), "xyz");
            end(w);
        });
        EXPECT_EQ(d.memoEdit("diagnose", "Husten"), std::nullopt);
    }
}

TEST(QtDialogs, DialogsBelongToTheActiveForm) {
    QWidget main;
    main.show();
    FormRegistry forms;
    QtDialogs d(&main, &forms);
    EXPECT_EQ(d.owner(), &main);  // no form open: the main window

    Form f("pv_run");
    forms.showModeless(&f);
    EXPECT_EQ(d.owner(), &f);
    QWidget* boxParent = nullptr;
    onDialog(0, [&](QWidget* w) {
        // The parent is noted while the box is up, since the box cannot be reached through
        // topDialog once messageBox has returned.
        boxParent = w ? w->parentWidget() : nullptr;
        if (w) static_cast<QDialog*>(w)->reject();
    });
    d.messageBox({"Datensatz wirklich löschen?", "Kalvera", Buttons::YesNo});
    EXPECT_EQ(boxParent, &f);
    d.showWaitWindow("Daten werden geladen ...");
    EXPECT_EQ(d.standingWaitWindow()->parentWidget(), &f);
    d.clearWaitWindow();

    // Once the form is released, the owner must fall back to the main window, or later dialogs
    // would hang on a form that is gone.
    f.release();
    EXPECT_EQ(d.owner(), &main);
}
