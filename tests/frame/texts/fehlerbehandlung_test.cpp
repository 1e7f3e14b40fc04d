/*
 * Checks how errors are sorted by number, shown, retried or handed back. The wrapper runs an
 * operation and passes a failure to the handler installed in the context; the decision returned
 * says whether the operation runs again or its status goes to the caller. The handler also records
 * the error in the user object and sets flags in the context. Dialog answers are queued before the
 * call and used up in order, and pauses are recorded instead of waited for.
 */
#include "frame/texts/fehlerbehandlung.h"

#include <gtest/gtest.h>

#include "frame/context/nutzer.h"
#include "platform/uicore/fakedialogs.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

class Fehler : public ::testing::Test {
  protected:
    Fehler() {
        g.nutzer = std::make_unique<nutzer>();
        g.dialoge = &dialoge;
        // The wrapper finds the handler through this entry, so a test can take it away by setting
        // it to null.
        g.fehlerbehandlung = Fehlerbehandlung;
        // Keeps the retry test from really sleeping, and lets it check number and length of the
        // pauses.
        g.warten = [this](int ms) { pausen.push_back(ms); };
    }
    globale g;
    ui::FakeDialogs dialoge;
    std::vector<int> pausen;
};

// All rows end in "go on"; they differ in the flags set and the message shown. Numbers 1400 to
// 1499 and 1900 to 1999 are tested at both ends, and both groups stay silent.
TEST_F(Fehler, DecisionsByNumber) {
    const QString cr = "\r";
    const struct {
        int nummer;
        fehlerentscheidung entscheidung;
        bool f14xx, f19xx;
        // Three states: empty for errors outside 14xx, false for a 14xx error other than 1429,
        // true for 1429 itself.
        std::optional<bool> f1429;
        QString text;  // the message shown; empty: nothing shown
    } faelle[] = {
        {2012, fehlerentscheidung::weiter, false, false, {}, {}},
        {1573, fehlerentscheidung::weiter, false, false, {}, {}},
        {1400, fehlerentscheidung::weiter, true, false, false, {}},
        {1426, fehlerentscheidung::weiter, true, false, false, {}},
        {1429, fehlerentscheidung::weiter, true, false, true, {}},
        {1499, fehlerentscheidung::weiter, true, false, false, {}},
        {1900, fehlerentscheidung::weiter, false, true, {}, {}},
        {1999, fehlerentscheidung::weiter, false, true, {}, {}},
        {1683,
         fehlerentscheidung::weiter,
         false,
         false,
         {},
         "-->F1683: Fehlender Index  Modul:liste Zeile:   42" + cr +
             "-->Verwaltung->Servive-> DB-Designer neu erstellen.ZRK anrufen!"},
        {109,
         fehlerentscheidung::weiter,
         false,
         false,
         {},
         "-->F109: Der Zugriff auf den aktuellen Datensatz wurde verweigert." + cr +
             "Ein Datensatz kann nicht von mehreren Anwendern gleichzeitig geändert werden."},
        {2005,
         fehlerentscheidung::weiter,
         false,
         false,
         {},
         "-->liste-->Z.   42-->F2005: Dieses Kommando ist momentan nicht möglich." + cr +
             "Ein anderer Nutzer nutzt eine exclusiv benötigte Datei!"},
    };
    for (const auto& f : faelle) {
        // Each row gets a fresh context and fresh dialogs, since the flags would otherwise carry
        // over from the row before.
        globale frisch;
        frisch.nutzer = std::make_unique<nutzer>();
        ui::FakeDialogs d;
        frisch.dialoge = &d;
        // The fields are number, message, program line, module and line number. The last two come
        // back as aplprogramm and aplzeile.
        const auto e = Fehlerbehandlung(frisch, {f.nummer, "m", "x = 1", "liste", 42});
        EXPECT_EQ(e, f.entscheidung) << f.nummer;
        EXPECT_EQ(frisch.nutzer->aplfehler, f.nummer);
        EXPECT_EQ(frisch.nutzer->aplprogramm, QString("liste"));
        EXPECT_EQ(frisch.nutzer->aplzeile, 42);
        EXPECT_EQ(frisch.fehler14xx, f.f14xx) << f.nummer;
        EXPECT_EQ(frisch.fehler19xx, f.f19xx) << f.nummer;
        EXPECT_EQ(frisch.fehler1429, f.f1429) << f.nummer;
        if (f.text.isEmpty()) {
            EXPECT_TRUE(d.shown().isEmpty()) << f.nummer;
        } else {
            ASSERT_EQ(d.shown().size(), 1) << f.nummer;
            EXPECT_EQ(d.shown()[0].text, f.text);
            EXPECT_EQ(d.shown()[0].title, QString("-PV-"));
            EXPECT_EQ(d.shown()[0].icon, ui::Icon::Exclamation);
            EXPECT_EQ(d.shown()[0].buttons, ui::Buttons::Ok);
        }
    }
}

TEST_F(Fehler, UnexpectedErrorIsReportedWithTheOfferToRetry) {
    // The two frames must stay alive until the report is made, since it lists the open ones from
    // the outermost inwards.
    programmrahmen a(g, "haupt");
    programmrahmen b(g, "anwendung.start");
    const fehlerfall f{47, "Feld fehlt", "replace x with 1", "pv_run.speichern", 120};
    const QString bericht = fehlerbericht(g, f);
    QString erwartet =
        "-->Fehlernummer: 47\rMeldung:  Feld fehlt\rProgramm :pv_run.speichern\rZeile    :120\r"
        "Programmzeile: replace x with 1\r\n"
        "         0 >>>haupt\r\n         1 >>>anwendung.start\r\n";
    // The list has a fixed length of 17 lines, 0 to 16, with the number right-aligned in ten
    // characters. Unused levels keep their line without a name.
    for (int i = 2; i <= 16; ++i) erwartet += QString::number(i).rightJustified(10) + " >>>\r\n";
    EXPECT_EQ(bericht, erwartet);

    for (auto antwort : {ui::Answer::Retry, ui::Answer::Cancel}) {
        dialoge.clear();
        // Two dialogs appear in a row. The first closes by itself and its answer decides nothing;
        // the second, Retry or Cancel, gives the decision.
        dialoge.queueAnswer(ui::Answer::TimedOut);
        dialoge.queueAnswer(antwort);
        EXPECT_EQ(Fehlerbehandlung(g, f), antwort == ui::Answer::Retry ? fehlerentscheidung::wiederholen
                                                                       : fehlerentscheidung::weiter);
        ASSERT_EQ(dialoge.shown().size(), 2);
        EXPECT_EQ(dialoge.shown()[0].title, QString("PV-Fehlerbehandlung"));
        // Only 5 ms are requested, but the dialog layer raises the time to its readable minimum.
        // Both values are recorded, hence the two checks.
        EXPECT_EQ(dialoge.shown()[0].requestedTimeoutMs, 5);
        EXPECT_GE(dialoge.shown()[0].timeoutMs,
                  ui::Dialogs::kDefaultMinimumReadableMs);  // long enough to read
        EXPECT_EQ(dialoge.shown()[1].title, QString("-PV-"));
        EXPECT_EQ(dialoge.shown()[1].icon, ui::Icon::Stop);
        EXPECT_EQ(dialoge.shown()[1].buttons, ui::Buttons::RetryCancel);
        EXPECT_EQ(dialoge.shown()[1].text, bericht);
    }
}

// Error 1705 is repeated without any dialog. The limit counts repetitions, so the operation runs
// at most f1705wiederholungen + 1 times.
TEST_F(Fehler, AccessConflictIsRetriedWithPausesThenGivenBack) {
    const struct {
        int fehlschlaege;  // the operation fails this often, then succeeds
        bool ok;
        int versuche;
    } faelle[] = {
        {0, true, 1},
        {3, true, 4},
        {f1705wiederholungen, true, f1705wiederholungen + 1},
        {1000, false, f1705wiederholungen + 1},
    };
    for (const auto& f : faelle) {
        pausen.clear();
        int versuche = 0;
        const Status s = mitfehlerbehandlung(g, "speichern", 7, "", [&] {
            ++versuche;
            // The counter goes up before the comparison: with fehlschlaege = 3, calls 1 to 3 fail
            // and call 4 succeeds.
            return versuche <= f.fehlschlaege ? Status::fail(1705, "Zugriff verweigert") : Status::ok();
        });
        EXPECT_EQ(s.isOk(), f.ok) << f.fehlschlaege;
        if (!f.ok) {
            EXPECT_EQ(s.number, 1705);
        }
        EXPECT_EQ(versuche, f.versuche) << f.fehlschlaege;
        // Pauses lie between attempts, so there is none after the last one, even when that one
        // failed.
        EXPECT_EQ(int(pausen.size()), versuche - 1);
        for (int p : pausen) EXPECT_EQ(p, f1705pausems);
        EXPECT_EQ(g.f1705zaehler, 0);  // every occurrence gets the full set of repetitions
        EXPECT_TRUE(dialoge.shown().isEmpty());
    }
}

TEST_F(Fehler, WrapperGivesTheFailureBackAndRepeatsOnRetry) {
    // "go on" after an explained error still hands the failure to the caller
    Status s = mitfehlerbehandlung(g, "sperren", 1, "", [] { return Status::fail(109, "gesperrt"); });
    EXPECT_EQ(s.number, 109);

    int versuche = 0;
    // Ok closes the timed notice; Retry answers the second dialog and causes the second run.
    dialoge.queueAnswer(ui::Answer::Ok);
    dialoge.queueAnswer(ui::Answer::Retry);
    s = mitfehlerbehandlung(g, "lesen", 1, "",
                            [&] { return ++versuche == 1 ? Status::fail(1104, "io") : Status::ok(); });
    EXPECT_TRUE(s.isOk());
    EXPECT_EQ(versuche, 2);

    // without an installed handler nothing is shown or recorded
    g.fehlerbehandlung = nullptr;
    dialoge.clear();
    // A marker no error would leave behind: if it is still there afterwards, nothing was recorded.
    g.nutzer->aplfehler = -1;
    s = mitfehlerbehandlung(g, "lesen", 1, "", [] { return Status::fail(1104, "io"); });
    EXPECT_EQ(s.number, 1104);
    EXPECT_EQ(g.nutzer->aplfehler, -1);
    EXPECT_TRUE(dialoge.shown().isEmpty());
}

// Without a user object the number, module and line cannot be recorded, but the flag in the
// context must still be set and the decision returned.
TEST_F(Fehler, NoUserObjectYet) {
    g.nutzer.reset();
    EXPECT_EQ(Fehlerbehandlung(g, {1426, "", "", "nutzer.init", 3}), fehlerentscheidung::weiter);
    EXPECT_TRUE(g.fehler14xx);
}

}  // namespace
}  // namespace kalvera
