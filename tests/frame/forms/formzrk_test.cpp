/*
 * Operates a data form through its toolbar, as a user would, and compares the shown record, the
 * stored table and the messages. The buttons move, save, undo, add and delete records, set
 * filters, search and change the index; most of them first check for unsaved changes. Conditions
 * come from a fake builder that hands out prepared answers, and questions are answered from a
 * queue, so both must be filled before the click. A second workspace on the same database plays
 * another user where locks matter.
 */
#include "frame/forms/formzrk.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTableView>

#include "frame/forms/commandbuttonzrk.h"
#include "frame/forms/datenblattfenster.h"
#include "frame/forms/pageframezrk.h"
#include "frame/forms/tabellenmodell.h"
#include "frame/testformular.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

// The message expected wherever unsaved edits hold the user on the record.
const QString geaendert = QString::fromUtf8("Daten wurden geändert; Bitte erst speichern!");

class FormzrkTest : public ::testing::Test {
  protected:
    // The form and the toolbar reference below are initialised from p, so it must be declared
    // first. Each test gets a fresh form, which stands on D0001.
    test::programmtest p;
    test::testformular* f = p.oeffnen();
    toolbarzrk& l = *p.leiste;

    // Qt ignores click() on a disabled button, so a test could pass without anything having
    // happened. The check reports that; a failure leaves only this helper, and the test goes on.
    void klick(QAbstractButton* b) {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        b->click();
    }
};

// Movement follows the customer number, not the storage order, in which D0003 comes first. At
// either end the form stays where it is and shows no message.
TEST_F(FormzrkTest, RecordButtonsMoveInIndexOrder) {
    EXPECT_EQ(f->nr(), "D0001");
    const struct {
        QAbstractButton* knopf;
        const char* danach;
    } schritte[] = {{l.nächster, "D0002"}, {l.nächster, "D0003"},
                    {l.letzter, "D0005"},  {l.nächster, "D0005"},  // stays on the last
                    {l.voriger, "D0004"},  {l.erster, "D0001"},
                    {l.voriger, "D0001"}};  // stays on the first
    for (const auto& s : schritte) {
        klick(s.knopf);
        EXPECT_EQ(f->nr(), s.danach);
    }
    EXPECT_TRUE(p.gezeigt().isEmpty());
}

TEST_F(FormzrkTest, UnsavedChangesRefuseMovesUntilSavedOrUndone) {
    f->feldName->setText("Albers-Neu");
    // The casts give the buttons one common type, which the braced list needs.
    for (QAbstractButton* b :
         {(QAbstractButton*)l.nächster, (QAbstractButton*)l.neu, (QAbstractButton*)l.Suchen,
          (QAbstractButton*)l.Filtersetzen, (QAbstractButton*)l.Datenblatt}) {
        p.k.dialoge.clear();
        klick(b);
        EXPECT_EQ(p.gezeigt(), QStringList{geaendert}) << b->objectName().toStdString();
        EXPECT_EQ(f->nr(), "D0001");
    }
    // No title was recorded, so the check for changes comes before the condition builder opens.
    EXPECT_TRUE(p.generator.titel.isEmpty());
    // Stored values are listed in storage order: Albers is the second record, index 1, and Berger
    // the fourth, index 3.
    EXPECT_EQ(p.gespeichert("name")[1], "Albers");

    // Undo drops the change without a question.
    p.k.dialoge.clear();
    klick(l.rückgängig);
    EXPECT_EQ(f->feldName->text(), "Albers");
    klick(l.nächster);
    EXPECT_EQ(f->nr(), "D0002");
    EXPECT_TRUE(p.gezeigt().isEmpty());

    // Save stores it for everyone.
    f->feldName->setText("Berger-Neu");
    klick(l.speichern);
    EXPECT_EQ(p.k.dialoge.standingWaitText(), "Satz wurde gespeichert");
    EXPECT_EQ(p.gespeichert("name")[3], "Berger-Neu");
    klick(l.nächster);
    EXPECT_EQ(f->nr(), "D0003");
}

// The typed text is compared by value: "120,00" equals the stored 120, while "120,5" does not.
TEST_F(FormzrkTest, NumberTypedInAnotherFormIsNoChange) {
    EXPECT_EQ(f->feldBetrag->text(), "120");
    const struct {
        const char* getippt;
        bool geaendert;
    } faelle[] = {{"120,00", false}, {"120", false}, {"120,5", true}};
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.getippt);
        p.k.dialoge.clear();
        f->feldBetrag->setText(c.getippt);
        EXPECT_EQ(f->datengeändert(), c.geaendert);
        // Undoing restores the field, so the next row starts from an unchanged record.
        f->rückgängig();
    }
}

TEST_F(FormzrkTest, NewRecord) {
    klick(l.neu);
    EXPECT_TRUE(f->neuaufnahme);
    // The fields are emptied at once, but the new record is not stored before it is saved.
    EXPECT_EQ(f->nr(), "");
    // An untouched new record does not hold the user.
    klick(l.erster);
    EXPECT_TRUE(p.gezeigt().isEmpty());

    klick(l.neu);
    f->feldNr->setText("D0006");
    f->feldName->setText("Neumann");
    klick(l.speichern);
    EXPECT_FALSE(f->neuaufnahme);
    EXPECT_EQ(p.gespeichert().size(), 6u);
    // A saved new record goes to the end of the storage order.
    EXPECT_EQ(p.gespeichert().back(), "D0006");
}

TEST_F(FormzrkTest, DeleteAsksAndStoresAtOnce) {
    klick(l.nächster);  // D0002
    // No: nothing deleted, the record stays unlocked for others.
    klick(l.löschen);
    // No answer was queued, and the question counts as answered with No. The default button is the
    // second one, so Enter does not delete either.
    EXPECT_EQ(p.k.dialoge.last()->text, "Datensatz wirklich löschen?");
    EXPECT_EQ(p.k.dialoge.last()->buttons, ui::Buttons::YesNo);
    EXPECT_EQ(p.k.dialoge.last()->defaultButton, 2);
    EXPECT_EQ(p.gespeichert().size(), 5u);
    {
        tables::Workspace ander;
        tables::Cursor* c = ander.use(p.db, "kunden").value();
        // Record 4 in storage order is D0002. The lock can only succeed if the form gave up its
        // own after the No.
        ASSERT_TRUE(c->goTo(4).isOk());
        EXPECT_TRUE(c->lock().isOk());
    }

    p.k.dialoge.queueAnswer(ui::Answer::Yes);
    klick(l.löschen);
    EXPECT_EQ(f->nr(), "D0003");  // the next record
    EXPECT_EQ(p.k.dialoge.standingWaitText(), "Satz wurde gelöscht");
    // The stored order stays as it was, just without D0002.
    const std::vector<std::string> rest = {"D0003", "D0001", "D0004", "D0005"};
    EXPECT_EQ(p.gespeichert(), rest);
    // Undo and closing the form do not bring it back.
    klick(l.rückgängig);
    f->freigeben();
    EXPECT_EQ(p.gespeichert(), rest);
}

TEST_F(FormzrkTest, DeleteOfTheLastRecordShowsTheNewLast) {
    klick(l.letzter);
    p.k.dialoge.queueAnswer(ui::Answer::Yes);
    klick(l.löschen);
    // There is no record after D0005, so the form falls back to the one before it.
    EXPECT_EQ(f->nr(), "D0004");
}

TEST_F(FormzrkTest, DeleteOfANewRecordDiscardsIt) {
    klick(l.neu);
    f->feldNr->setText("D0009");
    p.k.dialoge.queueAnswer(ui::Answer::Yes);
    klick(l.löschen);
    EXPECT_FALSE(f->neuaufnahme);
    // The table still has its five records, and the following move is not held up by leftovers of
    // the new one.
    EXPECT_EQ(p.gespeichert().size(), 5u);
    klick(l.erster);
    EXPECT_EQ(p.gezeigt().count(geaendert), 0);
}

TEST_F(FormzrkTest, DeleteOfARecordLockedElsewhereIsRefused) {
    // This workspace must live until after the click, since it holds the lock.
    tables::Workspace ander;
    tables::Cursor* c = ander.use(p.db, "kunden").value();
    ASSERT_TRUE(c->goTo(2).isOk());  // D0001, the form's current record
    ASSERT_TRUE(c->lock().isOk());
    klick(l.löschen);
    // The refusal is the only message: the lock is tried before the user is asked to confirm.
    EXPECT_EQ(p.gezeigt(), QStringList{"Der Datensatz kann z.Zt. nicht gelöscht werden."});
    EXPECT_EQ(p.gespeichert().size(), 5u);
}

TEST_F(FormzrkTest, FilterByCondition) {
    EXPECT_FALSE(l.Filterlöschen->isEnabled());
    p.generator.antworten = {"ort = 'Berlin'"};
    klick(l.Filtersetzen);
    EXPECT_EQ(p.generator.titel, QStringList{"Filterbedingung"});
    EXPECT_EQ(f->filterbedingung, "ort = 'Berlin'");
    EXPECT_TRUE(l.Filterlöschen->isEnabled());
    // D0001 is not in Berlin, so setting the filter has already moved the form to D0003. The third
    // click stays on the last match, D0005, and is not added again.
    QStringList besucht{f->nr()};
    for (int i = 0; i < 3; ++i) {
        klick(l.nächster);
        if (besucht.last() != f->nr()) besucht << f->nr();
    }
    EXPECT_EQ(besucht, (QStringList{"D0003", "D0004", "D0005"}));

    // The builder opens on the condition in force; an empty answer removes the filter.
    klick(l.Filtersetzen);
    // The single prepared answer was used up by the first click, so the builder now returns an
    // empty one.
    EXPECT_EQ(p.generator.vorgaben.last(), "ort = 'Berlin'");
    EXPECT_TRUE(f->filterbedingung.isEmpty());
    klick(l.erster);
    EXPECT_EQ(f->nr(), "D0001");

    p.generator.antworten = {"betrag > 100"};
    klick(l.Filtersetzen);
    klick(l.Filterlöschen);
    EXPECT_TRUE(f->filterbedingung.isEmpty());
    EXPECT_FALSE(l.Filterlöschen->isEnabled());
    klick(l.letzter);
    EXPECT_EQ(f->nr(), "D0005");
    klick(l.voriger);
    EXPECT_EQ(f->nr(), "D0004");
}

// The first search starts at the top of the index order, and Weitersuchen goes on from the current
// record with the same condition. When no further match is found, a message names the condition
// and the form returns to the first record.
TEST_F(FormzrkTest, SearchAndSearchAgain) {
    EXPECT_FALSE(l.Weitersuchen->isEnabled());
    p.generator.antworten = {"betrag > 100"};
    klick(l.Suchen);
    EXPECT_EQ(p.generator.titel, QStringList{"Suchkriterien"});
    EXPECT_EQ(f->nr(), "D0001");  // first in index order with more than 100
    EXPECT_TRUE(l.Weitersuchen->isEnabled());
    klick(l.Weitersuchen);
    EXPECT_EQ(f->nr(), "D0004");
    klick(l.Weitersuchen);
    EXPECT_EQ(f->nr(), "D0005");
    klick(l.Weitersuchen);
    EXPECT_EQ(p.gezeigt(), QStringList{"Bedingung betrag > 100 wurde nicht gefunden"});
    EXPECT_EQ(f->nr(), "D0001");

    // An empty condition leaves the pointer where it was and shows nothing.
    klick(l.letzter);
    p.k.dialoge.clear();
    klick(l.Suchen);
    EXPECT_EQ(f->nr(), "D0005");
    EXPECT_TRUE(p.gezeigt().isEmpty());
}

// A condition is accepted or refused as a whole: a valid beginning such as ort = 'Berlin' does not
// become a filter when more statements follow. An unknown field is refused in the same way.
TEST_F(FormzrkTest, ConditionsWithSqlAreRefused) {
    const char* boese[] = {"name = 'x'; DROP TABLE kunden", "1=1 --",
                           "ort = 'Berlin' OR 1=1; DELETE FROM kunden", "unbekannt = 1"};
    for (const char* b : boese) {
        SCOPED_TRACE(b);
        p.fehler.clear();
        p.generator.antworten = {b};
        klick(l.Filtersetzen);
        // Each refusal reaches the error handler once, first for the filter and then for the
        // search, with the condition at the start of quellzeile.
        ASSERT_EQ(p.fehler.size(), 1);
        EXPECT_EQ(p.fehler[0].meldung, "-Klassenfehler..");
        EXPECT_NE(p.fehler[0].nummer, 0);
        EXPECT_TRUE(p.fehler[0].quellzeile.startsWith(QString::fromUtf8(b)));
        EXPECT_TRUE(f->filterbedingung.isEmpty());
        p.generator.antworten = {b};
        klick(l.Suchen);
        EXPECT_EQ(p.fehler.size(), 2);
        EXPECT_TRUE(f->suchbedingung.isEmpty());
        EXPECT_FALSE(l.Weitersuchen->isEnabled());
    }
    // The stored records and the free movement to the last one show that nothing was deleted and
    // no filter remained.
    EXPECT_EQ(p.gespeichert().size(), 5u);
    klick(l.letzter);
    EXPECT_EQ(f->nr(), "D0005");
}

TEST_F(FormzrkTest, IndexOrderAndDirection) {
    EXPECT_EQ(l.Index->count(), 2);
    EXPECT_EQ(l.Index->currentText(), "KD_NR");
    l.Index->setCurrentIndex(1);
    // Setting the index in code does not make Qt emit activated, which stands for a choice by the
    // user, so the signal is emitted by hand.
    emit l.Index->activated(1);
    EXPECT_EQ(f->aktuellerindex, "NAME");
    EXPECT_TRUE(f->indexaufsteigend);
    klick(l.erster);
    EXPECT_EQ(f->feldName->text(), "Albers");
    // The button turns the direction without changing the index: the first record is now Zander,
    // and the next one goes backwards through the names to Otto.
    klick(l.Indexfolge);
    EXPECT_FALSE(f->indexaufsteigend);
    EXPECT_EQ(l.Indexfolge->accessibleDescription(), "sortza");
    klick(l.erster);
    EXPECT_EQ(f->feldName->text(), "Zander");
    klick(l.nächster);
    EXPECT_EQ(f->feldName->text(), "Otto");
    klick(l.Indexfolge);
    EXPECT_TRUE(f->indexaufsteigend);
    klick(l.erster);
    EXPECT_EQ(f->feldName->text(), "Albers");
}

// The search ignores case and stops at the first name not below the typed text: nothing starts
// with C, so Müller follows. Nothing comes after "Zz", so the fields are empty.
TEST_F(FormzrkTest, IndexValueSearchFollowsEachKeystroke) {
    l.Index->setCurrentIndex(1);
    emit l.Index->activated(1);
    const struct {
        const char* getippt;
        const char* name;  // empty: the end of the table
    } faelle[] = {{"M", "Müller"}, {"BERGER", "Berger"}, {"C", "Müller"}, {"Zz", ""}, {"ot", "Otto"}};
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.getippt);
        // Each row replaces the whole text, so the search has to start afresh: "ot" finds Otto
        // although the row before ended behind the last record.
        l.Indexwert->setText(c.getippt);
        l.indexwertGeaendert(c.getippt);
        EXPECT_EQ(f->feldName->text(), QString::fromUtf8(c.name));
    }
}

TEST_F(FormzrkTest, DataSheetShowsTheFilteredRowsReadOnly) {
    p.generator.antworten = {"ort = 'Berlin'"};
    klick(l.Filtersetzen);
    klick(l.nächster);
    klick(l.Datenblatt);
    datenblattfenster* d = f->datenblattoffen();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("kundenform-Übersicht"));
    // The sheet takes over the filter of the form: three rows for Berlin, beginning with D0003
    // although the form stands on D0004.
    ASSERT_EQ(d->modell()->rowCount(), 3);
    EXPECT_EQ(d->modell()->index(0, 0).data().toString(), "D0003");
    EXPECT_EQ(d->modell()->index(2, 1).data().toString(), "Otto");
    EXPECT_EQ(d->ansicht()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(f->nr(), "D0004");  // reading the sheet leaves the record pointer
}

TEST_F(FormzrkTest, PagesWrapAround) {
    f->blätternmöglich = true;
    f->pageframezrk1 = new pageframezrk(f);
    EXPECT_EQ(f->pageframezrk1->currentIndex(), 1);  // opens on "Übersicht"
    // "v" goes back a page and "r" forward, "a" to the first and "e" to the last; an empty text
    // acts like "r". With two pages, "r" on page 1 wraps round to 0.
    const struct {
        const char* position;
        int seite;
    } faelle[] = {{"v", 0}, {"r", 1}, {"r", 0}, {"", 1}, {"a", 0}, {"e", 1}};
    for (const auto& c : faelle) {
        f->blättern(c.position);
        EXPECT_EQ(f->pageframezrk1->currentIndex(), c.seite) << c.position;
    }
}

}  // namespace
}  // namespace kalvera
