/*
 * Checks that the private invoice and the letter open as windows of their own from the current
 * contact. The fixture wires the shared program state to a test folder, fake dialogs, a clock and
 * a database; each test then creates the further tables it needs, calls the opening method and
 * looks the window up among the application's top-level widgets. The calls return while the window
 * is still open, so each test closes it itself.
 */
#include "billing/ui/abrechnungsfenster.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "billing/dokumentfixture.h"
#include "billing/ui/brieffenster.h"
#include "billing/ui/privatrechnung.h"
#include "daten/kontakttabellen.h"
#include "daten/stammtabellen.h"
#include "frame/context/globale.h"

namespace kalvera {
namespace {

template <class W>
W* offen(const char* name) {
    // Hidden windows are passed over, so a window closed earlier is not mistaken for an open one.
    // The result is also null when the name fits but the type does not.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QString::fromLatin1(name) && w->isVisible()) return qobject_cast<W*>(w);
    return nullptr;
}

class Abrechnungsfenster : public ::testing::Test, public testing::programmordner {
  protected:
    void SetUp() override {
        ASSERT_TRUE(vorlagen());
        // The state must be filled before a test builds the billing object from it.
        g.sys2008 = ordner;
        g.systemp = QDir(ordner).filePath(QStringLiteral("temp"));
        g.dialoge = &dialoge;
        g.uhr = &uhr;
        g.datenbank = db;
        kontakt({});
        (void)kontakte->top();
    }
    globale g;
};

TEST_F(Abrechnungsfenster, OpensThePrivateInvoiceWithTheTextOfTheContactsPositions) {
    // Each table has to exist in the database before the workspace can open it in the next loop.
    for (const auto& def : {daten::positionen(), daten::lfdposit(), daten::parameter()})
        ASSERT_TRUE(db->createTable(def).isOk());
    for (const char* t : {"positionen", "lfdposit", "parameter"}) ASSERT_TRUE(ws.use(db, t).isOk());
    tables::Cursor* p = ws.cursor("parameter");
    // One blank record is enough: the parameter table just must not be empty here.
    ASSERT_TRUE(p->appendBlank());
    ASSERT_TRUE(p->commit());
    tables::Cursor* l = ws.cursor("lfdposit");
    ASSERT_TRUE(l->appendBlank());
    // The position has contact number 1 and is worth 4.66 × 2.3 = 10.718.
    ASSERT_TRUE(l->replace({{"lfdnr", tables::Value(1)},
                            {"pos", tables::Value(1)},
                            {"ckey", tables::Value("1")},
                            {"postext", tables::Value("Beratung (Demo)")},
                            {"anz", tables::Value(1)},
                            {"betrag", tables::Value(4.66)},
                            {"faktor", tables::Value(2.3)}}));
    ASSERT_TRUE(l->commit());
    (void)kontakte->top();
    // Opening and filling the other tables came in between, so the contact table is selected again
    // before the invoice is requested.
    ASSERT_TRUE(ws.select("kontakte").isOk());
    abrechnungsfenster belege(g);
    int zurueck = 0;
    belege.privatrechnung(nullptr, ws, *kontakte, [&] { ++zurueck; });
    auto* dialog = offen<privatrechnung>("privatrechnung");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->logik().rechnungstext().contains(QStringLiteral("Beratung (Demo)")))
        << dialog->logik().rechnungstext().toStdString() << dialoge.shownTexts().join("|").toStdString();
    // The bound of 10.0 lies above the bare 4.66, so the test fails if the factor is left out.
    EXPECT_GT(dialog->logik().rechnungsbetrag(), 10.0);
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtFname"))->text(),
              QStringLiteral("Mustermann"));
    dialog->logik().schliessen();
    dialog->close();
}

TEST_F(Abrechnungsfenster, LetterNeedsTheAddressTable) {
    abrechnungsfenster belege(g);
    // Without the address table the user gets a message and no window opens.
    belege.bestatterrechnung(nullptr, ws, *kontakte, [] {});
    EXPECT_EQ(dialoge.last()->text, QStringLiteral("Die Adressen der Bestatter (adressen) fehlen"));
    EXPECT_EQ(offen<brieffenster>("brieferstellung"), nullptr);
    // The table is just created, not opened in the workspace; the same call now succeeds.
    ASSERT_TRUE(db->createTable(daten::adressen()).isOk());
    belege.bestatterrechnung(nullptr, ws, *kontakte, [] {});
    auto* brief = offen<brieffenster>("brieferstellung");
    ASSERT_NE(brief, nullptr);
    EXPECT_EQ(brief->logik().felder().rn1, QStringLiteral("000T"));
    brief->close();
}

}  // namespace
}  // namespace kalvera
