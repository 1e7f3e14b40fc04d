// The data service's operations on a small program folder, each checked in the stored tables afterwards.
#include "contacts/datenservice.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "daten/kontakttabellen.h"
#include "daten/stammtabellen.h"
#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

using tables::FieldDef;
using tables::Value;

// The layouts of the catalogue and street tables as this form uses them.
tables::TableDef goaetabelle() {
    // The third member lists the indexes: none here, so goae is read in record order, which is the
    // order the insertion tests compare.
    return {"goae",
            {FieldDef::C("ckey", 10), FieldDef::N("punkte", 8), FieldDef::N("euro1", 10, 2),
             FieldDef::N("faktor", 6, 3), FieldDef::N("euro2_3", 10, 2), FieldDef::C("gtext", 250),
             FieldDef::M("gmem")},
            {}};
}
tables::TableDef strassentabelle() {
    return {"strassen", {FieldDef::C("strasse", 40)}, {{"strasse", "strasse", "", false}}};
}

// The test framework builds a new fixture for each test, so folder, tables, dialogs and user start
// afresh. Tests fill tables with zeilen while the form is closed, work through offen, and read the
// result with gespeichert, which closes the form again.
class Datenservice : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(ordner / "daten");
        auto d = tables::Database::openProgramFolder(ordner);
        ASSERT_TRUE(d.isOk()) << d.status().message;
        db = *d;
        // Creates just the tables the opened folder does not have yet.
        for (const auto& t : {goaetabelle(), strassentabelle(), daten::kontakte(), daten::lfdposit(),
                              daten::ebm(), daten::parameter()})
            if (!db->hasTable(t.name)) ASSERT_TRUE(db->createTable(t).isOk()) << t.name;
        g.dialoge = &dialoge;
        g.datenbank = db;
        g.nutzer = std::make_unique<nutzer>();
        g.nutzer->kennzeichen = QStringLiteral("abc");
        // The right depends on its position in this string: "A" in the first place allows the
        // operations, while " A" and an empty string are refused in the tests below.
        g.nutzer->rechte = QStringLiteral("A");
    }
    // Appends rows through a workspace of its own that ends with the call. Call it while the form
    // is closed, as the form holds its tables exclusively. A failing ASSERT leaves this helper but
    // not the calling test.
    void zeilen(const char* tabelle, const std::vector<std::vector<std::pair<std::string, Value>>>& z) {
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.use(db, tabelle);
        ASSERT_TRUE(c.isOk());
        for (const auto& r : z) {
            ASSERT_TRUE((*c)->appendBlank().isOk());
            ASSERT_TRUE((*c)->replace(r).isOk());
        }
    }
    // The stored rows of a field in record order, deleted ones left out; the form is closed first, since it
    // holds its tables exclusively.
    QStringList gespeichert(const char* tabelle, const char* feldname) {
        schliessen();
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.use(db, tabelle);
        EXPECT_TRUE(c.isOk());
        QStringList r;
        // ASSERT macros need a function returning void, so a failed opening is reported by the
        // EXPECT above and ends here with an empty list.
        if (!c) return r;
        (*c)->top();
        while (!(*c)->eof()) {
            const Value v = feld(**c, feldname);
            // Numbers come back without decimals they don't need, so 15.0 compares as "15" and an
            // empty points field as "0".
            r << (v.isNumeric() ? QString::number(v.asNumber()) : textvon(**c, feldname));
            (*c)->skip();
        }
        return r;
    }
    void schliessen() {
        // The service works on the tables in ws and holds a reference to it, so it goes before the
        // tables are closed.
        logik.reset();
        ws.closeAll();
    }
    // Opens the service on first use and again after schliessen. As gespeichert closes it, a later
    // call works on a new object: whatever was set on the old one, such as datenblatt, has to be
    // set again.
    service_logik& offen() {
        if (!logik) {
            logik = std::make_unique<service_logik>(g, ws);
            const Status s = logik->oeffnen(db);
            EXPECT_TRUE(s.isOk()) << s.message;
        }
        return *logik;
    }

    // Members are destroyed in reverse order, and the order here relies on that: logik goes before
    // ws and g, which it refers to, and the temporary folder goes last, after the database inside
    // it.
    QTemporaryDir tmp;
    // Initialised from tmp, so it has to stay declared after it.
    std::filesystem::path ordner{tmp.path().toStdString()};
    std::shared_ptr<tables::Database> db;
    ui::FakeDialogs dialoge;
    globale g;
    tables::Workspace ws;
    std::unique_ptr<service_logik> logik;
};

// Checks the stored record order, not a sorted view. The new key is passed with blanks around it
// and must be stored as "2a". Inserting after "2" puts "3" and "5" one place further back;
// inserting after "1" moves three rows.
TEST_F(Datenservice, GoaeKeyInsertedAfterTheChosenRowMovingTheRowsBehindIt) {
    struct Fall {
        const char* nach;
        QStringList erwartet;
    };
    const Fall faelle[] = {
        {"2", {"1", "2", "2a", "3", "5"}},
        {"5", {"1", "2", "3", "5", "2a"}},  // after the last row: nothing moves
        {"1", {"1", "2a", "2", "3", "5"}},
    };
    for (const auto& f : faelle) {
        // The form must be closed before the table can be emptied below. Without emptying it, the
        // rows of the previous case would remain.
        schliessen();
        {
            tables::Workspace w(tables::Settings::unbuffered());
            auto c = w.use(db, "goae");
            (*c)->zap();
        }
        zeilen("goae", {{{"ckey", Value("1")}, {"punkte", Value(80.0)}, {"gtext", Value("Beratung")}},
                        {{"ckey", Value("2")}, {"punkte", Value(30.0)}, {"gtext", Value("Wiederholung")}},
                        {{"ckey", Value("3")}, {"punkte", Value(150.0)}, {"gtext", Value("Beratung lang")}},
                        {{"ckey", Value("5")}, {"punkte", Value(80.0)}, {"gtext", Value("Untersuchung")}}});
        // goaeneu asks before it inserts, so an answer has to be waiting for every case.
        dialoge.queueAnswer(ui::Answer::Yes);
        ASSERT_EQ(offen().goaeneu(QStringLiteral(" 2a "), QString::fromLatin1(f.nach)),
                  service_logik::neuergebnis::angelegt);
        // Saving comes before the reading, because gespeichert closes the form.
        ASSERT_TRUE(offen().katalogspeichern(offen().goae()).isOk());
        EXPECT_EQ(gespeichert("goae", "ckey"), f.erwartet) << f.nach;
        // the moved rows keep their values; the new one starts empty
        const QStringList punkte = gespeichert("goae", "punkte");
        // The three lists are read in the same record order, so one index stands for the same row
        // in all of them.
        const QStringList texte = gespeichert("goae", "gtext");
        for (int i = 0; i < f.erwartet.size(); ++i) {
            const QString k = f.erwartet[i];
            if (k == "2a") {
                EXPECT_EQ(punkte[i], "0");
                EXPECT_EQ(texte[i], "");
            }
            // Looks at the text beside its key, which shows that a row moves as a whole and not
            // just its key.
            if (k == "3") EXPECT_EQ(texte[i], "Beratung lang") << f.nach;
        }
    }
}

// With "7" stored twice, the new "8" must land behind the second one, giving 1, 7, 7, 8, 9.
TEST_F(Datenservice, GoaeKeyAfterADoubledKeyGoesBehindTheLaterOneAndAnExistingKeyIsRefused) {
    zeilen("goae",
           {{{"ckey", Value("1")}}, {{"ckey", Value("7")}}, {{"ckey", Value("7")}}, {{"ckey", Value("9")}}});
    dialoge.queueAnswer(ui::Answer::Yes);
    ASSERT_EQ(offen().goaeneu(QStringLiteral("8"), QStringLiteral("7")),
              service_logik::neuergebnis::angelegt);
    ASSERT_TRUE(offen().katalogspeichern(offen().goae()).isOk());
    EXPECT_EQ(gespeichert("goae", "ckey"), QStringList({"1", "7", "7", "8", "9"}));

    // Drops the question shown earlier, so that the comparison below sees the refusal message
    // alone.
    dialoge.clear();
    EXPECT_EQ(offen().goaeneu(QStringLiteral("9"), QStringLiteral("1")),
              service_logik::neuergebnis::vorhanden);
    EXPECT_EQ(dialoge.shownTexts(), QStringList({"Neuer Ckey: 9 ist bereits vorhanden!"}));
    EXPECT_EQ(offen().goaeneu(QStringLiteral("  "), QStringLiteral("1")), service_logik::neuergebnis::leer);
    // Without the right even the unused key "10" is refused. The final reading confirms that none
    // of the three refusals changed the table.
    g.nutzer->rechte.clear();
    EXPECT_EQ(offen().goaeneu(QStringLiteral("10"), QStringLiteral("1")),
              service_logik::neuergebnis::verweigert);
    EXPECT_EQ(gespeichert("goae", "ckey"), QStringList({"1", "7", "7", "8", "9"}));
}

TEST_F(Datenservice, EbmKeyAppendedOnceInKeyOrder) {
    zeilen("ebm", {{{"cebmkey", Value("01210")}}, {{"cebmkey", Value("01214")}}});
    dialoge.queueAnswer(ui::Answer::Yes);
    ASSERT_EQ(offen().ebmneu(QStringLiteral("01212")), service_logik::neuergebnis::angelegt);
    ASSERT_TRUE(offen().katalogspeichern(offen().ebm()).isOk());
    // Read in record order: the new row stands third, although 01212 sorts between the two stored
    // keys. The old rows have no text, and the new one carries its default text.
    EXPECT_EQ(gespeichert("ebm", "leistung"), QStringList({"", "", "neue EBM-Leistung in Euro"}));
    EXPECT_EQ(offen().ebmneu(QStringLiteral("01212")), service_logik::neuergebnis::vorhanden);
    EXPECT_EQ(dialoge.shownTexts().last(),
              QStringLiteral("Neuer EBM-Schlüssel: 01212 ist bereits vorhanden!"));
}

// Seven rows go in. The empty name goes, and of the three "Hauptstraße", one of them with a
// trailing blank, the first stays. A different capital letter or a double blank inside the name
// makes a different street, so four rows remain.
TEST_F(Datenservice, StreetRunsKeepTheirFirstRowAndThePackRemovesTheOthers) {
    zeilen("strassen", {{{"strasse", Value("Hauptstraße")}},
                        {{"strasse", Value("")}},
                        {{"strasse", Value("Hauptstraße ")}},
                        {{"strasse", Value("Am Bach")}},
                        {{"strasse", Value("Am  Bach")}},
                        {{"strasse", Value("Hauptstraße")}},
                        {{"strasse", Value("hauptstraße")}}});
    bool blattgezeigt = false;
    // Stands in for the data sheet and just notes that it was called with the street table. It
    // must be set on the same open service that does the condensing.
    offen().datenblatt = [&](tables::Cursor& c) { blattgezeigt = c.table() == "strassen"; };
    auto n = offen().strassenverdichten();
    ASSERT_TRUE(n.isOk()) << n.status().message;
    EXPECT_EQ(*n, 3);  // the empty name and two further "Hauptstraße"
    EXPECT_TRUE(blattgezeigt);
    QStringList rest = gespeichert("strassen", "strasse");
    // Sorting makes the comparison independent of the record order. A blank sorts before "B" and
    // capitals before small letters, hence the order of the expected list.
    rest.sort();
    EXPECT_EQ(rest, QStringList({"Am  Bach", "Am Bach", "Hauptstraße", "hauptstraße"}));
    EXPECT_TRUE(dialoge.shownTexts().first().endsWith(
        QStringLiteral("         3-Löschungen von Strassen erfolgten durch Markierung in der 1.Spalte !")));
    EXPECT_EQ(dialoge.shownTexts().last(), QStringLiteral("Strassen wurden verdichtet"));
    schliessen();
    tables::Workspace w(tables::Settings::unbuffered());
    EXPECT_EQ(*(*w.use(db, "strassen"))->recCount(), 4);  // packed
}

// Running numbers do not follow the years: a contact of 2016 stands between those of 2015.
TEST_F(Datenservice, OldestYearDeletionTakesTheYearNotTheRunningNumberOrder) {
    // The contacts of year 15 are 1, 3 and 7. Deleting everything up to number 7 would also take
    // 2, 4 and 5, which belong to later years.
    zeilen("kontakte", {{{"lfdnr", Value(1.0)}, {"jahr", Value(15.0)}},
                        {{"lfdnr", Value(2.0)}, {"jahr", Value(16.0)}},
                        {{"lfdnr", Value(3.0)}, {"jahr", Value(15.0)}},
                        {{"lfdnr", Value(4.0)}, {"jahr", Value(16.0)}},
                        {{"lfdnr", Value(7.0)}, {"jahr", Value(15.0)}},
                        {{"lfdnr", Value(5.0)}, {"jahr", Value(17.0)}}});
    // Four positions belong to the contacts 1, 3 and 7, two of them to contact 1. Those of 2 and 5
    // must survive.
    zeilen("lfdposit", {{{"lfdnr", Value(1.0)}, {"pos", Value(1.0)}},
                        {{"lfdnr", Value(1.0)}, {"pos", Value(2.0)}},
                        {{"lfdnr", Value(2.0)}, {"pos", Value(1.0)}},
                        {{"lfdnr", Value(3.0)}, {"pos", Value(1.0)}},
                        {{"lfdnr", Value(7.0)}, {"pos", Value(1.0)}},
                        {{"lfdnr", Value(5.0)}, {"pos", Value(1.0)}}});
    // No first: nothing goes
    dialoge.queueAnswer(ui::Answer::No);
    auto z = offen().jahrloeschen();
    // Answering No is not an error: the status is fine and the counts are zero.
    ASSERT_TRUE(z.isOk());
    EXPECT_EQ(z->kontakte, 0);
    // Both numbers are padded to ten places, and the stored year 15 is shown as 2015.
    EXPECT_EQ(dialoge.shownTexts().first(),
              QStringLiteral("         3 Kontakte des Jahres 2015 bis lfdNr.=         7 löschen?"));
    EXPECT_EQ(gespeichert("kontakte", "lfdnr").size(), 6);

    // Clears the first question, so that the final message belongs to the second run. That run
    // opens the service anew, because gespeichert has closed it.
    dialoge.clear();
    dialoge.queueAnswer(ui::Answer::Yes);
    z = offen().jahrloeschen();
    ASSERT_TRUE(z.isOk()) << z.status().message;
    EXPECT_EQ(z->kontakte, 3);
    EXPECT_EQ(z->positionen, 4);
    EXPECT_EQ(gespeichert("kontakte", "lfdnr"), QStringList({"2", "4", "5"}));
    EXPECT_EQ(gespeichert("kontakte", "jahr"), QStringList({"16", "16", "17"}));
    EXPECT_EQ(gespeichert("lfdposit", "lfdnr"), QStringList({"2", "5"}));
    EXPECT_EQ(dialoge.shownTexts().last(),
              QStringLiteral(
                  "         3 Kontakte wurden gelöscht\r\n         4 Kontaktpositionen wurden gelöscht!"));
    schliessen();
    tables::Workspace w(tables::Settings::unbuffered());
    EXPECT_EQ(*(*w.use(db, "kontakte"))->recCount(), 3);  // packed
}

// With one single year in the table there is no older year to remove, so the message appears
// without a question and no answer is queued.
TEST_F(Datenservice, OldestYearDeletionRefusedForOneYearOrWithoutTheRight) {
    zeilen("kontakte",
           {{{"lfdnr", Value(1.0)}, {"jahr", Value(16.0)}}, {{"lfdnr", Value(2.0)}, {"jahr", Value(16.0)}}});
    auto z = offen().jahrloeschen();
    ASSERT_TRUE(z.isOk());
    EXPECT_EQ(dialoge.shownTexts(),
              QStringList({"Kommando nicht möglich da alle Kontaktdaten aus  dem Jahr 2016 sind!"}));
    schliessen();
    // Adds a contact of 2015, so the single-year refusal no longer applies and the next one can
    // come from the missing right alone.
    zeilen("kontakte", {{{"lfdnr", Value(3.0)}, {"jahr", Value(15.0)}}});
    g.nutzer->rechte = QStringLiteral(" A");
    dialoge.clear();
    z = offen().jahrloeschen();
    ASSERT_TRUE(z.isOk());
    EXPECT_EQ(z->kontakte, 0);
    EXPECT_TRUE(dialoge.shownTexts().first().contains(QStringLiteral("fehlt das Recht")));
    EXPECT_EQ(gespeichert("kontakte", "lfdnr").size(), 3);
}

TEST_F(Datenservice, RefusedWhenATableIsHeldElsewhere) {
    tables::Workspace andere;
    ASSERT_TRUE(andere.use(db, "kontakte").isOk());  // another workstation's contacts window
    // Keeps the wait for the held table short; the opening is expected to fail.
    ws.settings().lockRetry = std::chrono::milliseconds(50);
    // Built directly, because offen would report the failed opening as a test failure.
    service_logik l(g, ws);
    const Status s = l.oeffnen(db);
    EXPECT_FALSE(s.isOk());
    EXPECT_NE(s.message.find("kontakte"), std::string::npos);
    EXPECT_TRUE(ws.aliases().empty());  // nothing left open to act on
}

}  // namespace
}  // namespace kalvera
