// The contacts window on the offscreen platform: a new EBM contact entered, its positions added and saved.
#include "contacts/ui/pv_run.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "contacts/kontaktfixture.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/ebmkontaktseite.h"
#include "contacts/ui/erfassungsseite.h"
#include "contacts/ui/kontaktlistenseite.h"
#include "contacts/ui/neuposition.h"
#include "contacts/ui/positionscontainer.h"
#include "frame/services/tabellenwerte.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"

namespace kalvera {
namespace {

class PvRun : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(ordner / "daten");
        auto d = tables::Database::openProgramFolder(ordner);
        ASSERT_TRUE(d.isOk()) << d.status().message;
        db = *d;
        testing::parametersatzanlegen(db);
        g.datenbank = db;
        g.dialoge = &dialoge;
        g.uhr = &uhr;
        g.formulare = &formulare;
        g.bildschirm = &hauptfenster;
        g.nutzer = std::make_unique<nutzer>();
        g.nutzer->kennzeichen = QStringLiteral(" ab c");
        g.pidna = 4711;
        fenster = new pv_run(g, &abrechnung, nullptr, ordner / "temp" / "programm");
        ASSERT_TRUE(fenster->Init());
        fenster->show();
    }
    void TearDown() override {
        if (fenster) fenster->freigeben();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class W>
    W* control(QWidget* in, const char* name) {
        W* w = in->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void klick(QWidget* in, const char* name) {
        auto* b = control<QAbstractButton>(in, name);
        ASSERT_TRUE(b && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void tippen(QWidget* in, const char* name, const QString& text) {
        auto* e = control<QLineEdit>(in, name);
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QMetaObject::invokeMethod(e, "editingFinished");
    }

    QTemporaryDir tmp;
    std::filesystem::path ordner{tmp.path().toStdString()};
    std::shared_ptr<tables::Database> db;
    ui::FakeDialogs dialoge;
    ui::FakeClock uhr{QDateTime(QDate(2025, 4, 10), QTime(9, 0))};
    ui::FormRegistry formulare;
    ui::MainWindow hauptfenster;
    globale g;
    fensterabrechnung abrechnung{g};
    pv_run* fenster = nullptr;
};

positionszeile zeile(const char* ckey, const char* text, double betrag) {
    positionszeile z;
    z.ckey = QString::fromUtf8(ckey);
    z.postext = QString::fromUtf8(text);
    z.anz = 1;
    z.betrag = betrag;
    return z;
}

TEST_F(PvRun, OpensInTheListStateWithTheCaption) {
    EXPECT_EQ(hauptfenster.caption(), QStringLiteral("Kalvera (abc) PID: 4711"));
    QTabWidget* seiten = fenster->pageframe();
    EXPECT_EQ(seiten->currentIndex(), 0);
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(seiten->isTabEnabled(i)) << i;
    EXPECT_TRUE(control<QPushButton>(fenster, "neu_ebm")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(fenster, "beenden")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(fenster, "speichern")->isEnabled());
    // the renumber popup lies parked below the visible area
    EXPECT_GE(fenster->neupositionpopup()->y(), fenster->height());
    // a close request other than the window's own button is refused
    EXPECT_FALSE(fenster->requestClose());
    EXPECT_EQ(dialoge.shownTexts().last(),
              QStringLiteral("Bitte zum Schließen die Schaltflächen im Fenster benutzen!"));
}

TEST_F(PvRun, NewEbmContactWithPositionsIsSaved) {
    klick(fenster, "neu_ebm");
    QTabWidget* seiten = fenster->pageframe();
    ASSERT_EQ(seiten->currentIndex(), 1);
    EXPECT_FALSE(seiten->isTabEnabled(0));
    EXPECT_FALSE(control<QPushButton>(fenster, "beenden")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(fenster, "neu_goae")->isEnabled());
    EXPECT_FALSE(
        control<QPushButton>(fenster, "speichern")->isVisible());  // page 2 saves through its own button

    ebmkontaktseite* seite = fenster->seite2();
    EXPECT_EQ(control<QLineEdit>(seite, "lfdnr")->text(), QStringLiteral("1"));
    tippen(seite, "Namen", QStringLiteral("Musterfrau"));
    tippen(seite, "vornamen", QStringLiteral("Erika"));
    tippen(seite, "Gebdat", QStringLiteral("1.5.60"));
    EXPECT_EQ(control<QLineEdit>(seite, "Gebdat")->text(), QStringLiteral("01.05.1960"));
    tippen(seite, "Plz", QStringLiteral("79100"));
    seite->geschlecht(true)->click();

    // what the EBM picker does for each code taken over
    ASSERT_TRUE(fenster->logik().positionanfuegen(zeile("01210", "Notfallpauschale", 15.20)).isOk());
    ASSERT_TRUE(fenster->logik().positionanfuegen(zeile("01223", "Zuschlag", 4.74)).isOk());
    EXPECT_EQ(seite->container()->grid()->model()->rowCount(), 2);
    EXPECT_EQ(control<QLineEdit>(seite, "summeergebnis1")->text(), QStringLiteral("19,94"));
    EXPECT_EQ(control<QLineEdit>(seite, "summepos")->text(), QStringLiteral("2"));

    klick(seite, "okspeichern");
    EXPECT_EQ(seiten->currentIndex(), 0);
    EXPECT_TRUE(control<QPushButton>(fenster, "beenden")->isEnabled());

    tables::Workspace w(tables::Settings::unbuffered());
    auto k = w.use(db, "kontakte");
    ASSERT_TRUE(k.isOk());
    auto gefunden = (*k)->locate("lfdnr = 1");
    ASSERT_TRUE(gefunden.isOk() && *gefunden);
    EXPECT_EQ(textvon(**k, "namen"), QStringLiteral("Musterfrau"));
    EXPECT_EQ(textvon(**k, "abart"), QStringLiteral("E"));
    EXPECT_EQ(textvon(**k, "m_w"), QStringLiteral("w"));
    EXPECT_EQ(datumvon(**k, "gebdat"), QDate(1960, 5, 1));
    EXPECT_EQ(zeitpunktvon(**k, "zeitpunkt"), QDateTime(QDate(2025, 4, 10), QTime(12, 30)));
    auto lp = w.use(db, "lfdposit");
    ASSERT_TRUE(lp.isOk());
    EXPECT_TRUE((*lp)->setOrder("lfdnr_pos", false).isOk());
    QStringList gespeichert;
    for (Status s = (*lp)->top(); s && !(*lp)->eof(); s = (*lp)->skip(1))
        gespeichert << QStringLiteral("%1 %2 %3")
                           .arg(ganzzahlvon(**lp, "lfdnr"))
                           .arg(ganzzahlvon(**lp, "pos"))
                           .arg(textvon(**lp, "ckey"));
    EXPECT_EQ(gespeichert, QStringList({"1 1 01210", "1 2 01223"}));
    // the list shows the new contact
    EXPECT_EQ(fenster->seite1()->grid()->model()->rowCount(), 1);
    w.closeAll();
}

TEST_F(PvRun, RenumberPopupMovesAPosition) {
    klick(fenster, "neu_ebm");
    for (const char* k : {"a", "b", "c"})
        ASSERT_TRUE(fenster->logik().positionanfuegen(zeile(k, k, 1.0)).isOk());
    positionscontainer* c = fenster->seite2()->container();
    c->grid()->selectRow(0);
    klick(c, "Command12");
    neuposition* p = fenster->neupositionpopup();
    EXPECT_LT(p->y(), fenster->height());
    EXPECT_EQ(p->spinner1()->value(), 1);
    EXPECT_EQ(p->spinner2()->value(), 3);  // opened on the first row: the last number is offered
    klick(p, "Command1");
    EXPECT_GE(p->y(), fenster->height());
    auto z = fenster->logik().positionen().zeilen();
    ASSERT_TRUE(z.isOk());
    QStringList r;
    for (const auto& row : *z) r << QString::number(row.pos) + row.ckey;
    EXPECT_EQ(r, QStringList({"1b", "2c", "3a"}));
}

TEST_F(PvRun, DiscardReturnsToTheList) {
    klick(fenster, "neu_goae");
    EXPECT_EQ(fenster->pageframe()->currentIndex(), 2);
    dialoge.queueAnswer(ui::Answer::Yes);
    klick(fenster, "verwerfen");
    EXPECT_EQ(fenster->pageframe()->currentIndex(), 0);
    EXPECT_TRUE(control<QPushButton>(fenster, "neu_ebm")->isEnabled());
    EXPECT_EQ(fenster->seite1()->grid()->model()->rowCount(), 0);
}

}  // namespace
}  // namespace kalvera
