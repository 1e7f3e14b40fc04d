/*
 * Checks captions, tooltips and messages looked up in the text tables of the shared database, and
 * the test for a unique key. The fixture opens an empty database in a temporary folder; tests that
 * need texts seed the tables first. Functions under test work in the main workspace, while the
 * tests prepare and change rows through a second, unbuffered one. The real error handler is
 * installed, so a failure shows up as dialogs that need queued answers.
 */
#include "frame/services/tabellentexte.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "daten/seeddateien.h"
#include "daten/texttabellen.h"
#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/services/indexeindeutig.h"
#include "frame/texts/fehlerbehandlung.h"
#include "frame/texts/texte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakedialogs.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

// A program folder with the shared database and the frame's context on it.
class Tabellen : public ::testing::Test {
  protected:
    Tabellen() {
        QDir(ordner.path()).mkdir("daten");
        g.sys2008 = ordner.path();
        g.nutzer = std::make_unique<nutzer>();
        g.dialoge = &dialoge;
        g.hauptarbeitsbereich = &ws;
        g.textquelle = &texte;
        g.fehlerbehandlung = Fehlerbehandlung;
        auto db = tables::Database::openProgramFolder(ordner.path().toStdString());
        EXPECT_TRUE(db.isOk()) << db.status().message;
        if (db) g.datenbank = *db;
    }
    // Opens the table on first use and afterwards returns the same cursor. The cursor belongs to
    // werkstatt, so the reference is good only while the table stays open there.
    tables::Cursor& tabelle(const char* name) {
        tables::Workspace& w = werkstatt;
        if (!w.isOpen(name)) {
            EXPECT_TRUE(w.use(g.datenbank, name).isOk());
        }
        return *w.cursor(name);
    }

    // The folder comes first and is therefore destroyed last, after the workspaces that have files
    // in it open.
    QTemporaryDir ordner;
    globale g;
    ui::FakeDialogs dialoge;
    tables::Workspace ws{tables::Settings::form(), "haupt"};
    tables::Workspace werkstatt{tables::Settings::unbuffered(), "test"};
    tabellentexte texte;
};

TEST_F(Tabellen, SeedRowsAreLookedUpInBothLanguages) {
    ASSERT_TRUE(textzeilenErgaenzen(g.datenbank).isOk());
    const struct {
        const char* sprache;
        // ct and T have the same signature, so one table of cases serves both.
        QString (*f)(globale&, const QString&);
        const char* schluessel;
        QString erwartet;
    } faelle[] = {
        {"deu", ct, "165", "Hinweis"},
        {"eng", ct, "165", "Notice"},
        {"ita", ct, "341", "new contact"},
        {"deu", ct, "99999", "CT99999"},
        {"deu", T, "TT0019", "Formular schließen"},
        {"eng", T, "TT0019", "Close form"},
        {"deu", T, "TT9999", "TT9999"},
    };
    // Italian has no texts of its own here and gets the English one. For an unknown number ct
    // returns it with "CT" in front, while T returns its key as it is.
    for (const auto& f : faelle) {
        g.aplsprache = f.sprache;
        EXPECT_EQ(f.f(g, f.schluessel), f.erwartet) << f.sprache << " " << f.schluessel;
    }
    // A missing text is not an error: the unknown keys above must not raise a dialog.
    EXPECT_TRUE(dialoge.shown().isEmpty());
}

TEST_F(Tabellen, LookUpKeepsTheSelectedTableAndTheTablesStayOpen) {
    ASSERT_TRUE(textzeilenErgaenzen(g.datenbank).isOk());
    // A different table is selected in the very workspace that ct uses, so a look-up that forgot
    // to restore the selection would be noticed.
    ASSERT_TRUE(ws.use(g.datenbank, "pv_tt").isOk());
    ASSERT_TRUE(ws.select("pv_tt").isOk());
    g.aplsprache = "deu";
    EXPECT_EQ(ct(g, "165"), QString("Hinweis"));
    EXPECT_EQ(ws.selectedAlias(), std::string("pv_tt"));
    EXPECT_TRUE(ws.isOpen("pv_ct"));
}

TEST_F(Tabellen, SeedingKeepsTheInstallationsRows) {
    ASSERT_TRUE(textzeilenErgaenzen(g.datenbank).isOk());
    tables::Cursor& c = tabelle("pv_ct");
    // The stored key carries the prefix "CT", which callers of ct leave out. A failed search
    // counts as not found through valueOr.
    ASSERT_TRUE(c.locate("ctnr == ?1", {tables::Value("CT165")}).valueOr(false));
    ASSERT_TRUE(c.replace("ct_deu", tables::Value("Meldung")).isOk());
    // The second seeding meets a row whose text was changed. It may neither add CT165 again nor
    // put the old text back.
    ASSERT_TRUE(textzeilenErgaenzen(g.datenbank).isOk());
    // -1 stands for a count that failed, so it cannot be mistaken for zero rows.
    EXPECT_EQ(c.count("ctnr == ?1", {tables::Value("CT165")}).valueOr(-1), 1);
    g.aplsprache = "deu";
    EXPECT_EQ(ct(g, "165"), QString("Meldung"));
}

TEST_F(Tabellen, MessagesWithTheirMark) {
    ASSERT_TRUE(textzeilenErgaenzen(g.datenbank).isOk());
    tables::Cursor& c = tabelle("pv_me");
    ASSERT_TRUE(c.appendBlank().isOk());
    ASSERT_TRUE(c.replace({{"fehler", tables::Value("459probe")},
                           {"me_deu", tables::Value("Kennwort für %s falsch")},
                           {"me_eng", tables::Value("wrong password for %s")},
                           {"zoz", tables::Value(true)}})
                    .isOk());
    g.aplsprache = "eng";
    // Twelve characters of the code are shown: "459probe" has eight, so four blanks follow. The
    // look-up ignores case, since 459PROBE finds the row, and the text shows the stored spelling.
    g.nutzer->msglen = 12;
    // the key field is wider than the code length: its blanks stand before the colon
    EXPECT_EQ(fehlertext(g, "459PROBE", QString("ab")),
              "459probe    : wrong password for ab" + QString(QChar(248)));
    // every seed key fits its field
    g.nutzer->msglen = 3;
    // A seed key too long for its field would be cut when stored and then not be found. The
    // look-up would answer with the text for an undefined error, which no key may do.
    for (const auto& z : seedLesen(seeddatei("pv_me")).zeilen) {
        dialoge.clear();
        EXPECT_FALSE(fehlertext(g, QString::fromStdString(z[0]), QString("x"), QString("y"), QString("z"))
                         .startsWith("999      undefinierter Fehler"))
            << z[0];
    }
}

TEST_F(Tabellen, MissingTextTableGoesToTheErrorHandler) {
    // The tables were not seeded, so the look-up fails and raises two dialogs. The answers are
    // used in order: Ok for the first, Cancel for the one that offers a retry.
    dialoge.queueAnswer(ui::Answer::Ok);
    dialoge.queueAnswer(ui::Answer::Cancel);
    g.aplsprache = "deu";
    // Even after the cancelled error the caller gets a usable text, the same one as for an unknown
    // number.
    EXPECT_EQ(ct(g, "165"), QString("CT165"));
    ASSERT_EQ(dialoge.shown().size(), 2);
    EXPECT_EQ(dialoge.shown()[1].buttons, ui::Buttons::RetryCancel);
    EXPECT_GT(g.nutzer->aplfehler, 0);
}

TEST_F(Tabellen, UniqueKey) {
    // The key has an index that does not itself enforce uniqueness in this test; IndexEindeutig is
    // what tells whether a number is taken.
    tables::TableDef def{"kassen", {tables::FieldDef::C("nr", 5)}, {{"nr", "nr", "", false}}};
    ASSERT_TRUE(g.datenbank->createTable(def).isOk());
    tables::Cursor& c = tabelle("kassen");
    for (const char* nr : {"00001", "00002", "00003"}) {
        ASSERT_TRUE(c.appendBlank().isOk());
        ASSERT_TRUE(c.replace("nr", tables::Value(nr)).isOk());
    }
    // locate makes 00002 the current row, and that is the row deleteRecord acts on.
    ASSERT_TRUE(c.locate("nr == ?1", {tables::Value("00002")}).valueOr(false));
    ASSERT_TRUE(c.deleteRecord().isOk());
    // The order by nr is set before the calls, since the key value is looked up without naming an
    // index.
    ASSERT_TRUE(c.setOrder("nr").isOk());

    const struct {
        const char* nr;
        bool eindeutig;
        QString meldung;
    } faelle[] = {
        {"00004", true, {}},
        {"00001", false, "Es existiert bereits Datensatz mit dieser Schlüsselnummer"},
        {"00002", false, "Es existiert noch ein gelöschter Datensatz mit dieser Schlüsselnummer"},
    };
    // A free number passes silently. A number in use and one of a deleted row are both refused,
    // each with its own message.
    for (const auto& f : faelle) {
        dialoge.clear();
        EXPECT_EQ(IndexEindeutig(g, c, tables::Value(f.nr)), f.eindeutig) << f.nr;
        // The deleted row is found by the check, yet deleted rows must be hidden again after each
        // call, or later reads through this workspace would see them.
        EXPECT_TRUE(c.workspace().settings().deletedHidden);
        if (f.meldung.isEmpty()) {
            EXPECT_TRUE(dialoge.shown().isEmpty());
            // A free number has no dialog, so the checks on the first one are skipped.
            continue;
        }
        ASSERT_EQ(dialoge.shown().size(), 1);
        EXPECT_EQ(dialoge.shown()[0].text, f.meldung);
        EXPECT_EQ(dialoge.shown()[0].title, QString("-PV-"));
        EXPECT_EQ(dialoge.shown()[0].icon, ui::Icon::Exclamation);
    }
    // after the deleted key the first row is current
    EXPECT_EQ(c.value("nr").valueOr({}).trimmed(), std::string("00001"));
}

}  // namespace
}  // namespace kalvera
