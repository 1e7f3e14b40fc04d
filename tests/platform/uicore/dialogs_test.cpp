#include <gtest/gtest.h>

#include "platform/uicore/fakedialogs.h"

using namespace kalvera::ui;
using Kind = FakeDialogs::Kind;

TEST(FakeDialogs, RecordsWhatWasShownAndAnswersFromTheScript) {
    FakeDialogs d;
    d.queueAnswer(Answer::No);
    d.queueInput(QStringLiteral("ZRK"));
    d.queueDate(QDate(2024, 12, 24));
    d.queueFile(QStringLiteral("hilfe/index.htm"));
    d.queueMemo(QStringLiteral("Husten\nFieber"));

    // The default button counts from 1, so 2 marks No here. The result is No because it was
    // queued, not because of that default.
    EXPECT_EQ(d.messageBox({"Datensatz wirklich löschen?", "-PV-", Buttons::YesNo, Icon::Question, 2}),
              Answer::No);
    EXPECT_EQ(d.inputBox("Kennzeichen", "Neu", "AB"), std::optional<QString>("ZRK"));
    EXPECT_EQ(d.calendar(QDate(2024, 1, 1)), std::optional<QDate>(QDate(2024, 12, 24)));
    EXPECT_EQ(d.openFile("Hilfe", {"HTM"}, "hilfe"), std::optional<QString>("hilfe/index.htm"));
    // The memo reply is still queued at this point, so the check can tell a partly used script
    // from an empty one.
    EXPECT_FALSE(d.scriptsUsedUp());
    EXPECT_EQ(d.memoEdit("diagnose", "Husten"), std::optional<QString>("Husten\nFieber"));
    EXPECT_TRUE(d.scriptsUsedUp());

    // Fatal on purpose: the lines below index up to entry 4 and would read past the end of a
    // shorter list.
    ASSERT_EQ(d.shown().size(), 5);
    const auto& box = d.shown()[0];
    EXPECT_EQ(box.kind, Kind::MessageBox);
    EXPECT_EQ(box.text, "Datensatz wirklich löschen?");
    EXPECT_EQ(box.title, "-PV-");
    EXPECT_EQ(box.buttons, Buttons::YesNo);
    EXPECT_EQ(box.icon, Icon::Question);
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(d.shown()[1].preset, "AB");
    EXPECT_EQ(d.shown()[2].date, QDate(2024, 1, 1));
    EXPECT_EQ(d.shown()[3].extensions, QStringList{"HTM"});
    EXPECT_EQ(d.shown()[3].folder, "hilfe");
    EXPECT_EQ(d.shown()[4].kind, Kind::MemoEdit);
    EXPECT_EQ(d.shown()[4].title, "diagnose");
    EXPECT_EQ(d.shown()[4].text, "Husten");  // the text the window opened with
}

TEST(FakeDialogs, UnscriptedCallsTakeTheDefaultOrCancel) {
    struct Case {
        Buttons buttons;
        int defaultButton;
        // With nothing queued, the default button picks the answer from its set: YesNo with 2
        // gives No, YesNoCancel with 3 gives Cancel.
        Answer answer;
    } cases[] = {
        {Buttons::Ok, 1, Answer::Ok},
        {Buttons::YesNo, 1, Answer::Yes},
        {Buttons::YesNo, 2, Answer::No},
        {Buttons::YesNoCancel, 3, Answer::Cancel},
        {Buttons::RetryCancel, 1, Answer::Retry},
        {Buttons::OkCancel, 5, Answer::Ok},  // out of range: first button
    };
    FakeDialogs d;
    for (const auto& c : cases) {
        Message m{"?", "t", c.buttons};
        m.defaultButton = c.defaultButton;
        EXPECT_EQ(d.messageBox(m), c.answer);
    }
    // Dialogs that return a value have no default to fall back on. They report a cancel as
    // nullopt, which stays distinct from an empty text.
    EXPECT_EQ(d.inputBox("p", "t", {}), std::nullopt);
    EXPECT_EQ(d.calendar(QDate(2024, 1, 1)), std::nullopt);
    EXPECT_EQ(d.openFile("t", {}, {}), std::nullopt);
    EXPECT_EQ(d.memoEdit("diagnose", "Husten"), std::nullopt);
}

TEST(FakeDialogs, ExplainingMessagesStayUpLongEnoughToBeRead) {
    struct Case {
        int requested;
        bool explains;
        int minimum;
        // The minimum lifts a time only if the message explains something and asked for a time
        // other than 0. So 2 becomes 3000 or 1500 depending on the minimum, 5000 stays, a plain 2
        // stays 2, and 0 stays 0.
        int effective;
    } cases[] = {
        {2, true, 3000, 3000},    {1, true, 3000, 3000}, {2, false, 3000, 2},
        {5000, true, 3000, 5000}, {0, true, 3000, 0},    {2, true, 1500, 1500},
    };
    FakeDialogs d;
    for (const auto& c : cases) {
        d.setMinimumReadableMs(c.minimum);
        Message m{"Das Pogramm wurde mehrfach gestartet!", "Hinweis"};
        m.timeoutMs = c.requested;
        m.explains = c.explains;
        d.messageBox(m);
        EXPECT_EQ(d.last()->timeoutMs, c.effective) << c.requested << " " << c.explains;
        // The caller's own value is recorded beside the effective one, so a raised time remains
        // recognisable.
        EXPECT_EQ(d.last()->requestedTimeoutMs, c.requested);
    }
}

TEST(FakeDialogs, WaitWindows) {
    FakeDialogs d;
    d.showWaitWindow("Neustart wird  ausgelöst...");
    EXPECT_EQ(d.standingWaitText(), "Neustart wird  ausgelöst...");
    d.showWaitWindow("Auto-Start!");
    EXPECT_EQ(d.standingWaitText(), "Auto-Start!");
    d.waitWindow("Positionen wurden bereinigt!", 1000);
    EXPECT_EQ(d.standingWaitText(), "");  // cleared by the next wait window
    d.showWaitWindow("x");
    d.clearWaitWindow();
    EXPECT_EQ(d.standingWaitText(), "");
    d.waitForKey("S1 ist kein string");
    d.timedMessage("(ZRK):Meldung", "Text", 2000);

    const QList<Kind> kinds = {Kind::ShowWaitWindow, Kind::ShowWaitWindow,  Kind::WaitWindow,
                               Kind::ShowWaitWindow, Kind::ClearWaitWindow, Kind::WaitForKey,
                               Kind::TimedMessage};
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(d.shown().size(), kinds.size());
    for (qsizetype i = 0; i < kinds.size(); ++i) EXPECT_EQ(d.shown()[i].kind, kinds[i]) << i;
    EXPECT_EQ(d.shown()[2].timeoutMs, 1000);
    EXPECT_EQ(d.shown()[6].title, "(ZRK):Meldung");
    EXPECT_EQ(d.shown()[6].timeoutMs, 2000);
}

TEST(FakeDialogs, TitlesMadeOfNothingShowTheProgramsName) {
    FakeDialogs d;
    d.messageBox({"Daten wurden geändert; Bitte erst speichern!", ""});
    d.messageBox({"Anmeldename ist falsch!", "   "});
    // Here the title is the first argument and the text the second, the reverse of a Message.
    d.timedMessage("", "Satz wurde gespeichert", 0);
    d.messageBox({"Das Formular pv_run ist schon aktiv", "-PV-"});
    // The name changes after four entries exist. They still read "Kalvera" below, so a title is
    // settled when its dialog is shown.
    d.setProgramName("Kalvera Test");
    d.inputBox("Kennzeichen", "", "");
    ASSERT_EQ(d.shown().size(), 5);
    EXPECT_EQ(d.shown()[0].title, "Kalvera");
    EXPECT_EQ(d.shown()[1].title, "Kalvera");
    EXPECT_EQ(d.shown()[2].title, "Kalvera");
    EXPECT_EQ(d.shown()[3].title, "-PV-");  // a title the program gives stays
    EXPECT_EQ(d.shown()[4].title, "Kalvera Test");
}
