/*
 * Checks the form classes together with the toolbar and the table cursors, on a fixture that
 * provides a small customer table. Each form works in its own workspace, and the toolbar acts on
 * whichever form is active. Grids and page frames belong to a form: moving in a grid moves the
 * form's record, and changing the page reads the record again. The last test covers the hooks
 * around printing and the rights needed for the report designer.
 */
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QHeaderView>

#include "frame/context/nutzer.h"
#include "frame/forms/formaktion.h"
#include "frame/forms/gridzrk.h"
#include "frame/forms/pageframezrk.h"
#include "frame/forms/tabellenmodell.h"
#include "frame/testformular.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

class FormklassenTest : public ::testing::Test {
  protected:
    // p must stay above l, which refers to the toolbar inside it.
    test::programmtest p;
    toolbarzrk& l = *p.leiste;
};

TEST_F(FormklassenTest, ModelessFormClosesThroughItsCloseBoxWithoutAMessage) {
    auto* f = new formaktion(p.k.g, "info");
    p.formulare.showModeless(f);
    EXPECT_FALSE(f->modal());
    // Closing as the user would, through the close box, is granted and leaves the form closed.
    EXPECT_TRUE(f->requestClose());
    EXPECT_FALSE(f->isOpen());
    EXPECT_TRUE(p.gezeigt().isEmpty());
}

TEST_F(FormklassenTest, ModelessFormWithoutRecordsLeavesTheRecordButtonsOff) {
    test::testformular* daten = p.oeffnen();
    EXPECT_TRUE(l.erster->isEnabled());
    auto* info = new formaktion(p.k.g, "info");
    p.formulare.showModeless(info);
    // Opening a second form takes the activity from the first. The toolbar follows and empties its
    // index list, as info has no table.
    EXPECT_FALSE(daten->istaktiv());
    EXPECT_FALSE(l.erster->isEnabled());
    EXPECT_EQ(l.Index->count(), 0);
    p.formulare.activate(daten);
    EXPECT_TRUE(l.erster->isEnabled());
    info->freigeben();
}

TEST_F(FormklassenTest, EachFormHasItsOwnWorkspace) {
    test::testformular* a = p.oeffnen("a");
    test::testformular* b = p.oeffnen("b");
    EXPECT_NE(a->arbeitsbereich(), b->arbeitsbereich());
    p.generator.antworten = {"ort = 'Köln'"};
    // b was opened last and is therefore active, so the filter reaches b alone. D0002 is the
    // record it finds for Köln.
    l.Filtersetzen->click();
    EXPECT_EQ(b->nr(), "D0002");
    p.formulare.activate(a);
    l.letzter->click();
    EXPECT_EQ(a->nr(), "D0005");  // a's table is not filtered
    EXPECT_TRUE(a->filterbedingung.isEmpty());
    // The fixed settings, German formats included, in every form's workspace.
    const tables::Settings s = a->arbeitsbereich()->settings();
    EXPECT_EQ(s.buffering, tables::Buffering::Pessimistic);
    EXPECT_TRUE(s.exact);
    EXPECT_TRUE(s.deletedHidden);
    EXPECT_TRUE(s.multiLocks);
    EXPECT_EQ(s.formats.decimalPoint, ',');
    EXPECT_EQ(s.formats.dateMark, '.');
    EXPECT_FALSE(s.formats.century);
}

TEST_F(FormklassenTest, GridRowMovesTheFormAndRefusesEntryWithUnsavedChanges) {
    test::testformular* f = p.oeffnen();
    auto* g = new gridzrk(f);
    tables::Cursor* c = f->arbeitsbereich()->cursor("kunden");
    auto* m = new tabellenmodell(*c, g);
    g->setModel(m);
    EXPECT_EQ(g->verticalHeader()->defaultSectionSize(), 17);
    // Rows count from 0 in index order, so row 2 is the third customer.
    g->setCurrentIndex(m->index(2, 1));
    EXPECT_EQ(f->nr(), "D0003");
    EXPECT_EQ(f->feldName->text(), "Zander");

    f->feldName->setText("Zander-Neu");
    // The focus event is sent by hand and handled before sendEvent returns, so the message can be
    // read at once.
    QFocusEvent e(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(g, &e);
    EXPECT_EQ(p.gezeigt(), QStringList{QString::fromUtf8("Daten wurden geändert; Bitte erst speichern!")});
}

TEST_F(FormklassenTest, EntryGridCommitsWhenDestroyed) {
    tables::Workspace ws;
    tables::Cursor* c = ws.use(p.db, "kunden").value();
    // Record 1 in storage order is Zander, not the first by index.
    ASSERT_TRUE(c->goTo(1).isOk());
    ASSERT_TRUE(c->replace("name", tables::Value::text("Zander-Neu")).isOk());
    // The replacement is still buffered: the stored table keeps the old name until the grid
    // commits.
    EXPECT_EQ(p.gespeichert("name")[0], "Zander");
    // The grid's destructor writes the buffered changes, so the workspace it was given must
    // outlive it.
    delete new griderfassung(&ws);
    EXPECT_EQ(p.gespeichert("name")[0], "Zander-Neu");
}

TEST_F(FormklassenTest, PageChangeRefreshesTheForm) {
    test::testformular* f = p.oeffnen();
    auto* seiten = new pageframezrk(f);
    EXPECT_EQ(seiten->tabText(0), "Datensatz");
    EXPECT_EQ(seiten->tabText(1), QString::fromUtf8("Übersicht"));
    EXPECT_EQ(seiten->currentIndex(), 1);
    tables::Cursor* c = f->arbeitsbereich()->cursor("kunden");
    ASSERT_TRUE(c->skip(1).isOk());  // moved behind the form's back
    // The frame opened on page 1, so going to 0 is a real change; setting the same page again
    // would cause no page change signal in Qt.
    seiten->setCurrentIndex(0);
    EXPECT_EQ(f->nr(), "D0002");
}

// A form whose hooks can be steered: erlaubt is the answer given before printing, nachher counts
// the calls after it.
class berichtsformular : public formparameter {
  public:
    using formparameter::formparameter;
    bool erlaubt = true;
    int nachher = 0;
    bool vordemdrucken(const QString&) override { return erlaubt; }
    void nachdemdrucken() override { ++nachher; }
};

TEST_F(FormklassenTest, ReportHooks) {
    p.k.g.nutzer = std::make_unique<nutzer>();
    berichtsformular f(p.k.g, "bericht");
    // Blanks around the report name are removed and the folder is put in front.
    EXPECT_EQ(formparameter::berichtsdatei("  liste  "), "bericht/liste");
    EXPECT_TRUE(f.drucken("liste"));
    EXPECT_TRUE(f.ansicht("liste"));
    EXPECT_EQ(f.nachher, 2);
    // The designer only for a user with right 1.
    p.k.g.nutzer->rechte = " 1";
    // The rights string is read by position: in " 1" the first place is blank, so right 1 is
    // missing, while "1" grants it.
    EXPECT_FALSE(f.anpassen("liste"));
    // the administrator has every right, whatever his rights string says
    p.k.g.nutzer->kennzeichen = Administrator;
    EXPECT_TRUE(f.anpassen("liste"));
    p.k.g.nutzer->kennzeichen = "BOB";
    p.k.g.nutzer->rechte = "1";
    EXPECT_TRUE(f.anpassen("liste"));
    // Two more calls came from the two permitted designer runs; the refused one did not reach the
    // hook.
    EXPECT_EQ(f.nachher, 4);
    // A refusal beforehand stops the report, so the hook afterwards is not called and the count
    // stays at 4.
    f.erlaubt = false;
    EXPECT_FALSE(f.drucken("liste"));
    EXPECT_EQ(f.nachher, 4);
}

}  // namespace
}  // namespace kalvera
