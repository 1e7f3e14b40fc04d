// The users form: its rules of save, delete and new through the form's controls, and the input dialog.
#include "frame/logon/nutzerformular.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "frame/anmeldtestkontext.h"
#include "frame/forms/ausdrucksgenerator.h"
#include "frame/forms/basissteuerelemente.h"
#include "frame/forms/commandbuttonzrk.h"
#include "frame/forms/pageframezrk.h"
#include "frame/forms/tabellenmodell.h"
#include "frame/logon/kennwort.h"
#include "platform/ui/formregistry.h"
#include "qstring_druck.h"

namespace kalvera::test {
namespace {

// The expression builder's answers come from a queue.
class fakegenerator : public ausdrucksgenerator {
  public:
    std::deque<QString> antworten;
    // Records the field names on offer, so tests can see which columns a user may put into a
    // condition. An empty queue gives an empty condition.
    QString bedingung(const QString&, const QString&, const std::vector<tables::FieldDef>& felder) override {
        for (const auto& f : felder) angeboten << QString::fromStdString(f.name);
        if (antworten.empty()) return {};
        QString a = antworten.front();
        antworten.pop_front();
        return a;
    }
    QStringList angeboten;
};

// Runs the real form on a table with six users, while the input dialog, message boxes and
// expression builder are replaced by queued answers. A test logs someone on through oeffnen, goes
// to a row, edits controls and then reads the table back.
class Nutzerformular : public anmeldtest {
  protected:
    ui::FormRegistry formulare;
    fakegenerator generator;
    std::deque<std::optional<QString>> antworten;
    // Collects each question as prompt, colon and preset value.
    QStringList gefragt;

    void SetUp() override {
        anmeldtest::SetUp();
        tabellenAnlegen();
        texte.ct("160", "Kurzname", "short name");
        texte.ct("390", "Sie dürfen nur Ihren eigenen Satz ändern!", "own row only");
        // ADMIN and CARL hold right 1 through the A; BOB and CARL count as logged in. The save and
        // delete rules are tested against these differences.
        nutzerAnlegen({"ADMIN", "", "A", false, {}, "C"});
        nutzerAnlegen({"BOB", "", " ", true, {}, "C"});
        nutzerAnlegen({"CARL", "", "A", true, {}, "D"});
        nutzerAnlegen({"DORA", "", " ", false, {}, "C"});
        nutzerAnlegen({"ABC", "", " ", false, {}, "C"});
        nutzerAnlegen({"DEL", "", " ", false, {}, "C"});
        {
            tables::Workspace ws(tables::Settings::unbuffered());
            auto c = ws.use(db, "nutzer");
            ASSERT_TRUE((*c)->locate("nutzer = 'DEL'").value());
            // DEL stays in the table as a deleted row, which the test for new users needs in order
            // to meet a mark that is taken but no longer visible.
            ASSERT_TRUE((*c)->deleteRecord());
        }
        g.datenbank = db;
        g.formulare = &formulare;
        g.fehlerbehandlung = [](globale&, const fehlerfall&) { return fehlerentscheidung::weiter; };
    }
    void TearDown() override {
        // The forms must be gone before the base class takes down the database and session they
        // work on. No event loop runs here, so the pending deletions are carried out by hand.
        for (ui::Form* f : formulare.forms()) f->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        anmeldtest::TearDown();
    }

    // Logs the given user on and opens the form for him. The mark is padded to the field width of
    // five. Hash cost, expression builder and input function are set before Init, so nothing in
    // the test meets a real dialog or an expensive hash.
    nutzerformular* oeffnen(const QString& wer, const QString& rechte) {
        g.nutzer->kennzeichen = wer.leftJustified(5);
        g.nutzer->rechte = rechte;
        auto* f = new nutzerformular(g);
        f->kosten = kennwortkosten::minimal();
        f->setAusdrucksgenerator(&generator);
        f->eingabe = [this](const QString& prompt, const QString& wert) {
            gefragt << prompt + ":" + wert;
            // With no answer left the dialog counts as cancelled, so a form that keeps asking
            // comes to an end.
            if (antworten.empty()) return std::optional<QString>();
            auto a = antworten.front();
            antworten.pop_front();
            return a;
        };
        EXPECT_TRUE(f->Init());
        // Shortens the wait for a locked row to 50 ms, so that a lock conflict does not hold up
        // the test.
        f->arbeitsbereich()->settings().lockRetry = std::chrono::milliseconds(50);
        formulare.showModeless(f);
        formulare.activate(f);
        return f;
    }
    // Checks the control as well as the search result, so that a later edit cannot land in another
    // user's row unnoticed.
    static void gehezu(nutzerformular* f, const QString& marke) {
        ASSERT_TRUE(f->indexsuche(marke)) << marke.toStdString();
        ASSERT_EQ(f->NUTZER1->text().trimmed(), marke);
    }
    // Sends real key events, which also emit textEdited; setText would not. Selecting everything
    // first makes the typing replace the old content.
    static void tippen(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
};

// Each case logs on wer, edits the row zeile and saves. If meldung is set, the save must fail with
// that text. In both outcomes the table must afterwards hold gespeichert in the column feld. For
// example, BOB typing e into DORA's drive is refused and her C stays, while in his own row the e
// is stored as E.
TEST_F(Nutzerformular, SaveRulesAsATableOfCases) {
    struct fall {
        const char* name;
        const char* wer;
        const char* rechte;
        const char* zeile;
        std::function<void(nutzerformular*)> eingabe;
        QString meldung;  // empty: saved
        const char* feld;
        QString gespeichert;
    };
    const QString fremd = "Sie dürfen nur Ihren eigenen Satz ändern!";
    const QString angemeldet = "Ein angemeldeter Nutzer kann nur vom Administrator geändert werden!";
    const QString keinrecht = "Sie haben keine Rechte für diese Funktion!";
    // The cases share one table, so their order matters: the refused edit of CARL expects the
    // short name "CARL kurz", which the case after it changes to "Carl neu".
    const std::vector<fall> faelle = {
        {"own row, drive", "BOB", " ", "BOB", [](nutzerformular* f) { tippen(f->txtTemplw, "e"); }, "",
         "templw", "E"},
        {"administrator's row by anyone, drive", "BOB", " ", "ADMIN",
         [](nutzerformular* f) { tippen(f->txtTemplw, "d"); }, "", "templw", "D"},
        {"other row without right 1", "BOB", " ", "DORA",
         [](nutzerformular* f) { tippen(f->txtTemplw, "e"); }, fremd, "templw", "C"},
        // the short name is not open to him: a value that reaches the field anyway is refused at the save
        {"own row, short name without right 1", "BOB", " ", "BOB",
         [](nutzerformular* f) { f->KURZ1->setText("Neu"); }, keinrecht, "kurz", "BOB kurz"},
        {"administrator's row, rights without right 1", "BOB", " ", "ADMIN",
         [](nutzerformular* f) {
             f->Rechte1->setText(" ");
             // setText alone emits no textEdited, so the signal is sent by hand to make the form
             // take the change for user input.
             emit f->Rechte1->textEdited(" ");
         },
         keinrecht, "rechte", "A"},
        {"logged-in row by the administrator", "ADMIN", "A", "CARL",
         [](nutzerformular* f) { tippen(f->KURZ1, "Carl neu"); }, angemeldet, "kurz", "CARL kurz"},
        {"logged-in row cleared in the same edit", "ADMIN", "A", "CARL",
         [](nutzerformular* f) {
             tippen(f->KURZ1, "Carl neu");
             // Clearing the flag lifts the ban on changing a logged-in row within the same save,
             // so the new short name is stored too.
             f->Angemeldet1->setChecked(false);
         },
         "", "kurz", "Carl neu"},
        {"the logged-in flag by a user with right 1", "CARL", "A", "DORA",
         [](nutzerformular* f) { f->Angemeldet1->setChecked(true); }, keinrecht, "angemeldet", "F"},
        {"drive letter 1 becomes C", "ADMIN", "A", "CARL",
         [](nutzerformular* f) {
             // CARL must not count as logged in, or that rule could refuse the save before the
             // drive letter matters.
             f->Angemeldet1->setChecked(false);
             tippen(f->txtTemplw, "1");
         },
         "", "templw", "C"},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.name);
        auto* f = oeffnen(c.wer, c.rechte);
        gehezu(f, c.zeile);
        // Messages from opening the form or an earlier case must not satisfy the check below.
        dialoge.clear();
        c.eingabe(f);
        const bool gespeichert = f->speichern();
        EXPECT_EQ(gespeichert, c.meldung.isEmpty());
        if (!c.meldung.isEmpty())
            EXPECT_TRUE(dialoge.shownTexts().contains(c.meldung))
                << dialoge.shownTexts().join("|").toStdString();
        // After a refused save the edit is still pending in the form. It is dropped here so that
        // releasing the form meets no unsaved change.
        f->rückgängig();
        // Reads the stored value and not the control, which would show the typed text even after a
        // refusal.
        const tables::Value v = nutzerfeld(c.zeile, c.feld);
        // Logical columns are compared as T or F, so that one text field in the table of cases
        // serves every column.
        EXPECT_EQ(v.type() == tables::ValueType::Logical ? QString(v.asLogical() ? "T" : "F")
                                                         : QString::fromStdString(v.display()).trimmed(),
                  c.gespeichert);
        f->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Nutzerformular, PasswordIsStoredAsAHashAndTheRepeatMustMatch) {
    auto* f = oeffnen("BOB", " ");
    gehezu(f, "BOB");
    // The repeat field opens only once something is typed into the password field, and undo closes
    // and empties it again.
    EXPECT_FALSE(f->Kennwort2->isEnabled());
    tippen(f->KENNWORT1, "geheim1");
    EXPECT_TRUE(f->Kennwort2->isEnabled());
    tippen(f->Kennwort2, "geheim2");
    dialoge.clear();
    EXPECT_FALSE(f->speichern());
    EXPECT_TRUE(dialoge.shownTexts().contains("Kennwort und Kennwortwiederholung stimmen nicht überein!"));
    EXPECT_EQ(f->seiten->currentIndex(), 0);  // back on the page of the password
    f->rückgängig();
    EXPECT_FALSE(f->Kennwort2->isEnabled());
    EXPECT_TRUE(f->Kennwort2->text().isEmpty());

    tippen(f->KENNWORT1, "geheim1");
    tippen(f->Kennwort2, "geheim1");
    EXPECT_TRUE(f->speichern());
    const QString hash = QString::fromStdString(nutzerfeld("BOB", "kwhash").display()).trimmed();
    // The third argument, the old plain field, is empty, so the match can come from the hash
    // alone.
    EXPECT_TRUE(kennwort_passt("geheim1", hash, ""));
    EXPECT_TRUE(QString::fromStdString(nutzerfeld("BOB", "kennwort").display()).trimmed().isEmpty());
    // the field never shows what is stored
    EXPECT_TRUE(f->KENNWORT1->text().isEmpty());
    // another user's password is not open to him
    gehezu(f, "DORA");
    EXPECT_TRUE(f->KENNWORT1->isReadOnly());
}

// Covers the ways in which a stored password could reach the screen or be probed: the data sheet's
// columns, the fields offered for a condition, a condition typed by hand, and the overview grid.
// Even ADMIN gets no access through them.
TEST_F(Nutzerformular, PasswordsReachNeitherTheDataSheetNorAConditionNorTheOverview) {
    auto* f = oeffnen("ADMIN", "A");
    ASSERT_TRUE(f->datenblatt());
    tabellenmodell* m = f->datenblattoffen()->modell();
    for (int i = 0; i < m->columnCount(); ++i) {
        const QString kopf = m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_NE(kopf, "kennwort");
        EXPECT_NE(kopf, "kwhash");
    }
    f->datenblattoffen()->close();
    // The builder does not offer this column, but a condition can still name it. The filter must
    // then be refused and leave the filter condition empty.
    generator.antworten = {"kwhash = 'x'"};
    generator.angeboten.clear();
    EXPECT_FALSE(f->filter("e"));
    EXPECT_TRUE(f->filterbedingung.isEmpty());
    EXPECT_TRUE(generator.angeboten.contains("nutzer"));
    EXPECT_FALSE(generator.angeboten.contains("kennwort"));
    EXPECT_FALSE(generator.angeboten.contains("kwhash"));
    // The column is also found inside a function call; otherwise a search could test the password
    // letter by letter.
    generator.antworten = {"LEFT(kennwort, 1) = 'a'"};
    EXPECT_FALSE(f->suchen(false));
    // A search on a permitted column succeeds, which shows that the refusals above come from the
    // column names.
    generator.antworten = {"nutzer = 'DORA'"};
    EXPECT_TRUE(f->suchen(false));

    auto* grid = f->findChild<QAbstractItemView*>("Grid1");
    ASSERT_NE(grid, nullptr);
    QStringList koepfe;
    // The header maps the position on screen to the model's column, so the list below is in the
    // order the user sees.
    auto* kopf = qobject_cast<QTableView*>(grid)->horizontalHeader();
    for (int v = 0; v < grid->model()->columnCount(); ++v)
        koepfe << grid->model()->headerData(kopf->logicalIndex(v), Qt::Horizontal).toString();
    EXPECT_EQ(koepfe, QStringList({"Nutzer", "Kurzname", "angemeldet", "pid", "Anmeldzeit", "Abmeldzeit"}));
}

TEST_F(Nutzerformular, DeleteRulesReleaseTheRowLock) {
    struct fall {
        const char* wer;
        const char* rechte;
        const char* zeile;
        QString meldung;
    };
    // The deletion of DORA stands last because the first case still needs her row.
    const std::vector<fall> faelle = {
        {"BOB", " ", "DORA", "Sie haben keine Rechte zum Löschen eines Nutzers!"},
        {"ADMIN", "A", "CARL", "Ein angemeldeter Nutzer kann nicht gelöscht werden!"},
        {"CARL", "A", "ADMIN", "Der Nutzer ADMIN kann nicht gelöscht werden!"},
        {"ADMIN", "A", "DORA", ""},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.zeile);
        auto* f = oeffnen(c.wer, c.rechte);
        gehezu(f, c.zeile);
        dialoge.clear();
        // Answers the confirmation with Yes, so a deletion that fails was stopped by a rule and
        // not by the user.
        dialoge.queueAnswer(ui::Answer::Yes);
        EXPECT_EQ(f->löschen(), c.meldung.isEmpty());
        if (!c.meldung.isEmpty()) {
            EXPECT_TRUE(dialoge.shownTexts().contains(c.meldung));
            // another workstation can lock the row again
            tables::Workspace ws;
            auto o = ws.use(db, "nutzer");
            ASSERT_TRUE((*o)->locate("ALLTRIM(nutzer) == ?1", {wert(QString(c.zeile))}).value());
            EXPECT_TRUE((*o)->lock());
        } else {
            // Once the row is deleted the lookup gives null or blank text; both count as gone.
            EXPECT_TRUE(nutzerfeld("DORA", "nutzer").isNull() ||
                        QString::fromStdString(nutzerfeld("DORA", "nutzer").display()).trimmed().isEmpty());
        }
        f->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Nutzerformular, NewUserAsksAgainForATakenMarkAndNeedsAPassword) {
    auto* bob = oeffnen("BOB", " ");
    EXPECT_FALSE(bob->neu());
    EXPECT_TRUE(dialoge.shownTexts().contains("Sie haben keine Rechte für diese Funktion!"));
    // The missing right is noticed before the mark is asked for, so the user does not type one in
    // vain.
    EXPECT_TRUE(gefragt.isEmpty());
    bob->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto* f = oeffnen("ADMIN", "A");
    dialoge.clear();
    // DEL belongs to a deleted row and ABC to a live one, so both are turned down with different
    // messages. AB is free although ABC begins with it, which shows that marks are compared in
    // full.
    antworten = {QString("DEL"), QString("ABC"), QString("AB")};
    ASSERT_TRUE(f->neu());
    // Each repeated question is preset with the mark just turned down.
    EXPECT_EQ(gefragt, QStringList({"Nutzerkennzeichen:", "Nutzerkennzeichen:DEL", "Nutzerkennzeichen:ABC"}));
    EXPECT_TRUE(dialoge.shownTexts().contains(
        "Es existiert noch ein gelöschter Datensatz mit dieser Schlüsselnummer"));
    EXPECT_TRUE(dialoge.shownTexts().contains("Es existiert bereits Datensatz mit dieser Schlüsselnummer"));
    EXPECT_EQ(f->NUTZER1->text().trimmed(), "AB");
    // no empty password for a new user
    EXPECT_FALSE(f->speichern());
    EXPECT_TRUE(dialoge.shownTexts().contains("Ein neuer Nutzer braucht ein Kennwort!"));
    tippen(f->KENNWORT1, "start1");
    tippen(f->Kennwort2, "start1");
    EXPECT_TRUE(f->speichern());
    EXPECT_TRUE(
        kennwort_passt("start1", QString::fromStdString(nutzerfeld("AB", "kwhash").display()).trimmed(), ""));

    // cancelled: no row
    gefragt.clear();
    // No value means cancel, and the form must not ask a second time.
    antworten = {std::nullopt};
    EXPECT_FALSE(f->neu());
    EXPECT_EQ(gefragt.size(), 1);
}

TEST_F(Nutzerformular, InputDialogAnswersItsFieldOrNothing) {
    _neu abbrechen(g, "Nutzerkennzeichen", "XY");
    EXPECT_EQ(abbrechen.caption(), "Neuer Datensatz");
    EXPECT_EQ(abbrechen.Ordnungsbegriff->text(), "XY");
    EXPECT_EQ(abbrechen.format, "K");
    // An old value is put in first, so the check shows that cancelling clears it and does not
    // merely leave it unset.
    abbrechen.Rückgabewert = QString("alt");
    QTest::mouseClick(abbrechen.Commandbuttonzrk2, Qt::LeftButton);
    EXPECT_FALSE(abbrechen.Rückgabewert.has_value());

    _neu leer(g, "Nutzerkennzeichen", "", "Titel");
    EXPECT_EQ(leer.caption(), "Titel");
    QTest::mouseClick(leer.Commandbuttonzrk1, Qt::LeftButton);
    // Confirming an empty field returns an empty text, which callers can tell apart from the
    // missing value of a cancel.
    ASSERT_TRUE(leer.Rückgabewert.has_value());
    EXPECT_EQ(*leer.Rückgabewert, "");
}

}  // namespace
}  // namespace kalvera::test
