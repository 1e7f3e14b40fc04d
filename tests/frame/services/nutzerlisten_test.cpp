/*
 * Checks the texts built from rows of users: the count, the list of users, the list of those
 * logged on too long, the captions and the warning about log-ons from another day. The rows are
 * made in memory and the current time is passed in, so no table or clock is involved. Only the
 * caption and date tests need a context, which supplies the user mark, the message text and the
 * dialogs.
 */
#include "frame/services/nutzerlisten.h"

#include <gtest/gtest.h>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/testtexte.h"
#include "platform/uicore/fakedialogs.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

// A fixed time keeps the minutes in the expected texts the same on every run.
const QDateTime jetzt(QDate(2024, 12, 24), QTime(10, 0, 0));

std::vector<nutzerzeile> zeilen() {
    return {
        {"mk   ", true, jetzt.addSecs(-75 * 60 - 59), "Meier"},  // 75 whole minutes
        {"zrk", false, jetzt.addSecs(-3600), "Wartung"},
        {"abc", true, jetzt.addSecs(-60 * 60), "Abel"},  // exactly 60 minutes
        {"x", true, jetzt.addSecs(-61 * 60), "Xaver"},
    };
}

TEST(Nutzerlisten, CountAndLists) {
    EXPECT_EQ(nutzerzahl(zeilen()), 3);
    // With minutes the marks are trimmed; without them, in the next check, they are padded to five
    // characters.
    EXPECT_EQ(nutzerliste(zeilen(), jetzt, true), "mk(75Min),abc(60Min),x(61Min)");
    EXPECT_EQ(nutzerliste(zeilen(), jetzt, false), "mk   ,abc  ,x    ");
    // The limit itself does not count as exceeded: abc with exactly 60 minutes is left out, x with
    // 61 is listed.
    EXPECT_EQ(abmeldeliste(zeilen(), jetzt, true, 60), "mk(75Min),x(61Min)");
    // Whole minutes are compared, so mk at 75 minutes 59 seconds is still not over 75.
    EXPECT_EQ(abmeldeliste(zeilen(), jetzt, false, 75), "");
}

TEST(Nutzerlisten, NobodyLoggedInGivesEmptyTexts) {
    const std::vector<nutzerzeile> keiner = {{"mk", false, jetzt, "Meier"}};
    EXPECT_EQ(nutzerzahl(keiner), 0);
    EXPECT_EQ(nutzerliste(keiner, jetzt, true), "");
    EXPECT_EQ(nutzerliste({}, jetzt, false), "");
    EXPECT_EQ(abmeldeliste(keiner, jetzt, true, 0), "");
}

TEST(Nutzerlisten, CaptionsWithTheUserMark) {
    globale g;
    g.nutzer = std::make_unique<nutzer>();
    struct Fall {
        const char* kennzeichen;
        const char* cm;
        const char* nutzeran;
    };
    // cm drops blanks on both sides of the mark, nutzeran only those at the end, so " ab" gives
    // "(ab)" but " ab(2):". The mark zrk appears as "*" in cm only.
    for (const Fall& f : {Fall{"mk   ", "(mk):Nutzer", "mk(2):"}, Fall{"zrk  ", "(*):Nutzer", "zrk(2):"},
                          Fall{" ab", "(ab):Nutzer", " ab(2):"},
                          Fall{"   ", "Kalvera", "(2):"}}) {  // nobody logged on yet: no "():"
        g.nutzer->kennzeichen = f.kennzeichen;
        EXPECT_EQ(cm(g, "Nutzer"), f.cm) << f.kennzeichen;
        EXPECT_EQ(nutzeran(g, 2), f.nutzeran) << f.kennzeichen;
    }
}

TEST(Nutzerlisten, DatumtestReportsLogOnsOfAnotherDay) {
    globale g;
    g.nutzer = std::make_unique<nutzer>();
    ui::FakeDialogs dialoge;
    test::testtexte texte;
    texte.me("303window", "heute %s, angemeldet %s: %s", "today %s, logged on %s: %s");
    g.dialoge = &dialoge;
    g.textquelle = &texte;

    // The calendar day decides, not the hours passed: Meier's log-on is only twelve hours old but
    // from the day before, while Abel's at 00:01 is from today. Cedric's is older still but he is
    // not logged on.
    std::vector<nutzerzeile> z = {
        {"mk", true, QDateTime(QDate(2024, 12, 23), QTime(22, 0)), "Meier"},
        {"ab", true, QDateTime(QDate(2024, 12, 24), QTime(0, 1)), "Abel"},
        {"cd", false, QDateTime(QDate(2024, 11, 1), QTime(8, 0)), "Cedric"},
    };
    EXPECT_FALSE(datumtest(g, z, jetzt.date()));
    ASSERT_EQ(dialoge.shown().size(), 1);
    EXPECT_EQ(dialoge.last()->text, "303: heute 24.12.24, angemeldet 23.12.24: Meier");
    EXPECT_EQ(dialoge.last()->timeoutMs, 2000);

    dialoge.clear();
    // Now the only row from another day is Cedric's, and it must not trigger the message.
    z[0].an_ab_zeit = jetzt;
    EXPECT_TRUE(datumtest(g, z, jetzt.date()));
    EXPECT_TRUE(dialoge.shown().isEmpty());

    // Nobody logged in: nothing is looked at.
    EXPECT_TRUE(
        datumtest(g, {{"cd", false, QDateTime(QDate(2020, 1, 1), QTime(8, 0)), "Cedric"}}, jetzt.date()));
    EXPECT_TRUE(dialoge.shown().isEmpty());
}

}  // namespace
}  // namespace kalvera
