/*
 * Checks how a user's three work tables are created, opened and emptied, and which rows the result
 * log, the snapshots and the trace append. The fixture sets up a global context with fake dialogs,
 * a fake clock and a collecting error handler, and a user whose file names point into a temporary
 * folder. Tables are opened in ws under their alias, while the writing functions get just the
 * context and take the file from the user's names, which must be set first. Rows are then mostly
 * read back through a second workspace, so the tests see what has reached the file.
 */
#include "evaluation/rechentabellen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakeclock.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

// A field as a text: numbers without decimals that are zero, texts right-trimmed.
QString feldtext(const tables::Cursor& c, const char* name) {
    // Reads the current record, so the cursor must already stand on a row.
    const tables::Value v = feld(c, name);
    if (v.type() == tables::ValueType::Number || v.type() == tables::ValueType::Integer)
        return QString::number(v.asNumber());
    return textvon(c, name);
}

class Rechentabellen : public ::testing::Test {
  protected:
    // Declared before ws and therefore destroyed after it, so the folder is removed once the
    // workspace is gone.
    QTemporaryDir tmp;
    globale g;
    ui::FakeDialogs dialoge;
    // Stands still until a test sets it, which makes the time stamps in the expected rows exact.
    ui::FakeClock uhr{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    QStringList fehler;  // what the error handler was given
    tables::Workspace ws{tables::Settings::unbuffered()};
    void SetUp() override {
        g.dialoge = &dialoge;
        g.uhr = &uhr;
        // Collects the error and lets the program go on, so a test runs to its end and TearDown
        // then fails with the messages.
        g.fehlerbehandlung = [this](globale&, const fehlerfall& f) {
            fehler << f.programm + ": " + f.meldung;
            return fehlerentscheidung::weiter;
        };
        g.nutzer = std::make_unique<nutzer>();
        g.nutzer->kennzeichen = "MAX  ";
        g.nutzer->pv_savedn = datei("pv_save_MAX.dbf");
        g.nutzer->pv_resdn = datei("pv_res_MAX.dbf");
        g.nutzer->resultatedn = datei("resultate_MAX.dbf");
    }
    void TearDown() override { EXPECT_TRUE(fehler.isEmpty()) << fehler.join("\n").toStdString(); }
    QString datei(const char* name) const { return QDir(tmp.path()).filePath(name); }

    // The rows of a table file as its fields' texts, in record order; deleted rows left out.
    std::vector<std::vector<QString>> zeilen(const QString& d, const std::vector<const char*>& felder) {
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.useFile(pfad(d));
        EXPECT_TRUE(c.isOk()) << c.status().message;
        std::vector<std::vector<QString>> r;
        // The expectation above does not leave the function, so a failed open has to be caught
        // here before the cursor is used.
        if (!c) return r;
        // The loop ends at the end of the file and also when a step fails, so an error cannot make
        // it run forever.
        for (Status s = (*c)->top(); s && !(*c)->eof(); s = (*c)->skip()) {
            r.emplace_back();
            for (const char* f : felder) r.back().push_back(feldtext(**c, f));
        }
        return r;
    }
    // The appended row becomes the current record, and replace then writes into it; the order of
    // the two steps matters.
    void zeileHinein(tables::Cursor& c) {
        ASSERT_TRUE(c.appendBlank().isOk());
        ASSERT_TRUE(c.replace("nutzer", tables::Value("MAX")).isOk());
    }
};

TEST_F(Rechentabellen, CreatesEmptyTablesWithTheirIndexesAndKeepsTheSelection) {
    // A table that is none of the three, opened first so that there is a selection which crea_excl
    // could disturb.
    const tables::TableDef anders{"anders", {tables::FieldDef::C("x", 1)}, {}};
    ASSERT_TRUE(tables::Database::createFreeTable(pfad(datei("anders.dbf")), anders).isOk());
    ASSERT_TRUE(ws.useFile(pfad(datei("anders.dbf"))).isOk());
    struct Fall {
        const char* alias;
        const char* tag;
    };
    for (const Fall& f : {Fall{"pv_save", "zeit"}, Fall{"pv_res", "zeit"}, Fall{"resultate", "pvzahl"}}) {
        // Gives the names that SetUp stored in the user, such as pv_save_MAX.dbf for pv_save.
        const QString d = datei((std::string(f.alias) + "_MAX.dbf").c_str());
        const std::string vorher = ws.selectedAlias();
        crea_excl(g, ws, f.alias, d);
        EXPECT_TRUE(QFile::exists(d)) << f.alias;
        tables::Cursor* c = ws.cursor(f.alias);
        ASSERT_NE(c, nullptr) << f.alias;
        EXPECT_EQ(c->count().valueOr(-1), 0);
        // An order can be set just when its tag exists, so this shows that the index was created
        // with the table.
        EXPECT_TRUE(c->setOrder(f.tag).isOk()) << f.alias;
        EXPECT_EQ(ws.selectedAlias(), vorher);
        // opened once more when already open
        crea_excl(g, ws, f.alias, d);
        EXPECT_NE(ws.cursor(f.alias), nullptr);
    }
    EXPECT_TRUE(dialoge.shown().isEmpty());
}

TEST_F(Rechentabellen, ResultsOrderByGroupAndNumber) {
    crea_excl(g, ws, "resultate", datei("resultate_MAX.dbf"));
    tables::Cursor* c = ws.cursor("resultate");
    ASSERT_NE(c, nullptr);
    // Stored out of order on purpose. The group decides first, so 99999 in group 0 comes before
    // everything else; within group 1, 5 comes before 10005, which a comparison as plain text
    // would turn round.
    const std::pair<double, double> zeilen[] = {{2, 1}, {1, 5}, {1, 10005}, {0, 99999}};
    for (const auto& [gruppe, nummer] : zeilen) {
        ASSERT_TRUE(c->appendBlank().isOk());
        ASSERT_TRUE(
            c->replace({{"default", tables::Value(gruppe)}, {"pvzahl", tables::Value(nummer)}}).isOk());
    }
    ASSERT_TRUE(c->setOrder("pvzahl").isOk());
    std::vector<std::pair<double, double>> reihe;
    for (Status s = c->top(); s && !c->eof(); s = c->skip())
        reihe.emplace_back(feld(*c, "default").asNumber(), feld(*c, "pvzahl").asNumber());
    const std::vector<std::pair<double, double>> erwartet = {{0, 99999}, {1, 5}, {1, 10005}, {2, 1}};
    EXPECT_EQ(reihe, erwartet);
}

TEST_F(Rechentabellen, AnotherAliasIsAProgramErrorThatDoesNotStopTheCaller) {
    crea_excl(g, ws, "va", datei("va.dbf"));
    // The unknown alias leaves neither a file nor a cursor behind.
    EXPECT_FALSE(QFile::exists(datei("va.dbf")));
    EXPECT_EQ(ws.cursor("va"), nullptr);
    ASSERT_NE(dialoge.last(), nullptr);
    // The message goes to the dialogs and not to the error handler; otherwise TearDown would fail.
    EXPECT_EQ(dialoge.last()->text, "PV-Programmfehler ENTER");
    // a standing wait window: nothing waits for a key
    EXPECT_EQ(dialoge.last()->kind, ui::FakeDialogs::Kind::ShowWaitWindow);
    // usel_excl does nothing for another alias
    usel_excl(g, ws, "va");
    EXPECT_EQ(ws.cursor("va"), nullptr);
}

TEST_F(Rechentabellen, UselExclOpensTheUsersFileOnceAndLeavesTheSelection) {
    const nutzer& n = *g.nutzer;
    for (const auto& [a, d] : {std::pair{"pv_save", n.pv_savedn}, std::pair{"pv_res", n.pv_resdn},
                               std::pair{"resultate", n.resultatedn}}) {
        crea_excl(g, ws, a, d);
        // Closed again, so that usel_excl has to open the file from disk under its alias.
        ASSERT_TRUE(ws.close(a).isOk());
    }
    const tables::TableDef anders{"anders", {tables::FieldDef::C("x", 1)}, {}};
    ASSERT_TRUE(tables::Database::createFreeTable(pfad(datei("anders.dbf")), anders).isOk());
    ASSERT_TRUE(ws.useFile(pfad(datei("anders.dbf"))).isOk());
    for (const char* a : {"pv_save", "pv_res", "resultate"}) {
        usel_excl(g, ws, a);
        ASSERT_NE(ws.cursor(a), nullptr) << a;
        // an open alias stays as it is
        ASSERT_TRUE(ws.cursor(a)->setOrder(std::string(a) == "resultate" ? "pvzahl" : "zeit").isOk());
        // The second call meets an open alias, and the order set just before must survive it.
        usel_excl(g, ws, a);
        EXPECT_FALSE(ws.cursor(a)->order().empty()) << a;
    }
    EXPECT_EQ(ws.selectedAlias(), "anders");
    // By now the global resdn must name the user's result file as well.
    EXPECT_EQ(g.resdn, g.nutzer->resultatedn);
}

TEST_F(Rechentabellen, ResInitAndResultateAnlegenLeaveNoUndeletedRows) {
    // open with rows, and closed with rows left in the file: both end empty
    for (bool offen : {true, false}) {
        for (const char* a : {"pv_res", "resultate"}) {
            const QString d = std::string(a) == "pv_res" ? g.nutzer->pv_resdn : g.nutzer->resultatedn;
            // In the second round the files of the first one still exist, so this call also runs
            // on files that are already there.
            crea_excl(g, ws, a, d);
            zeileHinein(*ws.cursor(a));
            zeileHinein(*ws.cursor(a));
            // Closing leaves the two rows in the file, so the functions have to open the table
            // before they can empty it.
            if (!offen) ASSERT_TRUE(ws.close(a).isOk());
        }
        ASSERT_TRUE(ws.select("").isOk());
        res_init(g, ws);
        resultate_anlegen(g, ws);
        EXPECT_EQ(ws.selectedAlias(), "") << offen;
        for (const char* a : {"pv_res", "resultate"}) {
            ASSERT_NE(ws.cursor(a), nullptr) << a;
            EXPECT_EQ(ws.cursor(a)->count().valueOr(-1), 0) << a << " " << offen;
        }
        EXPECT_EQ(ws.cursor("resultate")->order(), "pvzahl");
        // Lets the next round start without open tables, and after the last round frees the log
        // file for its removal.
        ws.closeAll();
    }
    // missing files are created
    ASSERT_TRUE(tables::Database::removeTableFile(pfad(g.nutzer->pv_resdn)).isOk());
    res_init(g, ws);
    EXPECT_TRUE(QFile::exists(g.nutzer->pv_resdn));
    EXPECT_NE(ws.cursor("pv_res"), nullptr);
}

TEST_F(Rechentabellen, ResultLogRowsCarryMarkTimeLineNameResultAndLabel) {
    res_init(g, ws);
    // The mark is cut to five characters, so MAXIMILIAN is stored as MAXIM.
    pv_res_insert(g, "MAXIMILIAN", 0, "c\u00f8", "2.9979*10\u00b88 [m/s]", "Lichtgeschwindigkeit");
    // Seven seconds later, so that the time order has one definite last row.
    uhr.set(QDateTime(QDate(2024, 3, 5), QTime(10, 0, 7)));
    pv_res_insert(g, "MAX", 12, "x", "5", "");
    const auto r = zeilen(g.nutzer->pv_resdn, {"nutzer", "znr", "anw", "pv_r", "kommentar"});
    const std::vector<std::vector<QString>> erwartet = {
        {"MAXIM", "0", "c\u00f8", "2.9979*10\u00b88 [m/s]", "Lichtgeschwindigkeit"},
        {"MAX", "12", "x", "5", ""}};
    EXPECT_EQ(r, erwartet);
    // the open log sees the rows, the later one last in time order
    tables::Cursor* c = ws.cursor("pv_res");
    ASSERT_TRUE(c->setOrder("zeit").isOk());
    ASSERT_TRUE(c->bottom().isOk());
    EXPECT_EQ(zeitpunktvon(*c, "zeit"), QDateTime(QDate(2024, 3, 5), QTime(10, 0, 7)));
}

TEST_F(Rechentabellen, SnapshotsOnlyDuringARunAfterAnEditAndEditsaveEndsFalse) {
    nutzer& n = *g.nutzer;
    struct Fall {
        bool runmodus, editsave, geschrieben;
    };
    crea_excl(g, ws, "pv_save", n.pv_savedn);
    std::size_t erwartet = 0;
    // The four combinations of the two flags: a row is written just when both are set, and
    // editsave ends false in each case.
    for (const Fall& f : {Fall{false, false, false}, Fall{true, false, false}, Fall{false, true, false},
                          Fall{true, true, true}}) {
        // Set in each round because pvsave clears editsave.
        n.runmodus = f.runmodus;
        n.editsave = f.editsave;
        pvsave(g, "Lauf", "{\\rtf1 x:=1}", 3, 2);
        EXPECT_FALSE(n.editsave);
        if (f.geschrieben) ++erwartet;
        // Compares the total number of rows, so a row written in a wrong case would show up in the
        // rounds after it too.
        EXPECT_EQ(zeilen(n.pv_savedn, {"nutzer"}).size(), erwartet) << f.runmodus << f.editsave;
    }
    const auto r = zeilen(n.pv_savedn, {"nutzer", "lskt", "ole1", "ss", "sl"});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (std::vector<QString>{"MAX", "10:00:00: Lauf", "{\\rtf1 x:=1}", "3", "2"}));

    // pvsaveinit replaces the series, whatever the run state; the time prefix leaves 40 characters
    n.runmodus = false;
    n.editsave = true;
    // Time, colon and blank take 10 characters; with the 40 that are left of these 45 letters the
    // entry is 50 characters long.
    const QString lang = QString(45, QLatin1Char('a'));
    uhr.set(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 30)));
    pvsaveinit(g, lang, "neu", 0, 0);
    EXPECT_FALSE(n.editsave);
    const auto neu = zeilen(n.pv_savedn, {"lskt", "ole1"});
    ASSERT_EQ(neu.size(), 1u);
    EXPECT_EQ(neu[0][0], "09:05:30: " + lang.left(40));
    EXPECT_EQ(neu[0][1], "neu");

    // without a file name nothing is written, and editsave still ends false
    n.pv_savedn.clear();
    n.runmodus = n.editsave = true;
    pvsave(g, "x", "y", 0, 0);
    EXPECT_FALSE(n.editsave);
    n.editsave = true;
    pvsaveinit(g, "x", "y", 0, 0);
    EXPECT_FALSE(n.editsave);
}

TEST(Pvdebugtext, TextFollowedByTheValueInItsForm) {
    struct Fall {
        // A value may be a text, a number, a truth value or nothing. An empty wert adds nothing to
        // the text, while a text argument that is no text gives the error message instead.
        pvwert text, wert;
        QString erwartet;
    };
    // For 1.5, fourteen decimals make 16 characters and four blanks fill up to 20. For
    // 123456789012.5, twelve digits and the point leave room for seven decimals.
    const Fall faelle[] = {
        // right-aligned in 20 characters
        {QString("x="), 1.5, "x=    1.50000000000000"},
        {QString("x="), -0.25, "x=   -0.25000000000000"},
        {QString("x="), true, "x=<.t.>"},
        {QString("x="), false, "x=<.f.>"},
        {QString("x="), QString("abc"), "x=<abc>"},
        {QString("x="), pvwert{}, "x="},
        // a whole part that needs the room takes it from the decimals
        {QString(""), 123456789012.5, "123456789012.5000000"},
        {pvwert{}, 1.0, "DEBUG-Aufruffehler in PV ENTER"},
        {1.5, QString("x"), "DEBUG-Aufruffehler in PV ENTER"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(pvdebugtext(f.text, f.wert), f.erwartet) << f.erwartet.toStdString();
    // too large for 20 characters even without decimals: the exponent form, not a wrong number
    const QString gross = pvdebugtext(QString(), 1e25);
    // Read back as a number, so the test fixes the value and not the exact spelling of the
    // exponent form.
    EXPECT_EQ(gross.toDouble(), 1e25) << gross.toStdString();
}

TEST_F(Rechentabellen, TraceRowsWhileTracingIsOnAndTheUsersRowsDeleted) {
    // The trace goes to a table of the program's database and not to a file of the user. The
    // subfolder has to exist before the program folder is opened.
    QDir(tmp.path()).mkpath("daten");
    auto d = tables::Database::openProgramFolder(pfad(tmp.path()));
    ASSERT_TRUE(d.isOk()) << d.status().message;
    g.datenbank = *d;
    nutzer& n = *g.nutzer;
    n.kennzeichen = "MAXIMILIAN";
    // With 0 tracing is off: the call below writes no row and does not even create the table.
    n.debugtime = 0;
    pvdebug(g, QString("aus="), 1.0);
    EXPECT_FALSE(g.datenbank->hasTable("pv_debug"));
    // a call that is no text is traced whatever debugtime says
    pvdebug(g, 2.0);
    n.debugtime = 1;
    // The row stores the time as seconds since midnight: 3600 + 2*60 + 3 = 3723, and 10:00 gives
    // 36000.
    uhr.set(QDateTime(QDate(2024, 3, 5), QTime(1, 2, 3)));
    pvdebug(g, QString("x="), 1.5);
    // The mark is changed for one call to plant a row of another user and then put back, because
    // pv_debug_init deletes by the current mark.
    const QString anders = n.kennzeichen;
    n.kennzeichen = "EVA";
    pvdebug(g, QString("eva"));
    n.kennzeichen = anders;

    // Reads the trace in record order, so the expected rows follow the order of the calls.
    auto zeilenVon = [&] {
        tables::Workspace w(tables::Settings::unbuffered());
        std::vector<std::vector<QString>> r;
        auto c = w.use(g.datenbank, "pv_debug");
        EXPECT_TRUE(c.isOk());
        if (!c) return r;
        for (Status s = (*c)->top(); s && !(*c)->eof(); s = (*c)->skip())
            r.push_back({textvon(**c, "nutzer"), textvon(**c, "zeit"), textvon(**c, "t")});
        return r;
    };
    // The "aus=" call is missing here. The first row comes from the call without a text, which was
    // made while debugtime was still 0.
    const std::vector<std::vector<QString>> erwartet = {
        {"MAXIM", "36000.0000", "DEBUG-Aufruffehler in PV ENTER"},
        {"MAXIM", " 3723.0000", "x=    1.50000000000000"},
        {"EVA", " 3723.0000", "eva"}};
    auto r = zeilenVon();
    EXPECT_EQ(r, erwartet);
    // the mark is cut alike when the rows are looked for: the user's own rows go, EVA's stay
    pv_debug_init(g);
    r = zeilenVon();
    // Stops the test when the number is wrong, so that r[0] is not read from an empty list.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0], "EVA");
}

}  // namespace
}  // namespace kalvera
