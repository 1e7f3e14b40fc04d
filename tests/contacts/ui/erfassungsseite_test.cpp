// The look-up entry points that the EBM and the GOÄ page share, on each page, with the billing members
// recorded.
#include "contacts/ui/erfassungsseite.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <tuple>

#include "contacts/kontaktfixture.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/ebmkontaktseite.h"
#include "contacts/ui/positionscontainer.h"
#include "contacts/ui/seite_goae.h"
#include "frame/services/tabellenwerte.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

using testing::aufgezeichnetedienste;
using testing::kontaktumgebung;

// Run on page 2 (EBM) and page 3 (GOÄ).
class Erfassungsseite : public ::testing::TestWithParam<int> {
  protected:
    QTemporaryDir tmp;
    kontaktumgebung u{tmp.path().toStdString()};
    pv_run_logik& l = *u.logik;
    aufgezeichnetedienste dienste;
    std::unique_ptr<erfassungsseite> seite;

    void SetUp() override {
        // The practice's address is stored before the page and the contact are created. The
        // look-ups are expected to pass it on, and an empty postcode field falls back to it.
        tables::Cursor& p = l.parametertabelle();
        ASSERT_TRUE(p.top().isOk());
        ASSERT_TRUE(p.replace({{"plz", tables::Value(812)},
                               {"ort", tables::Value("Au")},
                               {"strasse", tables::Value("Weg 1")}})
                        .isOk());
        ASSERT_TRUE(p.commit().isOk());
        // Page 2 is the EBM page, any other parameter gives the GOÄ page. The tests then see only
        // the common base class, so they must hold for both.
        if (GetParam() == 2) {
            seite = std::make_unique<ebmkontaktseite>(u.g, l, u.ws, &dienste);
            ASSERT_TRUE(l.neu_ebm().isOk());
        } else {
            seite = std::make_unique<seite_goae>(u.g, l, u.ws, &dienste);
            ASSERT_TRUE(l.neu_goae().isOk());
        }
        seite->fuellen();
    }
    // A page and its positions container can hold widgets of the same name; those inside the
    // container are passed over. If several remain, the last one found is returned, and if none
    // does, the failure is reported and null comes back.
    template <class W>
    W* kind(const char* name) {
        W* w = nullptr;
        for (W* x : seite->findChildren<W*>(QString::fromUtf8(name)))
            if (!seite->container()->isAncestorOf(x)) w = x;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* feld(const char* name) { return seite->feld(QString::fromUtf8(name)); }
    // Replaces the field's text by key events but sends neither focus changes nor Return, so the
    // tests see what the handlers make of text that is still being entered.
    void tippen(const char* name, const QString& text) {
        QLineEdit* e = feld(name);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
};

TEST_P(Erfassungsseite, LookUpsOfPlaceAndDistanceGetTheFieldsAndThePractice) {
    tippen("Plz", QStringLiteral("12345"));
    tippen("ort", QStringLiteral("Übach"));
    tippen("strasse", QStringLiteral("Am Bach"));
    tippen("hausnr", QStringLiteral("2a"));
    kind<QPushButton>("page1hlocal2")->click();
    kind<QPushButton>("kmpruefen")->click();
    // The object name Command5 does not identify the button by itself, so the caption decides.
    for (QPushButton* b : seite->findChildren<QPushButton*>(QStringLiteral("Command5")))
        if (b->text() == QStringLiteral("Info(ort)")) b->click();
    // The recorded calls show what each look-up receives: the place search gets postcode and place
    // of contact and practice, the distance check the full address of the contact and the
    // practice's street, the information only the place.
    EXPECT_EQ(dienste.aufrufe,
              QStringList({"ort 12345 Übach | 812 Au", "km 12345 Übach Am Bach 2a | Weg 1", "info Übach"}));
}

TEST_P(Erfassungsseite, EmptyPostcodeTakesThePracticesOnFocus) {
    QLineEdit* plz = feld("Plz");
    plz->clear();
    // The event is sent straight to the field, so its handler runs without the window having to be
    // active.
    QFocusEvent rein(QEvent::FocusIn);
    QApplication::sendEvent(plz, &rein);
    // The number 812 appears with leading zeros as a five-digit postcode, while the contact keeps
    // the plain number.
    EXPECT_EQ(plz->text(), QStringLiteral("00812"));
    EXPECT_EQ(ganzzahlvon(l.kontakte(), "plz"), 812);
    // a filled one stays
    plz->setText(QStringLiteral("12345"));
    QApplication::sendEvent(plz, &rein);
    EXPECT_EQ(plz->text(), QStringLiteral("12345"));
}

TEST_P(Erfassungsseite, DownArrowInThePlaceOnlyMovesIntoThePlaceList) {
    QSignalSpy liste(seite.get(), &erfassungsseite::ortslistefokus);
    QTest::keyClick(feld("ort"), Qt::Key_Down);
    EXPECT_EQ(liste.count(), 1);
}

TEST_P(Erfassungsseite, DistanceStepsByATenth) {
    // The spinner is a separate integer box whose steps move the distance by 0.1: two up lead from
    // 5.0 to 5.2, one down to 5.1. The last check shows that the contact's field follows along
    // with the display.
    auto* km = kind<QDoubleSpinBox>("km_haus");
    km->setValue(5.0);
    auto* schritt = kind<QSpinBox>("kmspinner");
    schritt->stepUp();
    schritt->stepUp();
    EXPECT_NEAR(km->value(), 5.2, 1e-9);
    schritt->stepDown();
    EXPECT_NEAR(km->value(), 5.1, 1e-9);
    EXPECT_NEAR(zahlvon(l.kontakte(), "km_haus"), 5.1, 1e-9);
}

TEST_P(Erfassungsseite, EveryCallOfTheDoctorsAndTheDiagnosisNamesItsTargets) {
    // The spies keep the signal arguments as QVariant, so the pointer types are made known to the
    // meta-type system first.
    qRegisterMetaType<QLineEdit*>();
    qRegisterMetaType<QWidget*>();
    qRegisterMetaType<QPlainTextEdit*>();
    QSignalSpy aerzte(seite.get(), &erfassungsseite::arztsuche);
    QSignalSpy icd(seite.get(), &erfassungsseite::icdeingabe);
    QTest::keyClicks(feld("weiterarzt"), QStringLiteral("d"));
    QTest::keyClicks(feld("vertragsarzt"), QStringLiteral(" "));  // blank: no look-up
    QTest::keyClicks(feld("vertragsarzt"), QStringLiteral("h"));
    // Three keys were typed but the blank starts no search, which leaves two signals. The count is
    // asserted because both entries are read next.
    ASSERT_EQ(aerzte.count(), 2);
    // The third argument names a different widget for each field: the other doctor's field for
    // weiterarzt, the append button for vertragsarzt.
    EXPECT_EQ(aerzte[0][2].value<QWidget*>(), feld("vertragsarzt"));
    EXPECT_EQ(aerzte[1][2].value<QWidget*>(), seite->anfuegenknopf());
    // an empty diagnosis opens the picker when it gets the focus, a filled one does not
    QFocusEvent rein(QEvent::FocusIn);
    QApplication::sendEvent(seite->diagnose(), &rein);
    seite->diagnose()->setPlainText(QStringLiteral("Husten"));
    QApplication::sendEvent(seite->diagnose(), &rein);
    ASSERT_EQ(icd.count(), 1);
    EXPECT_FALSE(icd[0][1].toBool());
}

TEST_P(Erfassungsseite, DoctorNameCopyFillsOnlyAnEmptyField) {
    // The first two members are the names before the click, the last two the names expected
    // afterwards.
    struct Fall {
        const char *weiter, *vertrag, *weiternachher, *vertragnachher;
    };
    const Fall faelle[] = {{"", "Dr. Hahn", "Dr. Hahn", "Dr. Hahn"},
                           {"Dr. Roth", "", "Dr. Roth", "Dr. Roth"},
                           {"   ", "Dr. Hahn", "Dr. Hahn", "Dr. Hahn"},  // blanks count as empty
                           {"Dr. Roth", "Dr. Hahn", "Dr. Roth", "Dr. Hahn"},
                           {"", "", "", ""}};
    // the page's own button, not the one of a popup
    auto* gleich = seite->findChild<QPushButton*>(QStringLiteral("Command2"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(gleich, nullptr);
    EXPECT_EQ(gleich->text(), QStringLiteral("_=_"));
    EXPECT_EQ(gleich->toolTip(), QStringLiteral("Namensgleichsetzung"));
    for (const auto& f : faelle) {
        for (auto [name, text, spalte] : {std::tuple{"weiterarzt", f.weiter, "weit_arzt"},
                                          std::tuple{"vertragsarzt", f.vertrag, "vert_arzt"}}) {
            // Setting the text from code is paired with an explicit write to the contact, so each
            // case starts with field and contact in agreement and nothing of the previous case
            // left over.
            feld(name)->setText(QString::fromUtf8(text));
            ASSERT_TRUE(l.kontaktfeld(spalte, tables::Value(text)));
        }
        gleich->click();
        EXPECT_EQ(feld("weiterarzt")->text(), QString::fromUtf8(f.weiternachher))
            << f.weiter << "|" << f.vertrag;
        EXPECT_EQ(feld("vertragsarzt")->text(), QString::fromUtf8(f.vertragnachher))
            << f.weiter << "|" << f.vertrag;
        // what the fields show is what the contact holds
        EXPECT_EQ(textvon(l.kontakte(), "weit_arzt"), QString::fromUtf8(f.weiternachher).trimmed());
        EXPECT_EQ(textvon(l.kontakte(), "vert_arzt"), QString::fromUtf8(f.vertragnachher).trimmed());
    }
}

INSTANTIATE_TEST_SUITE_P(Seiten, Erfassungsseite, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& i) {
                             // The suffix makes a failure readable as the Ebm or the Goae run
                             // instead of a bare index.
                             return i.param == 2 ? std::string("Ebm") : std::string("Goae");
                         });

// On the GOÄ page the distance steps carry the travel fee with them: up to 2 km the band of 3.58 by day,
// over 2 km the one of 6.65.
TEST(ErfassungsseiteGoae, DistanceStepsRecomputeTheTravelFee) {
    QTemporaryDir tmp;
    kontaktumgebung u{tmp.path().toStdString()};
    // The page is built without a billing member; the fee is expected to follow the distance all
    // the same.
    seite_goae seite(u.g, *u.logik, u.ws, nullptr);
    ASSERT_TRUE(u.logik->neu_goae().isOk());
    seite.fuellen();
    // Ten o'clock selects the day rate, so that only the distance changes the fee below.
    seite.stunde()->setValue(10);
    seite.km()->setValue(1.9);
    auto* wegegeld = seite.container()->findChild<QLineEdit*>(QStringLiteral("wegegeld"));
    ASSERT_NE(wegegeld, nullptr);
    auto* schritt = seite.findChild<QSpinBox*>(QStringLiteral("kmspinner"));
    // The first step reaches exactly 2.0 km, which still belongs to the lower band; the second
    // reaches 2.1 km and the higher one. Two steps back to 1.9 km show that the fee also falls
    // again.
    schritt->stepUp();
    EXPECT_EQ(wegegeld->text().trimmed(), QStringLiteral("3,58"));
    schritt->stepUp();
    EXPECT_EQ(wegegeld->text().trimmed(), QStringLiteral("6,65"));
    schritt->stepDown();
    schritt->stepDown();
    EXPECT_EQ(wegegeld->text().trimmed(), QStringLiteral("3,58"));
}

}  // namespace
}  // namespace kalvera
