/*
 * Checks the same user functions when they read their rows from a real table, and the helpers that
 * open tables in a workspace. The fixture creates the table in a temporary program folder, fills
 * it through a workspace of its own and leaves the main workspace empty, so the functions under
 * test have to open the table themselves. Errors go to a handler that only records their numbers,
 * and a fake clock fixes the time.
 */
#include "frame/services/nutzertabelle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/services/usesh.h"
#include "frame/testtexte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakeclock.h"
#include "platform/uicore/fakedialogs.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

using tables::FieldDef;

// A program folder whose data folder holds a small users table.
class Nutzertabelle : public ::testing::Test {
  protected:
    // The context only points to the clock, dialogs, texts and workspace of the fixture; they are
    // wired up before the first call that takes g.
    Nutzertabelle() {
        g.sys2008 = dir.path();
        g.uhr = &uhr;
        g.dialoge = &dialoge;
        g.textquelle = &texte;
        g.nutzer = std::make_unique<nutzer>();
        g.hauptarbeitsbereich = &ws;
        // Answering weiter lets the failed call return to the test, which then looks at the
        // recorded numbers.
        g.fehlerbehandlung = [this](globale&, const fehlerfall& f) {
            fehler.push_back(f.nummer);
            return fehlerentscheidung::weiter;
        };
        texte.me("303window", "heute %s, seit %s: %s", "today %s, since %s: %s");

        QDir(dir.path()).mkpath("daten");
        auto db = tables::Database::openProgramFolder(dir.path().toStdString());
        EXPECT_TRUE(db) << db.status().message;
        g.datenbank = *db;
        tables::TableDef def{"nutzer",
                             {FieldDef::C("nutzer", 5), FieldDef::L("angemeldet"), FieldDef::T("an_ab_zeit"),
                              FieldDef::C("kurz", 10)},
                             {}};
        EXPECT_TRUE(g.datenbank->createTable(def));
        // Rows are written unbuffered through a separate workspace that ends with the constructor.
        // ws therefore has no table open or selected when a test begins.
        tables::Workspace schreiber(tables::Settings::unbuffered());
        auto c = schreiber.use(g.datenbank, "nutzer");
        EXPECT_TRUE(c);
        const QDateTime jetzt = uhr.now();
        zeile(**c, "mk", true, jetzt.addSecs(-75 * 60), "Meier", false);
        zeile(**c, "ab", false, jetzt.addSecs(-10 * 60), "Abel", false);
        // Logged on, and since yesterday: if deleted rows were read, this one would change the
        // counts and lists and set off the date message.
        zeile(**c, "alt", true, jetzt.addDays(-1), "Alt", true);  // deleted
        zeile(**c, "cd", true, jetzt.addSecs(-5 * 60), "Cedric", false);
    }

    // The table's time is a date plus the seconds since midnight, so 12:00 becomes 43200;
    // milliseconds are cut off.
    static tables::DateTime zeit(const QDateTime& t) {
        return {{t.date().year(), t.date().month(), t.date().day()}, t.time().msecsSinceStartOfDay() / 1000};
    }

    void zeile(tables::Cursor& c, const char* n, bool an, const QDateTime& t, const char* kurz,
               bool geloescht) {
        // The appended row becomes the current one, and both the replace and the delete below act
        // on the current row.
        ASSERT_TRUE(c.appendBlank());
        ASSERT_TRUE(c.replace({{"nutzer", tables::Value(n)},
                               {"angemeldet", tables::Value(an)},
                               {"an_ab_zeit", tables::Value(zeit(t))},
                               {"kurz", tables::Value(kurz)}}));
        if (geloescht) {
            ASSERT_TRUE(c.deleteRecord());
        }
    }

    // Members are destroyed in reverse order, so the workspace and the context go before the
    // folder that holds their table files.
    QTemporaryDir dir;
    globale g;
    ui::FakeClock uhr{QDateTime(QDate(2024, 12, 24), QTime(12, 0))};
    ui::FakeDialogs dialoge;
    test::testtexte texte;
    tables::Workspace ws{tables::Settings::form(), "haupt"};
    std::vector<int> fehler;
};

TEST_F(Nutzertabelle, UseshOpensOnceAndSelectsUnlessTold) {
    // The third argument opens the table without selecting it, so the selected alias stays empty.
    ASSERT_TRUE(usesh(g, "nutzer", true));
    EXPECT_EQ(ws.selectedAlias(), "");
    tables::Cursor* erster = ws.cursor("nutzer");
    ASSERT_NE(erster, nullptr);
    EXPECT_FALSE(erster->exclusive());
    ASSERT_TRUE(usesh(g, "nutzer"));
    // The same cursor address shows that the second call reused the open table instead of opening
    // it again.
    EXPECT_EQ(ws.cursor("nutzer"), erster);
    EXPECT_EQ(ws.selectedAlias(), "nutzer");
    EXPECT_TRUE(fehler.empty());
}

TEST_F(Nutzertabelle, UseshOfAMissingTableGoesToTheErrorHandler) {
    EXPECT_FALSE(usesh(g, "gibtsnicht"));
    // The handler is called exactly once, and its answer to go on does not turn the failed opening
    // into a success.
    EXPECT_EQ(fehler.size(), 1u);
    EXPECT_FALSE(ws.isOpen("gibtsnicht"));
}

TEST_F(Nutzertabelle, CountsAndListsSkipDeletedRows) {
    // mk and cd remain: ab is not logged on and alt is deleted.
    EXPECT_EQ(nutzerzahl(g, ws), 2);
    EXPECT_EQ(nutzeranzahl(g, ws), 2);
    EXPECT_EQ(nutzerliste(g, ws, true), "mk(75Min),cd(5Min)");
    EXPECT_EQ(ws.selectedAlias(), "nutzer");
    // Only mk with 75 minutes is over 60; cd has 5. The mark comes back in the full width of its
    // field.
    EXPECT_EQ(abmeldeliste(g, ws, false, 60), "mk   ");
}

TEST_F(Nutzertabelle, DatumtestFindsTheLogOnOfYesterday) {
    EXPECT_TRUE(datumtest(g, ws));  // the stale row is deleted
    tables::Workspace schreiber(tables::Settings::unbuffered());
    auto c = schreiber.use(g.datenbank, "nutzer");
    ASSERT_TRUE(c);
    // This row differs from the deleted one only in not being deleted, apart from its names, and
    // now the message appears.
    zeile(**c, "xy", true, uhr.now().addDays(-1), "Xaver", false);
    EXPECT_FALSE(datumtest(g, ws));
    ASSERT_EQ(dialoge.shown().size(), 1);
    EXPECT_EQ(dialoge.last()->text, "303: heute 24.12.24, seit 23.12.24: Xaver");
    // The call leaves the cursor at the end of the table, not on the row it reported.
    EXPECT_TRUE(ws.cursor("nutzer")->eof());
}

TEST_F(Nutzertabelle, AddressHistoryOpensOnlyWhenItExists) {
    const QString name = dir.path() + "/urlhist_mk";
    // The name comes back unchanged whether or not there is a table, so only the workspace shows
    // what happened.
    EXPECT_EQ(geturlhistory(ws, name), name);
    EXPECT_FALSE(ws.isOpen("urlhistory"));
    // The function gets the name without extension, while the file on disk carries ".dbf". The
    // alias is fixed as "urlhistory" and does not follow the file name.
    ASSERT_TRUE(tables::Database::createFreeTable((name + ".dbf").toStdString(),
                                                  {"urlhist", {FieldDef::C("url", 200)}, {}}));
    EXPECT_EQ(geturlhistory(ws, name), name);
    EXPECT_TRUE(ws.isOpen("urlhistory"));
}

}  // namespace
}  // namespace kalvera
