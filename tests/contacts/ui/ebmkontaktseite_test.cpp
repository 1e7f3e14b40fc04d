// The field handlers of the EBM page on the offscreen platform, with the billing members recorded.
#include "contacts/ui/ebmkontaktseite.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "contacts/kontaktfixture.h"
#include "contacts/pv_run_logik.h"
#include "daten/stammtabellen.h"
#include "frame/forms/datumcont.h"
#include "frame/services/tabellenwerte.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

using testing::aufgezeichnetedienste;
using testing::kontaktumgebung;

// Each test starts with a fresh database in a temporary directory, an ebm catalogue of one row
// (01210 at 127 points) and a page already filled from a new EBM contact. The page gets dienste as
// its billing member, which records the calls as text for the tests to compare. Members are
// destroyed in reverse order, so seite goes before the services, the logic and the environment it
// was built with.
class EbmKontaktseite : public ::testing::Test {
  protected:
    QTemporaryDir tmp;
    kontaktumgebung u{tmp.path().toStdString()};
    pv_run_logik& l = *u.logik;
    aufgezeichnetedienste dienste;
    std::unique_ptr<ebmkontaktseite> seite;

    void SetUp() override {
        ASSERT_TRUE(u.db->ensureTable(daten::ebm()).isOk());
        tables::UseOptions o;
        o.noSelect = true;
        o.order = "cebmkey";
        auto ebm = u.ws.use(u.db, "ebm", o);
        ASSERT_TRUE(ebm.isOk());
        ASSERT_TRUE((*ebm)->appendBlank().isOk());
        ASSERT_TRUE(
            (*ebm)->replace({{"cebmkey", tables::Value("01210")}, {"punkte", tables::Value(127.0)}}).isOk());
        ASSERT_TRUE((*ebm)->commit().isOk());
        seite = std::make_unique<ebmkontaktseite>(u.g, l, u.ws, &dienste);
        // The contact is created before fuellen(), so the page has a current contact to show.
        ASSERT_TRUE(l.neu_ebm().isOk());
        seite->fuellen();
    }
    template <class W>
    W* kind(const char* name) {
        W* w = seite->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* feld(const char* name) { return seite->feld(QString::fromUtf8(name)); }
};

TEST_F(EbmKontaktseite, TravelFeeKeyCaptionFollowsTheHour) {
    auto* hh = kind<QSpinBox>("hh");
    auto* mm = kind<QSpinBox>("mm");
    // The hours lie on both sides of both edges: 8 and 19 still give the day caption, 7 and 20
    // already the night one.
    const std::pair<int, const char*> faelle[] = {
        {8, "4022..."}, {7, "4023..."}, {20, "4023..."}, {19, "4022..."}};
    for (const auto& [stunde, text] : faelle) {
        hh->setValue(stunde);
        EXPECT_EQ(seite->wegegeldtaste()->text(), QString::fromUtf8(text)) << stunde;
    }
    // 19:55 and a step of five minutes: 20:00, night
    hh->setValue(19);
    mm->setValue(55);
    // The minutes wrap to 0 and carry into the hour, and the caption has to follow that indirect
    // change too.
    mm->stepUp();
    EXPECT_EQ(hh->value(), 20);
    EXPECT_EQ(mm->value(), 0);
    EXPECT_EQ(seite->wegegeldtaste()->text(), QStringLiteral("4023..."));
}

TEST_F(EbmKontaktseite, QuickKeysTakeTheirCodeOrSayItIsMissing) {
    // the date the field shows now, not the one it held when it last lost the focus
    seite->findChild<datumcont*>(QStringLiteral("Datumcont1"))
        ->cdatum()
        ->setText(QStringLiteral("03.02.2015"));
    // Dialogs from the set-up are dropped, so the counts below cover only the two quick keys.
    u.dialoge.clear();
    QWidget* container = kind<QWidget>("Container1");
    container->findChild<QPushButton*>(QStringLiteral("Command3"))->click();  // "1210"
    EXPECT_EQ(dienste.aufrufe, QStringList({"1210 03.02.2015"}));
    auto zeilen = l.positionen().zeilen();
    ASSERT_TRUE(zeilen.isOk());
    ASSERT_EQ(zeilen->size(), 1u);
    // The position carries 120 points while the catalogue row holds 127, so the value is not a
    // plain copy of the row.
    EXPECT_EQ((*zeilen)[0].pkt, 120);
    EXPECT_EQ(u.dialoge.shown().size(), 0);

    container->findChild<QPushButton*>(QStringLiteral("Command4"))->click();  // "1212", not in the catalogue
    ASSERT_EQ(u.dialoge.shown().size(), 1);
    // The key's "1212" is reported in the five-digit form of the catalogue, with a leading zero.
    EXPECT_TRUE(u.dialoge.shown()[0].text.startsWith(QStringLiteral("01212 fehlt im EBM-Katalog!")));
    EXPECT_EQ(l.positionen().anzahl().value(), 1);
}

}  // namespace
}  // namespace kalvera
