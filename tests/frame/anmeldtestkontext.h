/*
 * Gives each log-on test a temporary program folder and a context whose outside services are
 * replaced by fakes. SetUp wires the fakes into g and umgebung and opens the database, but creates
 * no tables. A test therefore calls tabellenAnlegen before nutzerAnlegen, runs the log-on, and
 * then reads the outcome through nutzerfeld, zeilen and meldungen. Each of the table helpers that
 * reads or writes rows opens a workspace of its own on the shared db, so no cursor position
 * carries over from one to the next.
 */
#pragma once
// A program folder with its data folder for the log-on's tests: the users table, the company record and
// the EBM catalogue, the fake dialogs, a fake clock and the text tables in memory.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "daten/anmeldetabellen.h"
#include "daten/stammtabellen.h"
#include "frame/context/erweiterungen.h"
#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/logon/anmeld.h"
#include "frame/services/tabellenwerte.h"
#include "frame/testtexte.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakeclock.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera::test {

// Answers each connection query with zustand, whatever the arguments are. A test changes the field
// to play another state.
class feste_verbindung : public verbindungspruefung {
  public:
    int zustand = 2;
    int GetConnectedState(const QString&, const QString&, const QString&) override { return zustand; }
};

// Records the per-user tables the log-on asks for and creates their files, as the engine would.
class aufgezeichnete_tabellen : public rechentabellen {
  public:
    // One entry per call in the form alias=file name. The folder is cut off because it differs
    // from run to run: alias "x" with /tmp/q/y.dbf gives "x=y.dbf".
    QStringList aufrufe;
    void crea_excl(globale&, tables::Workspace&, const QString& alias, const QString& datei) override {
        aufrufe << alias + "=" + QFileInfo(datei).fileName();
        const tables::TableDef def{alias.toStdString(), {tables::FieldDef::C("nutzer", 5)}, {}};
        // EXPECT and not ASSERT: a failed creation is reported, and the log-on under test still
        // runs on.
        EXPECT_TRUE(tables::Database::createFreeTable(pfad(datei), def).isOk());
    }
};

// The contents of one row for nutzerAnlegen. A test sets only the fields it cares about; an
// an_ab_zeit left empty means that the column is not written.
struct nutzerdaten {
    QString mark;
    QString kennwort;
    QString rechte;
    bool angemeldet = false;
    std::optional<QDateTime> an_ab_zeit;
    QString templw;
};

class anmeldtest : public ::testing::Test {
  protected:
    // Declared first and so destroyed last: the folder is removed only after the members below it,
    // the database handle among them, are gone.
    QTemporaryDir tmp;
    QString prog;
    globale g;
    ui::FakeDialogs dialoge;
    // A fixed starting time makes messages that contain date and time predictable.
    ui::FakeClock uhr{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    testtexte texte;
    feste_verbindung verbindung;
    aufgezeichnete_tabellen rechentabellen;
    anmeldumgebung umgebung;
    std::shared_ptr<tables::Database> db;

    // A fatal failure here makes GoogleTest skip the test body, so tests can rely on db being set.
    void SetUp() override {
        prog = tmp.filePath("prog");
        // The subfolders have to exist before the program folder is opened at the end of SetUp.
        for (const char* d : {"daten", "temp", "rechnungen"}) QDir().mkpath(QDir(prog).filePath(d));
        g.sys2008 = prog;
        g.systemp = QDir(prog).filePath("temp");
        g.dialoge = &dialoge;
        dialoge.setMinimumReadableMs(0);
        g.uhr = &uhr;
        g.textquelle = &texte;
        g.nutzer = std::make_unique<nutzer>(zugangsdaten{"vorgabe.example", "vorgabe", "1234567", ""});
        umgebung.verbindung = &verbindung;
        umgebung.rechenwerk = &rechentabellen;
        umgebung.konfigordner = tmp.filePath("konfig");
        umgebung.lokalordner = tmp.filePath("lokal");
        umgebung.kosten = kennwortkosten::minimal();
        umgebung.webhost = "www.kalvera.example";
        // Each text is entered under its key with a German and an English form, so a test can
        // compare the wording without the real text tables.
        texte.ct("298", "Anmeldung", "Log-on");
        texte.me("454anmeld", "Zeitüberschreitung %s", "Time-out %s");
        texte.me("738ftp", "keine Internetverbindung", "no internet connection");
        texte.me("741ftp", "Verbindung über LAN", "connected by LAN");
        texte.me("746ftp", "Verbindung eingerichtet", "connection configured");
        texte.me("303window", "Datum %s, Anmeldung %s, %s", "date %s, log-in %s, %s");
        texte.me("451anmeld", "Datum prüfen!", "check the date!");
        texte.me("452anmeld", "Bitte Abmeldung prüfen", "check the log-off");

        auto d = tables::Database::openProgramFolder(pfad(prog));
        ASSERT_TRUE(d.isOk()) << d.status().message;
        db = d.value();
    }

    // Drops the fixture's share of the database while the folder still exists. Another holder of
    // the shared pointer would keep the database open beyond this point.
    void TearDown() override { db.reset(); }

    // Needs the open db from SetUp. An ASSERT in this helper ends only the helper, not the calling
    // test. With mit32030 false the catalogue table exists but stays empty, for tests in which the
    // entry is missing.
    void tabellenAnlegen(bool mit32030 = true) {
        ASSERT_TRUE(db->createTable(daten::nutzer()).isOk());
        ASSERT_TRUE(db->createTable(daten::pvxfirma()).isOk());
        ASSERT_TRUE(db->createTable(daten::ebm()).isOk());
        tables::Workspace ws(tables::Settings::unbuffered());
        auto f = ws.use(db, "pvxfirma");
        ASSERT_TRUE(f.isOk());
        EXPECT_TRUE(f.value()->appendBlank().isOk());
        // replace fills the row that appendBlank has just added, so the two calls belong together
        // in this order.
        EXPECT_TRUE(
            f.value()->replace({{"pv_deu", tables::Value(true)}, {"msglen", tables::Value(3.0)}}).isOk());
        if (mit32030) {
            auto e = ws.use(db, "ebm");
            EXPECT_TRUE(e.value()->appendBlank().isOk());
            EXPECT_TRUE(e.value()
                            ->replace({{"cebmkey", tables::Value("32030")},
                                       {"leistung", tables::Value("32030 Orientierende Untersuchung")},
                                       {"punkte", tables::Value(40.0)},
                                       {"e_p", tables::Value("E")}})
                            .isOk());
        }
    }

    // Adds one row per call and does not look for an existing row with the same mark. The users
    // table must already have been created by tabellenAnlegen.
    void nutzerAnlegen(const nutzerdaten& n) {
        tables::Workspace ws(tables::Settings::unbuffered());
        auto c = ws.use(db, "nutzer");
        ASSERT_TRUE(c.isOk()) << c.status().message;
        {
            // The status is kept in a variable so that a failure can print its number and message.
            const Status s = c.value()->appendBlank();
            ASSERT_TRUE(s.isOk()) << s.number << " " << s.message;
        }
        // The short name is derived from the mark: "ab" becomes "ab kurz".
        std::vector<std::pair<std::string, tables::Value>> w = {{"nutzer", wert(n.mark)},
                                                                {"kennwort", wert(n.kennwort)},
                                                                {"rechte", wert(n.rechte)},
                                                                {"kurz", wert(n.mark + " kurz")},
                                                                {"angemeldet", tables::Value(n.angemeldet)},
                                                                {"templw", wert(n.templw)}};
        // Without a value the column keeps what appendBlank put there, which lets a test play a
        // user without a recorded time.
        if (n.an_ab_zeit) w.emplace_back("an_ab_zeit", wert(*n.an_ab_zeit));
        ASSERT_TRUE(c.value()->replace(w).isOk());
    }

    // Searches the rows from the top and returns the field of the first one with this mark. An
    // empty value comes back when the table cannot be opened, when a step fails, or when no row
    // matches.
    tables::Value nutzerfeld(const QString& mark, const std::string& feldname) {
        tables::Workspace ws(tables::Settings::unbuffered());
        auto c = ws.use(db, "nutzer");
        if (!c) return {};
        for (Status s = c.value()->top(); s && !c.value()->eof(); s = c.value()->skip())
            if (textvon(*c.value(), "nutzer") == mark) return feld(*c.value(), feldname);
        return {};
    }

    // Returns -1 when the table cannot be opened or counted, so that a failure does not look like
    // an empty table, which gives 0.
    long long zeilen(const char* tabelle, bool auchGeloeschte = false) {
        tables::Settings s = tables::Settings::unbuffered();
        // The setting is the reverse of the parameter: asking for deleted rows as well means not
        // hiding them.
        s.deletedHidden = !auchGeloeschte;
        tables::Workspace ws(s);
        auto c = ws.use(db, tabelle);
        if (!c) return -1;
        return c.value()->count().valueOr(-1);
    }

    // Keeps the order in which the dialogs were shown; the list is empty if none of this kind
    // appeared.
    QStringList texteVon(ui::FakeDialogs::Kind art) const {
        QStringList t;
        for (const auto& s : dialoge.shown())
            if (s.kind == art) t << s.text;
        return t;
    }
    QStringList meldungen() const { return texteVon(ui::FakeDialogs::Kind::MessageBox); }
};

}  // namespace kalvera::test
