/*
 * Tests the toolbar as the remote control of whichever form is active. programmtest supplies the
 * toolbar, the form manager p.formulare, fake dialogs and a counter of program ends; a form opened
 * or activated there passes its flags to the buttons, and a click goes back to that form. The
 * tests follow closing in its variants: unsaved data, last form, base form, modal form, and a
 * slave that hands data to its master. When a test changes a form's flags by hand, deaktivieren
 * and aktualisieren must run again before the buttons show it.
 */
#include "frame/forms/toolbarzrk.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFocusEvent>
#include <QTest>
#include <QTimer>

#include "frame/forms/commandbuttonzrk.h"
#include "frame/forms/formparameter.h"
#include "frame/testformular.h"
#include "platform/ui/mainwindow.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

const QString geaendert = QString::fromUtf8("Daten wurden geändert; Bitte erst speichern!");
const QString schaltflaechen =
    QString::fromUtf8("Bitte zum Schließen die Schaltflächen im Fenster benutzen!");

TEST(Indexwert, CustomerAndAccountNumbersAreCompleted) {
    // For KD_NR and KONTO a bare number gets "D" and a leading zero unless it has one: "123" and
    // "0123" both give "D0123", and "  5" loses its blanks to give "D05". Input that starts with a
    // letter stays, and so does an empty one. Other tags such as NAME are left untouched, blanks
    // included.
    const struct {
        const char* tag;
        const char* getippt;
        const char* gesucht;
    } faelle[] = {{"KD_NR", "123", "D0123"}, {"KD_NR", "0123", "D0123"}, {"KD_NR", "D77", "D77"},
                  {"KD_NR", "  5", "D05"},   {"KD_NR", "", ""},          {"KONTO", "S12", "S12"},
                  {"KONTO", "55", "D055"},   {"KONTO", "D1", "D1"},      {"NAME", " 123", " 123"}};
    for (const auto& f : faelle)
        EXPECT_EQ(indexwertergaenzen(f.tag, f.getippt), f.gesucht) << f.tag << " " << f.getippt;
}

class ToolbarTest : public ::testing::Test {
  protected:
    test::programmtest p;
    // Refers into p, so p has to be declared first.
    toolbarzrk& l = *p.leiste;

    // True only if all the listed controls are off. beenden is left out because it stays enabled
    // without a form.
    bool formgebundenAus() const {
        for (QWidget* w : QList<QWidget*>{l.erster, l.neu, l.löschen, l.speichern, l.rückgängig, l.Index,
                                          l.Indexfolge, l.Indexwert, l.Suchen, l.Weitersuchen, l.Filtersetzen,
                                          l.Filterlöschen, l.Datenblatt, l.Uebernehmen})
            if (w->isEnabled()) return false;
        return true;
    }
};

TEST_F(ToolbarTest, ButtonsFollowTheActiveFormsFlags) {
    l.deaktivieren();
    EXPECT_TRUE(formgebundenAus());
    EXPECT_TRUE(l.beenden->isEnabled());
    EXPECT_FALSE(l.Command2->isEnabled());

    test::testformular* a = p.oeffnen("erstes");
    EXPECT_TRUE(l.erster->isEnabled());
    EXPECT_TRUE(l.löschen->isEnabled());
    EXPECT_TRUE(l.Index->isEnabled());
    EXPECT_FALSE(l.Weitersuchen->isEnabled());
    EXPECT_FALSE(l.Uebernehmen->isEnabled());

    test::testformular* b = p.oeffnen("zweites");
    b->löschenmöglich = false;
    b->neumöglich = false;
    // b's flags were changed after it opened. Going to a and back makes the toolbar read them
    // again.
    p.formulare.activate(a);
    p.formulare.activate(b);
    EXPECT_FALSE(a->istaktiv());
    EXPECT_FALSE(l.löschen->isEnabled());
    EXPECT_FALSE(l.neu->isEnabled());
    EXPECT_TRUE(l.voriger->isEnabled());

    // Clicks act on the active form only.
    l.nächster->click();
    EXPECT_EQ(b->nr(), "D0002");
    EXPECT_EQ(a->nr(), "D0001");

    // A form without tables leaves the record buttons off; one without index tags the index controls.
    b->freigeben();
    // The form is deleted through a deferred-delete event; sending it here makes the deletion
    // happen now and not at some later event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a->istaktiv());
    EXPECT_TRUE(l.löschen->isEnabled());
    // A list with one empty name counts as having no index tags.
    a->indexliste = QStringList{QString()};
    l.deaktivieren();
    l.aktualisieren();
    EXPECT_FALSE(l.Index->isEnabled());
    EXPECT_FALSE(l.Indexwert->isEnabled());
    EXPECT_TRUE(l.erster->isEnabled());
    a->dateivorhanden = false;
    l.deaktivieren();
    l.aktualisieren();
    EXPECT_TRUE(formgebundenAus());
}

TEST_F(ToolbarTest, ClosingTheLastFormEndsTheProgram) {
    test::testformular* f = p.oeffnen();
    f->feldName->setText("geändert");
    l.beenden->click();
    // The unsaved text stops the close: one message, the form stays open and the program runs on.
    EXPECT_EQ(p.gezeigt(), QStringList{geaendert});
    EXPECT_TRUE(f->isOpen());
    EXPECT_EQ(p.prozessenden, 0);

    // Drops the change, so the same click now closes the form and, as it was the last one, ends
    // the program once.
    f->rückgängig();
    l.beenden->click();
    EXPECT_TRUE(p.formulare.isEmpty());
    EXPECT_TRUE(p.anw->istbeendet);
    EXPECT_EQ(p.prozessenden, 1);
}

TEST_F(ToolbarTest, CloseButtonWithNoFormEndsTheProgram) {
    l.beenden->click();
    EXPECT_TRUE(p.anw->istbeendet);
}

TEST_F(ToolbarTest, CloseButtonClosesOnlyTheActiveForm) {
    test::testformular* a = p.oeffnen("erstes");
    // b is deleted after the click; the QPointer turns null then, where a plain pointer would
    // dangle.
    QPointer<test::testformular> b = p.oeffnen("zweites");
    l.beenden->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(a->isOpen());
    EXPECT_FALSE(p.anw->istbeendet);
    EXPECT_TRUE(a->istaktiv());
    EXPECT_TRUE(l.erster->isEnabled());  // the remaining form's flags again
}

TEST_F(ToolbarTest, BaseFormRefusesEveryClose) {
    auto* f = new formparameter(p.k.g, "service");
    p.formulare.showModeless(f);
    EXPECT_TRUE(f->modal());
    // The direct request and the toolbar click below are refused with the same message, which is
    // why it is expected twice. Only freigeben closes this form.
    EXPECT_FALSE(f->requestClose());
    l.beenden->click();
    EXPECT_EQ(p.gezeigt(), (QStringList{schaltflaechen, schaltflaechen}));
    EXPECT_TRUE(f->isOpen());
    EXPECT_FALSE(p.anw->istbeendet);
    f->freigeben();
    EXPECT_FALSE(f->isOpen());
}

TEST_F(ToolbarTest, ToolbarTakesInputWhileAModalFormRuns) {
    ui::MainWindow bildschirm;
    p.k.g.bildschirm = &bildschirm;
    // Wide enough for the buttons to be laid out: a narrow QToolBar moves what does not fit into
    // its extension menu, where a click by position would miss it.
    bildschirm.resize(1600, 300);
    l.zeigen();
    bildschirm.show();
    bildschirm.activateWindow();
    // The click below goes to the native window, which must be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bildschirm));
    auto* f = new formparameter(p.k.g, "modal");
    // The opener waits: DoForm runs a nested loop for a form that is not NonModal.
    ASSERT_NE(f->windowModality(), Qt::NonModal);
    bool geklickt = false;
    // Queued now, but run only by the event loop inside runModal, so the click falls into the time
    // the modal form is open.
    QTimer::singleShot(0, [&] {
        // Through the window system, as a user's click comes, so that modal blocking would apply.
        QTest::mouseClick(bildschirm.windowHandle(), Qt::LeftButton, {},
                          l.beenden->mapTo(&bildschirm, l.beenden->rect().center()));
        geklickt = true;
        // Ends the nested loop; without it runModal would not return.
        f->freigeben();
    });
    EXPECT_TRUE(p.formulare.runModal(f));
    EXPECT_TRUE(geklickt);
    EXPECT_EQ(p.gezeigt(), QStringList{schaltflaechen});
    // The window is local and dies before the fixture. The toolbar must leave it and lose it as
    // parent, or it would be deleted with the window while p still uses it.
    bildschirm.removeToolBar(&l);
    l.setParent(nullptr);
    p.k.g.bildschirm = nullptr;
}

TEST_F(ToolbarTest, TakeOverHandsDataToTheMaster) {
    test::testformular* master = p.oeffnen("master");
    EXPECT_FALSE(l.Uebernehmen->isEnabled());
    auto* slave = new test::testformular(p.k.g, p.db, "slave");
    slave->setAusdrucksgenerator(&p.generator);
    // Before showing, Init ties the slave to its master and names the field and value to start
    // with, so "Berger" is already in feldName when the form opens.
    slave->Init(master, "NAME", "Berger");
    p.formulare.showModeless(slave);
    EXPECT_EQ(master->slavestatus, "a");
    EXPECT_EQ(slave->feldName->text(), "Berger");
    EXPECT_TRUE(l.Uebernehmen->isEnabled());

    l.Uebernehmen->click();
    EXPECT_FALSE(slave->isOpen());
    // The master's slavestatus tells how the slave ended: "a" while it is open, "w" after a
    // take-over, "e" after a close without one.
    EXPECT_EQ(master->slavestatus, "w");
    EXPECT_EQ(slave->rueckgaben, 1);
    EXPECT_TRUE(p.gezeigt().isEmpty());  // no question
    EXPECT_FALSE(p.anw->istbeendet);     // take-over never ends the program
}

TEST_F(ToolbarTest, CloseWithoutHandOverAndTheQuestion) {
    test::testformular* master = p.oeffnen("master");
    auto* slave = new test::testformular(p.k.g, p.db, "slave");
    slave->Init(master);
    p.formulare.showModeless(slave);
    // A master with an open slave shows it and stays.
    EXPECT_FALSE(master->QueryUnload());

    // The close box asks; Cancel keeps the slave open, and the property is "f" afterwards.
    p.k.dialoge.queueAnswer(ui::Answer::Cancel);
    // Only the close box leads to this question. The toolbar's close button further down closes
    // the same slave without asking.
    EXPECT_FALSE(slave->requestClose());
    EXPECT_EQ(p.k.dialoge.last()->text, QString::fromUtf8("Daten nach master übernehmen ?"));
    EXPECT_EQ(p.k.dialoge.last()->buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(slave->masterübergabe, u'f');

    p.k.dialoge.clear();
    // The toolbar closes the active form, so the slave has to be that one.
    p.formulare.activate(slave);
    l.beenden->click();
    EXPECT_FALSE(slave->isOpen());
    EXPECT_EQ(master->slavestatus, "e");
    EXPECT_TRUE(p.gezeigt().isEmpty());
    EXPECT_FALSE(p.anw->istbeendet);
}

TEST_F(ToolbarTest, IndexControlsRefuseEntryWithUnsavedChanges) {
    test::testformular* f = p.oeffnen();
    f->feldName->setText("geändert");
    QFocusEvent e(QEvent::FocusIn, Qt::MouseFocusReason);
    // Sent directly to the control, so the test does not depend on which window has the focus.
    QCoreApplication::sendEvent(l.Indexwert, &e);
    EXPECT_EQ(p.gezeigt(), QStringList{geaendert});
}

TEST_F(ToolbarTest, HtmlDockWithoutHistory) {
    auto* kontakte = new formparameter(p.k.g, "pv_run");
    p.formulare.showModeless(kontakte);
    l.htmldockKlick();
    EXPECT_EQ(p.gezeigt(), QStringList{"htmldock hat keinen url-Listeneintrag"});
    // Starts as true, so the test also fails if no action belongs to the button. In a QToolBar a
    // widget is shown and hidden through its action.
    bool sichtbar = true;
    for (QAction* a : l.actions())
        if (l.widgetForAction(a) == l.htmldock) sichtbar = a->isVisible();
    EXPECT_FALSE(sichtbar);
    kontakte->freigeben();
}

TEST_F(ToolbarTest, HardcopyGoesIntoTheUsersFolder) {
    QTemporaryDir eigen;
    // Directs the picture into a folder that disappears with the test.
    l.hardcopyordner = eigen.path();
    const QString datei = l.hardcopyKlick();
    EXPECT_EQ(datei, QDir(eigen.path()).filePath("pv_hardcopy.jpg"));
    EXPECT_TRUE(QFileInfo::exists(datei));
}

}  // namespace
}  // namespace kalvera
