/*
 * Checks which window a short message opens, with what text, title and time, and when it opens
 * none. The choice depends on the characters in the text, a leading code number, a closing mark
 * and the user's msglen. Title texts come from a text table in memory, and the fake dialogs record
 * what would have been shown.
 */
#include "frame/texts/pv_ww.h"

#include <gtest/gtest.h>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/testtexte.h"
#include "platform/uicore/fakedialogs.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

using Kind = ui::FakeDialogs::Kind;

class Kurzmeldung : public ::testing::Test {
  protected:
    Kurzmeldung() {
        g.nutzer = std::make_unique<nutzer>();
        // The blanks are deliberate: the title must show the sign trimmed, as (ab).
        g.nutzer->kennzeichen = " ab ";
        g.dialoge = &dialoge;
        g.textquelle = &texte;
        texte.ct("165", "Hinweis", "Notice");
    }
    globale g;
    ui::FakeDialogs dialoge;
    test::testtexte texte;
};

TEST_F(Kurzmeldung, ChoosesTheWindow) {
    const QString stern = zeichensatz::chr(systemstern);
    // After the code 301 is removed 150 characters remain, of which 120 are shown.
    const QString lang = "301" + QString(150, QChar(0xfc));
    // Plain ASCII text goes to the message box, text with wider characters to the timed window,
    // trimmed and with one blank in front. There 30 s is cut to 10 s, while 99 s passes unchanged
    // and a missing time becomes 0. Codes 301 and 400 are removed, 299 and 450 stay. A closing
    // mark suppresses the message at msglen 3 but not at 9.
    const struct {
        QString text;
        std::optional<double> sekunden;
        int msglen;
        std::optional<Kind> art;  // none: nothing shown
        QString gezeigt;
        int ms;
    } faelle[] = {
        {"Daten gespeichert", 3, 3, Kind::MessageBox, "Daten gespeichert", 3000},
        {"Daten gespeichert", 30, 3, Kind::MessageBox, "Daten gespeichert", 30000},  // no limit for the box
        {"Größe falsch", 2, 3, Kind::TimedMessage, " Größe falsch", 2000},
        {"Größe falsch", 30, 3, Kind::TimedMessage, " Größe falsch", 10000},
        {"Größe falsch", 99, 3, Kind::TimedMessage, " Größe falsch", 99000},
        {"Größe falsch", std::nullopt, 3, Kind::TimedMessage, " Größe falsch", 0},
        {"  Größe  ", 1, 3, Kind::TimedMessage, " Größe", 1000},
        {"301: Prüfung fehlt", 2, 3, Kind::TimedMessage, " : Prüfung fehlt", 2000},  // code not shown
        {"400xü", 2, 3, Kind::TimedMessage, " xü", 2000},
        {"450: Prüfung", 2, 3, Kind::TimedMessage, " 450: Prüfung", 2000},
        {"299: Prüfung", 2, 3, Kind::TimedMessage, " 299: Prüfung", 2000},
        {lang, 2, 3, Kind::TimedMessage, " " + QString(120, QChar(0xfc)), 2000},
        {"301: markiert" + stern, 2, 3, std::nullopt, {}, 0},
        {"301: markiert" + stern, 2, 9, Kind::TimedMessage, " : markiert" + stern, 2000},
    };
    for (const auto& f : faelle) {
        dialoge.clear();
        g.nutzer->msglen = f.msglen;
        pv_ww(g, f.text, f.sekunden);
        if (!f.art) {
            EXPECT_TRUE(dialoge.shown().isEmpty()) << f.text.toStdString();
            continue;
        }
        ASSERT_EQ(dialoge.shown().size(), 1) << f.text.toStdString();  // never a report box first
        const auto& s = dialoge.shown()[0];
        EXPECT_EQ(s.kind, *f.art) << f.text.toStdString();
        EXPECT_EQ(s.text, f.gezeigt);
        EXPECT_EQ(s.requestedTimeoutMs, f.ms) << f.text.toStdString();
        EXPECT_EQ(s.title, *f.art == Kind::MessageBox ? QString("PV_WW") : QString("(ab):Hinweis"));
    }
}

TEST_F(Kurzmeldung, BeforeTheLogOnTheTitleIsTheProgramsName) {
    // A sign of blanks only counts as not logged on.
    g.nutzer->kennzeichen = "  ";
    pv_wwFormular(g, "Positionen wurden bereinigt!", 2);
    ASSERT_EQ(dialoge.shown().size(), 1);
    EXPECT_EQ(dialoge.shown()[0].title, QString("Kalvera"));
}

TEST_F(Kurzmeldung, Latin1ReportsTheFirstWideCharacter) {
    EXPECT_TRUE(latin1(g, "abc 123"));
    EXPECT_TRUE(dialoge.shown().isEmpty());
    // Only the first wide character is reported, with its position counted from 1 and its code: ä
    // is the second, code 228.
    EXPECT_FALSE(latin1(g, "aäö"));
    ASSERT_EQ(dialoge.shown().size(), 1);
    EXPECT_EQ(dialoge.shown()[0].text, QString(">>>aäö<<<\r\n         2.Zeichen ist >>>       228<<<"));
}

}  // namespace
}  // namespace kalvera
