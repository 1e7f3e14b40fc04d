#include "billing/ui/abrechnungsfenster.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "billing/dokumentfixture.h"
#include "billing/ui/brieffenster.h"
#include "billing/ui/privatrechnung.h"
#include "daten/stammtabellen.h"
#include "frame/context/globale.h"

namespace kalvera {
namespace {

template <class W>
W* offen(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QString::fromLatin1(name) && w->isVisible()) return qobject_cast<W*>(w);
    return nullptr;
}

class Abrechnungsfenster : public ::testing::Test, public testing::programmordner {
  protected:
    void SetUp() override {
        ASSERT_TRUE(vorlagen());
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

TEST_F(Abrechnungsfenster, OpensThePrivateInvoiceAndSaysWhenTheInvoiceTextIsMissing) {
    abrechnungsfenster belege(g, nullptr);
    int zurueck = 0;
    belege.privatrechnung(nullptr, ws, *kontakte, [&] { ++zurueck; });
    auto* dialog = offen<privatrechnung>("privatrechnung");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialoge.shownTexts().contains(QStringLiteral(
        "Der Rechnungstext konnte nicht erstellt werden: der Rechnungstext der GOÄ-Positionen fehlt")));
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtFname"))->text(),
              QStringLiteral("Mustermann"));
    dialog->logik().schliessen();
    dialog->close();
}

TEST_F(Abrechnungsfenster, LetterNeedsTheAddressTable) {
    abrechnungsfenster belege(g, nullptr);
    belege.bestatterrechnung(nullptr, ws, *kontakte, [] {});
    EXPECT_EQ(dialoge.last()->text, QStringLiteral("Die Adressen der Bestatter (adressen) fehlen"));
    EXPECT_EQ(offen<brieffenster>("brieferstellung"), nullptr);
    ASSERT_TRUE(db->createTable(daten::adressen()).isOk());
    belege.bestatterrechnung(nullptr, ws, *kontakte, [] {});
    auto* brief = offen<brieffenster>("brieferstellung");
    ASSERT_NE(brief, nullptr);
    EXPECT_EQ(brief->logik().felder().rn1, QStringLiteral("000T"));
    brief->close();
}

}  // namespace
}  // namespace kalvera
