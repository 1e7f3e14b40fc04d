/*
 * Checks the store for users' variables (table va) and constants (table co), mostly by writing a
 * value and reading it back through a context. Rows belong to the user named in the context, and
 * the tests show which unit a value is stored in and which status codes a reader gets. The later
 * tests bring in second connections and forked processes on the same folder. They require that a
 * read follows the latest commit, except inside one evaluation, and that competing writers share a
 * single row per name.
 */
#include "quantities/katalog/variablenspeicher.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/fixture.h"
#include "platform/tables/workspace.h"
#include "quantities/dimensionscodes.h"
#include "quantities/einheiten.h"
#include "quantities/element.h"
#include "quantities/katalog/einheitenladen.h"
#include "quantities/konstanten.h"
#include "quantities/pruefhilfen.h"
#include "quantities/rechenkontext.h"
#include "quantities/variablen.h"

namespace kalvera {
namespace {

using test::code;
using test::nahe;

// Gives a test a seeded folder, an attached catalogue and the user "anna". A test acts as another
// user by changing k.nutzer, without a new context.
class VariablenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ordner = tables::testing::freshFolder();
        auto d = tables::Database::openProgramFolder(ordner);
        ASSERT_TRUE(d) << d.status().message;
        db = *d;
        ASSERT_TRUE(einheitentabellen_einrichten(db));
        laden();
        k.nutzer = "anna";
    }
    void TearDown() override {
        db.reset();
        std::filesystem::remove_all(ordner);
    }
    // Separate from SetUp so that a test which edits a system table can load the catalogue again;
    // k would otherwise keep the earlier state.
    void laden() {
        auto kat = einheitenkatalog_laden(db);
        ASSERT_TRUE(kat);
        einheiten_anschliessen(k, kat->katalog);
    }
    element groesse(const std::string& text) {
        element e;
        int pos = 1;
        std::string st;
        DezimalZahlpcDim(k, text, pos, st, e);
        EXPECT_EQ(code(st), "000") << text;
        // A freshly parsed element gets its unit text here, so that it resembles one that was read
        // from the store.
        e.pvgdp = element_to_gdpex(k, e, true);
        return e;
    }
    // Returns the record number of the row. The result 0 also stands for a failed store, but that
    // case has already been reported by the EXPECT.
    std::int64_t speichern(const std::string& name, const element& e, const std::string& einheit, bool fix) {
        auto r = element_to_va(k, db, e, name, einheit, fix, "", "", "");
        EXPECT_TRUE(r) << r.status().message;
        return r ? *r : 0;
    }
    // Two results are kept apart: the Status tells whether the tables could be read, and st
    // carries the engine's code. A missing variable is therefore a success with code 123 in st.
    element lesen(const std::string& name, std::string& st) {
        element e;
        Status s = element_aus_va(k, db, name, e, st);
        EXPECT_TRUE(s) << s.message;
        return e;
    }
    // Looks at the raw row through a workspace of its own, past the conversion done when a
    // variable is read. "?" means that the table or the row could not be reached.
    std::string zeilenfeld(const char* tabelle, std::int64_t nr, const char* feld) {
        tables::Workspace ws(tables::Settings::unbuffered());
        auto c = ws.use(db, tabelle);
        if (!c || !(*c)->goTo(nr)) return "?";
        return (*c)->value(feld)->trimmed();
    }

    std::filesystem::path ordner;
    std::shared_ptr<tables::Database> db;
    rechenkontext k;
};

TEST_F(VariablenTest, EachUserReadsHisOwnValue) {
    speichern("x", groesse("5[m]"), "m", true);
    k.nutzer = "bert";
    // Same name, other user: this must add a second row and leave anna's 5 m alone.
    speichern("x", groesse("7[s]"), "s", true);
    std::string st;
    EXPECT_TRUE(nahe(test::wert(lesen("x", st).wert()), 7));
    // Clears the variables of the current user, bert. Anna's row has to survive, as the reads
    // below show.
    ASSERT_TRUE(va_init(k, db));
    lesen("x", st);
    EXPECT_EQ(code(st), "123");
    k.nutzer = "anna";
    const element a = lesen("x", st);
    EXPECT_EQ(code(st), "000");
    EXPECT_TRUE(nahe(test::wert(a.wert()), 5));
    EXPECT_EQ(a.pz_m, 1);
}

TEST_F(VariablenTest, DisplayUnitsFixedUnitsAndCopies) {
    // With fix false the store chooses the display unit itself: 15000 m is kept as 15 km although
    // "m" was passed.
    const auto nr = speichern("s", groesse("15000[m]"), "m", false);
    EXPECT_EQ(zeilenfeld("va", nr, "dim"), "km");
    EXPECT_EQ(zeilenfeld("va", nr, "gdptype"), "Länge");
    std::string st;
    const element x = lesen("s", st);
    EXPECT_TRUE(nahe(test::wert(x.wert()), 15000));
    EXPECT_EQ(x.pvgdp, "km");
    // y := x: the value arrives in the unit of x and is stored in the display unit, not 15 m.
    const auto ny = speichern("y", x, x.pvgdp, false);
    EXPECT_EQ(zeilenfeld("va", ny, "dim"), "km");
    EXPECT_TRUE(nahe(test::wert(lesen("y", st).wert()), 15000));

    // With fix true the given unit is kept and the value is converted to it, so 1500 m is stored
    // as 1.5 km.
    const auto nf = speichern("f", groesse("1500[m]"), "km", true);
    EXPECT_EQ(zeilenfeld("va", nf, "dim"), "km");
    EXPECT_EQ(zeilenfeld("va", nf, "pvstr"), "1.5[km]");
    EXPECT_TRUE(nahe(test::wert(lesen("f", st).wert()), 1500));
    // A variable is read by its bare name; a unit attached to it gives code 122.
    lesen("f[m]", st);
    EXPECT_EQ(code(st), "122");
    // A length cannot be stored in seconds. Here the refusal is a failed Status whose message
    // holds the code.
    EXPECT_EQ(code(element_to_va(k, db, groesse("1[m]"), "g", "s", true, "", "", "").status().message),
              "185");
    // A name without a base stores nothing and yet is no failure: the call succeeds with record
    // number 0.
    EXPECT_EQ(speichern("\xD1\xD2", groesse("1[m]"), "m", true), 0);  // index characters only
}

TEST_F(VariablenTest, ValuesComeBackBitForBit) {
    element e;
    // A third and two sevenths have no exact decimal or binary form, so a detour through shortened
    // text would change their last bits. The comparison below is therefore exact and not by
    // tolerance.
    e.wert({1.0 / 3.0, -2.0 / 7.0, -123, 7});
    speichern("z", e, "", true);
    std::string st;
    const element b = lesen("z", st);
    EXPECT_EQ(b.wert(), e.wert());
}

TEST_F(VariablenTest, LogicalValuesGetTheirQuantityNames) {
    element wahr;
    wahr.eltyp = "L";
    wahr.glzahl = 1;
    // The fixed flag decides the quantity name: without it the row says "logischer Wert", with it
    // the truth value itself is named.
    EXPECT_EQ(zeilenfeld("va", speichern("l", wahr, "", false), "gdptype"), "logischer Wert");
    EXPECT_EQ(zeilenfeld("va", speichern("l", wahr, "", true), "gdptype"), "logisch wahr");
    k.aplsprache = "eng";
    element falsch = wahr;
    falsch.glzahl = 0;
    EXPECT_EQ(zeilenfeld("va", speichern("l", falsch, "", true), "gdptype"), "logical false");
    std::string st;
    EXPECT_EQ(lesen("l", st).eltyp, "L");
}

TEST_F(VariablenTest, ASystemConstantBecomesTheUsersConstant) {
    std::int64_t nr = 0;
    std::string st;
    // The returned Status is set aside on purpose; code 151 in st is what shows that the user has
    // no such constant yet.
    proceedDespite(satznr_in_co(k, db, "c\xF8", nr, st), "the engine's status text is checked below");
    EXPECT_EQ(code(st), "151");
    k.runmodus = true;
    std::vector<std::string> log;
    // Records the names the engine reports, so that the number of reports can be checked.
    k.pv_res_insert = [&](const std::string& n, const std::string&, const std::string&) { log.push_back(n); };
    satznr_in_qc(k, "c\xF8", nr, st);
    ASSERT_GT(nr, 0);
    ASSERT_TRUE(qc_to_co(k, db, nr));
    // The second call finds the constant already copied. It must succeed without a second report,
    // leaving one log entry and evzahl at 1.
    ASSERT_TRUE(qc_to_co(k, db, nr));
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(k.evzahl, 1);
    std::int64_t co = 0;
    proceedDespite(satznr_in_co(k, db, "c\xF8", co, st), "the record number is checked below");
    ASSERT_GT(co, 0);
    element e;
    // The blanks after the name must not prevent a match.
    ASSERT_TRUE(element_aus_co(k, db, "c\xF8  ", e, st));
    EXPECT_EQ(code(st), "000");
    EXPECT_TRUE(nahe(test::wert(e.wert()), 299792458));
    EXPECT_EQ(e.pz_s, -1);
    EXPECT_EQ(e.kommentar, "Lichtgeschwindigkeit");
    // The text shows the value rounded to five digits, 2.9979 times ten to the eighth; the full
    // value was checked above through the element.
    EXPECT_EQ(co_pvstr(db, co).valueOr(""), "Lichtgeschwindigkeit =2.9979*10\xBF*[m/s]");
    ASSERT_TRUE(element_aus_co(k, db, "nix", e, st));
    EXPECT_EQ(code(st), "120");
}

TEST_F(VariablenTest, AComplexSystemConstantKeepsItsImaginaryPartOnFirstUse) {
    tables::Workspace ws(tables::Settings::unbuffered());
    auto q = ws.use(db, "qc");
    ASSERT_TRUE(q);
    ASSERT_TRUE((*q)->appendBlank());
    ASSERT_TRUE((*q)->replace({{"con", "zk"},
                               {"conbez", "komplex"},
                               {"glzahl", 1.5},
                               {"iglzahl", 2.5},
                               {"glexpn", 1},
                               {"pvtyp", "Q"}}));
    // The new row was written directly into the table, so the catalogue in k has to be loaded
    // again before the constant can be found.
    laden();
    std::int64_t nr = 0;
    std::string st;
    satznr_in_qc(k, "zk", nr, st);
    ASSERT_TRUE(qc_to_co(k, db, nr));
    element e;
    ASSERT_TRUE(element_aus_co(k, db, "zk", e, st));
    // The first use copies the constant into the user's table, and both parts of the number have
    // to make that trip.
    EXPECT_TRUE(nahe(test::iwert(e.wert()), 2.5));
}

TEST_F(VariablenTest, AStoreThatCannotLockLeavesThePreviousRow) {
    const auto nr = speichern("x", groesse("5[m]"), "m", true);
    tables::Workspace anderer(tables::Settings::form(), "anderer");
    auto c = anderer.use(db, "va");
    ASSERT_TRUE(c);
    // Holds the very row that the next store has to replace. The store must report failure and
    // must not add a second row or half of the new value.
    ASSERT_TRUE((*c)->lock(nr));
    auto r = element_to_va(k, db, groesse("9[m]"), "x", "m", true, "", "", "");
    EXPECT_FALSE(r);
    (*c)->unlock();
    std::string st;
    EXPECT_TRUE(nahe(test::wert(lesen("x", st).wert()), 5));
}

TEST_F(VariablenTest, AMarkOfMoreThanFiveCharactersFindsTheRowsItWrote) {
    k.nutzer = "annabell";
    const auto nr = speichern("x", groesse("5[m]"), "m", true);
    // The table keeps five characters of the user's mark. Reading, replacing and clearing must
    // shorten the mark in the same way, or the user would lose sight of the row.
    EXPECT_EQ(zeilenfeld("va", nr, "nutzer"), "annab");
    std::string st;
    EXPECT_TRUE(nahe(test::wert(lesen("x", st).wert()), 5));
    EXPECT_EQ(code(st), "000");
    // A second store replaces the row instead of adding one.
    EXPECT_EQ(speichern("x", groesse("6[m]"), "m", true), nr);
    // Drops the copy kept in the context, so the next read has to come from the table.
    k.speicherkopie.reset();
    EXPECT_TRUE(nahe(test::wert(lesen("x", st).wert()), 6));
    // "anna" is the beginning of the stored "annab". The marks have to be compared as a whole, or
    // she would see this row.
    k.nutzer = "anna";
    lesen("x", st);
    EXPECT_EQ(code(st), "123") << "another user's row";
    k.nutzer = "annabell";
    ASSERT_TRUE(va_init(k, db));
    lesen("x", st);
    EXPECT_EQ(code(st), "123");
}

// A program of its own on the same folder: its own database handle, catalogue and context.
struct zweitesProgramm {
    // Stays null when the folder cannot be opened, which is why speichern tests it before use. The
    // user is the same "anna" as in the fixture, so both programs work on the same rows.
    std::shared_ptr<tables::Database> db;
    rechenkontext k;
    explicit zweitesProgramm(const std::filesystem::path& ordner) {
        auto d = tables::Database::openProgramFolder(ordner);
        if (!d) return;
        db = *d;
        k.nutzer = "anna";
        auto kat = einheitenkatalog_laden(db);
        if (kat) einheiten_anschliessen(k, kat->katalog);
    }
    bool speichern(const std::string& name, double wert) {
        element e;
        e.wert({wert, 0, 0, 1});
        return db && element_to_va(k, db, e, name, "", true, "", "", "");
    }
};

TEST_F(VariablenTest, AReadNeverReturnsAValueOlderThanTheLastCommit) {
    // A way of changing a row, with the name shown in a failure. The cases range from the store
    // under test to a separate process, since a reader that keeps a copy has to notice a commit
    // from any of them.
    struct Fall {
        const char* schreiber;
        std::function<bool(const std::string& name, double wert)> schreiben;
        bool legt_an = true;  // can make the row
    };
    zweitesProgramm zweites(ordner);
    ASSERT_TRUE(zweites.db);
    const std::vector<Fall> faelle = {
        {"this store",
         [&](const std::string& n, double w) {
             element e;
             e.wert({w, 0, 0, 1});
             // The braces around w hold the value for the element; the conversion to bool reduces
             // the result to success or failure.
             return bool(element_to_va(k, db, e, n, "", true, "", "", ""));
         }},
        {"a second connection", [&](const std::string& n, double w) { return zweites.speichern(n, w); }},
        {"a workspace of this connection",
         [&](const std::string& n, double w) {
             tables::Workspace ws(tables::Settings::unbuffered());
             auto c = ws.use(db, "va");
             if (!c) return false;
             auto anzahl =
                 (*c)->replaceWhere({{"glzahl", std::to_string(w)}}, "RTRIM(vari) == ?1", {tables::Value(n)});
             return anzahl && *anzahl == 1;
         },
         false},
        {"another program",
         [&](const std::string& n, double w) {
             const pid_t p = fork();
             if (p < 0) return false;
             // The child opens the folder itself instead of using the parent's handle. It leaves
             // through _exit, so that neither the parent's clean-up nor the rest of the tests run
             // in it.
             if (p == 0) _exit(zweitesProgramm(ordner).speichern(n, w) ? 0 : 1);
             int st = 0;
             return waitpid(p, &st, 0) == p && WIFEXITED(st) && WEXITSTATUS(st) == 0;
         }},
    };
    std::string st;
    double w = 1;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.schreiber);
        // The names run v1, v2 and so on with w, so a case begins with a name that has no row and
        // the first read must give 123.
        const std::string name = std::string("v") + std::to_string(static_cast<int>(w));
        // The name missing, then present, then changed: each read follows the last commit.
        lesen(name, st);
        EXPECT_EQ(code(st), "123");
        // The writer that cannot create rows gets its row from the second program.
        ASSERT_TRUE(f.legt_an ? f.schreiben(name, w) : zweites.speichern(name, w));
        EXPECT_TRUE(nahe(test::wert(lesen(name, st).wert()), w));
        // The half step makes the new value differ from the one just read, so a stale copy would
        // show.
        ASSERT_TRUE(f.schreiben(name, w + 0.5));
        EXPECT_TRUE(nahe(test::wert(lesen(name, st).wert()), w + 0.5)) << test::wert(lesen(name, st).wert());
        w += 1;
    }
    // Rows deleted elsewhere are gone for the next read.
    lesen("v1", st);
    // The other program clears the rows of the same user; the read before it has made sure that
    // this context knew v1.
    ASSERT_TRUE(va_init(zweites.k, zweites.db));
    lesen("v1", st);
    EXPECT_EQ(code(st), "123");
}

TEST_F(VariablenTest, AnEvaluationReadsTheTablesAsTheyStoodWhenItBegan) {
    zweitesProgramm zweites(ordner);
    ASSERT_TRUE(zweites.speichern("x", 1));
    std::string st;
    {
        // For as long as this object lives, reads through k stay with the state of the first one.
        // The inner braces end its life before the last part of the test.
        const speicherlesung lesung(k);
        EXPECT_TRUE(nahe(test::wert(lesen("x", st).wert()), 1));
        ASSERT_TRUE(zweites.speichern("x", 2));
        EXPECT_TRUE(nahe(test::wert(lesen("x", st).wert()), 1)) << "one evaluation, one state";
        // The evaluation's own store always looks, and reads back what it wrote.
        element e;
        e.wert({3, 0, 0, 1});
        // A store cannot work on the held state, because it has to find the row that is there now.
        // It therefore refreshes what later reads see.
        ASSERT_TRUE(element_to_va(k, db, e, "y", "", true, "", "", ""));
        EXPECT_TRUE(nahe(test::wert(lesen("y", st).wert()), 3));
        // x now gives the 2 that was committed outside, although the same evaluation read 1 before
        // its own store.
        EXPECT_TRUE(nahe(test::wert(lesen("x", st).wert()), 2));
    }
    ASSERT_TRUE(zweites.speichern("x", 4));
    EXPECT_TRUE(nahe(test::wert(lesen("x", st).wert()), 4)) << "the next evaluation";
}

TEST_F(VariablenTest, TheUsersConstantsFollowTheirCommitsToo) {
    std::int64_t nr = 0;
    std::string st;
    satznr_in_qc(k, "c\xF8", nr, st);
    ASSERT_GT(nr, 0);
    element e;
    ASSERT_TRUE(element_aus_co(k, db, "c\xF8", e, st));
    // A missing constant gives 120 when its value is read, and below record number 0 when its row
    // is sought.
    EXPECT_EQ(code(st), "120");
    std::int64_t co = 0;
    proceedDespite(satznr_in_co(k, db, "c\xF8", co, st), "the record number is checked below");
    EXPECT_EQ(co, 0);
    zweitesProgramm zweites(ordner);
    // The record number comes from k but is used with the other program's catalogue. That works
    // because both were loaded from the same tables.
    ASSERT_TRUE(qc_to_co(zweites.k, zweites.db, nr));
    ASSERT_TRUE(element_aus_co(k, db, "c\xF8", e, st));
    EXPECT_EQ(code(st), "000");
    EXPECT_TRUE(nahe(test::wert(e.wert()), 299792458));
    proceedDespite(satznr_in_co(k, db, "c\xF8", co, st), "the record number is checked below");
    EXPECT_GT(co, 0);
    // Clearing in the other program has to reach this reader as well, so a copied constant must
    // not outlive its row.
    ASSERT_TRUE(co_init(zweites.k, zweites.db));
    ASSERT_TRUE(element_aus_co(k, db, "c\xF8", e, st));
    EXPECT_EQ(code(st), "120");
}

// Finding no row and then adding one are two steps. Without a guard across both, two programs
// could find nothing at the same moment and each add a row. Two processes with 15 stores each give
// that race a chance to happen.
TEST_F(VariablenTest, TwoProgramsOfOneUserNeverMakeTwoRowsOfOneName) {
    std::vector<pid_t> kinder;
    for (int n = 0; n < 2; ++n) {
        const pid_t p = fork();
        ASSERT_GE(p, 0);
        if (p == 0) {
            // A program of its own: its own database handle and catalogue.
            auto d = tables::Database::openProgramFolder(ordner);
            // The exit code names the step that failed: 2 for opening, 3 for the catalogue, 4 for
            // a store.
            if (!d) _exit(2);
            rechenkontext kk;
            kk.nutzer = "anna";
            auto kat = einheitenkatalog_laden(*d);
            if (!kat) _exit(3);
            einheiten_anschliessen(kk, kat->katalog);
            for (int i = 0; i < 15; ++i) {
                element e;
                e.wert({double(n * 100 + i), 0, 0, 1});
                // A store that merely meets the other process must wait and succeed; giving up
                // would end the child with 4.
                if (!element_to_va(kk, *d, e, "x", "", true, "", "", "")) _exit(4);
            }
            _exit(0);
        }
        kinder.push_back(p);
    }
    for (pid_t p : kinder) {
        int st = 0;
        // Both children have to be finished before the rows are counted.
        ASSERT_EQ(waitpid(p, &st, 0), p);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
    }
    tables::Workspace ws(tables::Settings::unbuffered());
    auto c = ws.use(db, "va");
    ASSERT_TRUE(c);
    // The stored number is either 14 or 114, depending on who came last, so the test looks at the
    // row count. A failed count becomes -1 and cannot pass for 1.
    EXPECT_EQ(
        (*c)->count("RTRIM(nutzer) == ?1 AND RTRIM(vari) == ?2", {tables::Value("anna"), tables::Value("x")})
            .valueOr(-1),
        1);
}

}  // namespace
}  // namespace kalvera
