// The data service form on the offscreen platform.
#include "contacts/ui/service.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "contacts/datenservice.h"
#include "contacts/kontaktfixture.h"
#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/forms/datenblattbearbeitung.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/ui/accessible.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

// Runs the data service form and the record editor against tables in a temporary folder, with
// dialogs faked. SetUp seeds goae with the keys 1, 3 and 5 and wires database, dialogs, registry
// and main window into g, from which the form is built. The form tests call Init first, then look
// at the controls or at the texts collected in dialoge. Stored rows are read back through a new
// workspace, so the checks do not depend on what the form displays.
class Service : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(ordner / "daten");
        db = *tables::Database::openProgramFolder(ordner);
        testing::parametersatzanlegen(db);
        testing::servicetabellenanlegen(db);
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.use(db, "goae");
        for (const char* k : {"1", "3", "5"}) {
            ASSERT_TRUE((*c)->appendBlank().isOk());
            ASSERT_TRUE((*c)->replace("ckey", tables::Value(k)).isOk());
        }
        g.datenbank = db;
        g.dialoge = &dialoge;
        g.formulare = &formulare;
        g.bildschirm = &hauptfenster;
        g.nutzer = std::make_unique<nutzer>();
        g.nutzer->kennzeichen = QStringLiteral("abc");
        g.nutzer->rechte = QStringLiteral("A");
    }
    // Opens goae in its own workspace and walks it from the top, so the list follows the order in
    // which the cursor delivers rows. A failed step ends the loop just as eof does and leaves a
    // shorter list.
    QStringList schluessel() {
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.use(db, "goae");
        QStringList r;
        for (Status s = (*c)->top(); s && !(*c)->eof(); s = (*c)->skip()) r << textvon(**c, "ckey");
        return r;
    }
    QTemporaryDir tmp;
    // Initialised from tmp, so it must stay declared after it.
    std::filesystem::path ordner{tmp.path().toStdString()};
    std::shared_ptr<tables::Database> db;
    ui::FakeDialogs dialoge;
    ui::FormRegistry formulare;
    ui::MainWindow hauptfenster;
    // Holds pointers to the three members above; being declared last, it is destroyed before them.
    globale g;
};

TEST_F(Service, ADeletionMarkAndANewKeyAreStoredAndTheCloseButtonPacks) {
    auto* f = new service(g);
    ASSERT_TRUE(f->Init());
    f->show();
    EXPECT_TRUE(ui::misnamedControls(f).isEmpty()) << ui::misnamedControls(f).join('\n').toStdString();
    EXPECT_FALSE(f->pageframe1()->isVisible());
    QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_TRUE(f->pageframe1()->isVisible());
    auto* uebersicht = f->findChild<QTableView*>(QStringLiteral("goaeuebersicht"));
    auto* m = uebersicht->model();
    ASSERT_EQ(m->rowCount(), 3);
    // "3" marked deleted; the insertion before it moves it down a row, and its mark goes with it
    ASSERT_TRUE(m->setData(m->index(1, 0), Qt::Checked, Qt::CheckStateRole));

    f->pageframe1()->setCurrentIndex(1);
    auto* liste = f->findChild<QTableView*>(QStringLiteral("goaeneuliste"));
    liste->setCurrentIndex(liste->model()->index(0, 1));  // after "1"
    f->pageframe1()->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("2"));
    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled.
    dialoge.queueAnswer(ui::Answer::Yes);
    QTest::mouseClick(f->pageframe1()->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    EXPECT_EQ(dialoge.shownTexts().last(), QStringLiteral("Neuer Ckey: 2 nach Ckey: 1"));
    // The ok button only leaves the new key pending; speichern is what clears the changes and
    // hides the page frame.
    EXPECT_TRUE(f->logik().goae().hasChanges());
    QTest::mouseClick(f->pageframe1()->findChild<QPushButton*>(QStringLiteral("speichern")), Qt::LeftButton);
    EXPECT_FALSE(f->logik().goae().hasChanges());
    EXPECT_FALSE(f->pageframe1()->isVisible()) << dialoge.shownTexts().join('|').toStdString();

    QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("beenden")), Qt::LeftButton);
    // No event loop runs in the test, so deferred deletions must be delivered by hand before the
    // table is read again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With 2 inserted the rows are 1, 2, 3, 5 and the mark belongs to row index 2. Had it stayed
    // at index 1, the new key would be packed away and 1, 3, 5 would remain.
    EXPECT_EQ(schluessel(), QStringList({"1", "2", "5"}));
    tables::Workspace w(tables::Settings::unbuffered());
    EXPECT_EQ(*(*w.use(db, "goae"))->recCount(), 3);  // four rows, the marked one packed away
}

TEST_F(Service, RefusedWhileAnotherWorkstationHoldsATable) {
    // Keeps strassen open until the test ends, so the table is still held when Init tries to get
    // it.
    tables::Workspace andere;
    ASSERT_TRUE(andere.use(db, "strassen").isOk());
    auto* f = new service(g);
    // Must be set before Init, which would otherwise retry with the workspace's own setting.
    f->arbeitsbereich()->settings().lockRetry = std::chrono::milliseconds(50);
    EXPECT_FALSE(f->Init());
    delete f;
    ASSERT_FALSE(dialoge.shownTexts().isEmpty());
    EXPECT_TRUE(dialoge.shownTexts().last().contains(QStringLiteral("strassen")));
}

TEST_F(Service, TheRecordEditorLeavesThePasswordOut) {
    tables::Workspace w(tables::Settings::unbuffered());
    auto p = w.use(db, "parameter");
    ASSERT_TRUE(p.isOk());
    ASSERT_TRUE((*p)->top().isOk());
    satzeditor e(**p, {"emailpassw"}, nullptr);
    EXPECT_EQ(e.feld("emailpassw"), nullptr);
    ASSERT_NE(e.feld("ct_punkt"), nullptr);
    e.feld("ct_punkt")->setText(QStringLiteral("12,7404"));
    // QLineEdit::setText clears the modified flag, so it is set again to make the text look typed
    // by a user.
    e.feld("ct_punkt")->setModified(true);
    EXPECT_EQ(e.uebernehmen(), QString());
    // Read from the cursor the editor was given: the decimal comma in the text has become the
    // number 12.7404.
    EXPECT_DOUBLE_EQ(zahlvon(**p, "ct_punkt"), 12.7404);
}

}  // namespace
}  // namespace kalvera
