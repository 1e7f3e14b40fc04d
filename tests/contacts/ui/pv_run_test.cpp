// The contacts window on the offscreen platform: a new EBM contact entered, its positions added and saved.
#include "contacts/ui/pv_run.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "contacts/ebmdienste.h"
#include "contacts/kontaktfixture.h"
#include "contacts/parameterpruefung.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/belegfenster.h"
#include "contacts/ui/ebmkontaktseite.h"
#include "contacts/ui/erfassungsseite.h"
#include "contacts/ui/kontaktlistenseite.h"
#include "contacts/ui/lfdvon_bis.h"
#include "contacts/ui/neuposition.h"
#include "contacts/ui/positionscontainer.h"
#include "contacts/ui/pv_htmlbar.h"
#include "contacts/ui/seite_einstellungen.h"
#include "contacts/ui/seite_goae.h"
#include "contacts/ui/seite_rechnung.h"
#include "daten/kontakttabellen.h"
#include "frame/context/programmsteuerung.h"
#include "frame/forms/toolbarzrk.h"
#include "frame/services/tabellenwerte.h"
#include "platform/ui/accessible.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"

namespace kalvera {
namespace {

// Each test gets its own program folder in a temporary directory, scripted dialogs and a stopped
// clock, with a real pv_run built on top. Derived fixtures change the starting point through two
// hooks that SetUp calls: vorbereiten() for tables and globals, dienste() for the look-up
// services.
class PvRun : public ::testing::Test {
  protected:
    // The hooks are called here and not in a constructor, so the overrides of a derived fixture
    // run and its members already exist. A failed ASSERT leaves SetUp early with fenster still
    // null, which TearDown allows for.
    void SetUp() override {
        std::filesystem::create_directories(ordner / "daten");
        auto d = tables::Database::openProgramFolder(ordner);
        ASSERT_TRUE(d.isOk()) << d.status().message;
        db = *d;
        testing::parametersatzanlegen(db);
        // Has to come before the window is built: Init() and the list are meant to find the tables
        // and globals as the hook left them.
        vorbereiten();
        g.datenbank = db;
        g.dialoge = &dialoge;
        g.uhr = &uhr;
        g.formulare = &formulare;
        g.bildschirm = &hauptfenster;
        g.nutzer = std::make_unique<nutzer>();
        // The blanks are deliberate. The main window's caption must show the sign without any of
        // them ("abc"), while the side panel's title keeps the inner one ("ab c").
        g.nutzer->kennzeichen = QStringLiteral(" ab c");
        g.pidna = 4711;
        fenster = new pv_run(g, &abrechnung, dienste(), ordner / "temp" / "programm");
        ASSERT_TRUE(fenster->Init());
        fenster->show();
    }
    virtual ebmdienste* dienste() { return nullptr; }
    // The tables as they stand before the window opens.
    virtual void vorbereiten() {}
    // No event loop runs between tests, so deferred deletions are delivered by hand while g, the
    // database and the fakes still exist; left pending, they would run after these members are
    // gone.
    void TearDown() override {
        if (fenster) fenster->freigeben();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Searches at any depth below the given widget. A missing control is recorded with its name
    // but does not stop the test, because ASSERT cannot be used in a function that returns a
    // value; callers that must not go on with null check the result themselves.
    template <class W>
    W* control(QWidget* in, const char* name) {
        W* w = in->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A mouse click on a disabled button is swallowed without a trace, so the enabled state is
    // asserted first. The ASSERT leaves only this helper; the test itself goes on.
    void klick(QWidget* in, const char* name) {
        auto* b = control<QAbstractButton>(in, name);
        ASSERT_TRUE(b && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Selecting everything first makes the typed text replace the old value. Key clicks alone do
    // not end the editing, so editingFinished is raised by name to run whatever the page does on
    // leaving the field, such as completing a date.
    void tippen(QWidget* in, const char* name, const QString& text) {
        auto* e = control<QLineEdit>(in, name);
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QMetaObject::invokeMethod(e, "editingFinished");
    }

    // The order of these members matters: ordner is initialised from tmp and abrechnung from g,
    // and destruction runs backwards, so the directory is removed only after the database and the
    // windows that use it.
    QTemporaryDir tmp;
    std::filesystem::path ordner{tmp.path().toStdString()};
    std::shared_ptr<tables::Database> db;
    ui::FakeDialogs dialoge;
    // The stopped clock makes the day of new contacts predictable: each one entered in a test
    // falls on 10 April 2025.
    ui::FakeClock uhr{QDateTime(QDate(2025, 4, 10), QTime(9, 0))};
    ui::FormRegistry formulare;
    ui::MainWindow hauptfenster;
    globale g;
    fensterabrechnung abrechnung{g};
    pv_run* fenster = nullptr;
};

// Builds a position with a count of 1, so the amount given is also what the position adds to the
// total.
positionszeile zeile(const char* ckey, const char* text, double betrag) {
    positionszeile z;
    z.ckey = QString::fromUtf8(ckey);
    z.postext = QString::fromUtf8(text);
    z.anz = 1;
    z.betrag = betrag;
    return z;
}

TEST_F(PvRun, OpensInTheListStateWithTheCaption) {
    // The sign was set as " ab c" with two blanks; both are gone in the caption.
    EXPECT_EQ(hauptfenster.caption(), QStringLiteral("Kalvera (abc) PID: 4711"));
    QTabWidget* seiten = fenster->pageframe();
    EXPECT_EQ(seiten->currentIndex(), 0);
    // Pages 2 to 5, index 1 to 4, cannot be reached by their tabs while the list is shown; they
    // open through the buttons.
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(seiten->isTabEnabled(i)) << i;
    EXPECT_TRUE(control<QPushButton>(fenster, "neu_ebm")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(fenster, "beenden")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(fenster, "speichern")->isEnabled());
    // the renumber popup lies parked below the visible area
    EXPECT_GE(fenster->neupositionpopup()->y(), fenster->height());
    // a close request other than the window's own button is refused
    EXPECT_FALSE(fenster->requestClose());
    // The refusal has to tell the user why, so the message is checked together with the refused
    // request.
    EXPECT_EQ(dialoge.shownTexts().last(),
              QStringLiteral("Bitte zum Schließen die Schaltflächen im Fenster benutzen!"));
}

TEST_F(PvRun, NewEbmContactWithPositionsIsSaved) {
    klick(fenster, "neu_ebm");
    QTabWidget* seiten = fenster->pageframe();
    ASSERT_EQ(seiten->currentIndex(), 1);
    // While a contact is being entered the list, the exit and the other contact type are locked,
    // so the entry can only be left through saving or discarding.
    EXPECT_FALSE(seiten->isTabEnabled(0));
    EXPECT_FALSE(control<QPushButton>(fenster, "beenden")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(fenster, "neu_goae")->isEnabled());
    EXPECT_FALSE(
        control<QPushButton>(fenster, "speichern")->isVisible());  // page 2 saves through its own button

    ebmkontaktseite* seite = fenster->seite2();
    // The contacts table is empty, so numbering starts at 1.
    EXPECT_EQ(control<QLineEdit>(seite, "lfdnr")->text(), QStringLiteral("1"));
    tippen(seite, "Namen", QStringLiteral("Musterfrau"));
    tippen(seite, "vornamen", QStringLiteral("Erika"));
    tippen(seite, "Gebdat", QStringLiteral("1.5.60"));
    // The short form 1.5.60 is completed to two-digit day and month and a four-digit year, here in
    // the past century.
    EXPECT_EQ(control<QLineEdit>(seite, "Gebdat")->text(), QStringLiteral("01.05.1960"));
    tippen(seite, "Plz", QStringLiteral("79100"));
    // The argument true selects the option that is stored as "w" in m_w, as checked below.
    seite->geschlecht(true)->click();

    // what the EBM picker does for each code taken over
    ASSERT_TRUE(fenster->logik().positionanfuegen(zeile("01210", "Notfallpauschale", 15.20)).isOk());
    ASSERT_TRUE(fenster->logik().positionanfuegen(zeile("01223", "Zuschlag", 4.74)).isOk());
    EXPECT_EQ(seite->container()->grid()->model()->rowCount(), 2);
    // 15.20 + 4.74 = 19.94, shown with a decimal comma. The total and the count must follow each
    // added position without a save in between.
    EXPECT_EQ(control<QLineEdit>(seite, "summeergebnis1")->text(), QStringLiteral("19,94"));
    EXPECT_EQ(control<QLineEdit>(seite, "summepos")->text(), QStringLiteral("2"));

    klick(seite, "okspeichern");
    EXPECT_EQ(seiten->currentIndex(), 0);
    EXPECT_TRUE(control<QPushButton>(fenster, "beenden")->isEnabled());

    // A second, unbuffered workspace reads the tables independently of the window's own cursors,
    // so the checks see what was really stored and not what the window still holds in its buffers.
    tables::Workspace w(tables::Settings::unbuffered());
    auto k = w.use(db, "kontakte");
    ASSERT_TRUE(k.isOk());
    auto gefunden = (*k)->locate("lfdnr = 1");
    ASSERT_TRUE(gefunden.isOk() && *gefunden);
    EXPECT_EQ(textvon(**k, "namen"), QStringLiteral("Musterfrau"));
    EXPECT_EQ(textvon(**k, "abart"), QStringLiteral("E"));
    EXPECT_EQ(textvon(**k, "m_w"), QStringLiteral("w"));
    EXPECT_EQ(datumvon(**k, "gebdat"), QDate(1960, 5, 1));
    // The day is that of the stopped clock, but the time is not: the clock stands at 09:00 and the
    // new contact carries 12:30.
    EXPECT_EQ(zeitpunktvon(**k, "zeitpunkt"), QDateTime(QDate(2025, 4, 10), QTime(12, 30)));
    auto lp = w.use(db, "lfdposit");
    ASSERT_TRUE(lp.isOk());
    // Ordering by contact and position makes the comparison independent of the physical order of
    // the records.
    EXPECT_TRUE((*lp)->setOrder("lfdnr_pos", false).isOk());
    QStringList gespeichert;
    // The loop ends at the end of the table or at the first failing step. Positions are numbered
    // from 1 within their contact, in the order in which they were added.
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

// More contacts than the list shows at once: its current contact must be scrolled to.
class PvRunVoll : public PvRun {
  protected:
    // Far more rows than the grid can show, so the last one is visible only if the list has really
    // scrolled to it.
    static constexpr int anzahl = 300;
    // Creates and fills the table before the window exists, so the list meets all the contacts
    // when it first opens.
    void vorbereiten() override {
        ASSERT_TRUE(db->createTable(daten::kontakte()).isOk());
        tables::Workspace w(tables::Settings::unbuffered());
        tables::Cursor* k = w.use(db, "kontakte").value();
        for (int i = 1; i <= anzahl; ++i) {
            ASSERT_TRUE(k->appendBlank().isOk());
            // All contacts carry the same time, so the time cannot decide which is the newest;
            // only the number and the order of appending can.
            ASSERT_TRUE(k->replace({{"lfdnr", tables::Value(i)},
                                    {"namen", tables::Value("N" + std::to_string(i))},
                                    {"zeitpunkt", wert(QDateTime(QDate(2025, 4, 9), QTime(21, 35)))}})
                            .isOk());
        }
        w.closeAll();
    }
    // The list's current row is the window's current contact, selected and wholly in view once the
    // window has shown itself.
    void zeigtdenkontakt(long long lfdnr) {
        // Row positions are meaningful only after the window has been laid out and pending events
        // are handled; before that the rectangle below could be that of an unfinished layout.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster));
        QCoreApplication::processEvents();
        QTableView* grid = fenster->seite1()->grid();
        // The cursor of the logic and the current row of the grid are checked separately, since
        // either could move without the other and the next action would then hit a different
        // contact from the one highlighted.
        tables::Cursor& k = fenster->logik().kontakte();
        ASSERT_FALSE(k.eof());
        EXPECT_EQ(ganzzahlvon(k, "lfdnr"), lfdnr);
        const QModelIndex i = grid->currentIndex();
        ASSERT_TRUE(i.isValid());
        EXPECT_TRUE(grid->selectionModel()->isRowSelected(i.row(), {}));
        // Column 5 of the list shows the contact number; trimming removes padding blanks before
        // the comparison.
        EXPECT_EQ(grid->model()->data(grid->model()->index(i.row(), 5)).toString().trimmed(),
                  QString::number(lfdnr));
        // A row scrolled out of view still has a rectangle, but one outside the viewport, and a
        // hidden row has an empty one. Asking for a positive height and full containment rules out
        // both, as well as a row cut off at the edge.
        const QRect r = grid->visualRect(i);
        EXPECT_TRUE(r.height() > 0 && grid->viewport()->rect().contains(r))
            << "row " << i.row() << " at " << r.y() << " of " << grid->viewport()->height();
    }
};

TEST_F(PvRunVoll, TheListOpensOnTheNewestContactInView) { zeigtdenkontakt(anzahl); }

// With 300 contacts present the new one gets number 301. The list must move on to it after the
// save and not stay on the row that was current before.
TEST_F(PvRunVoll, AfterASaveTheListShowsTheSavedContact) {
    zeigtdenkontakt(anzahl);
    klick(fenster, "neu_ebm");
    pv_run_logik& l = fenster->logik();
    // The required data go straight into the current record of the window's cursor instead of
    // through the fields; the subject here is the list after saving, not the entry.
    ASSERT_TRUE(l.kontakte()
                    .replace({{"namen", wert(QStringLiteral("Musterfrau"))},
                              {"gebdat", wert(QDate(1960, 5, 1))},
                              {"plz", tables::Value(testing::bekanntePlz)}})
                    .isOk());
    l.seite(2).w = true;
    klick(fenster->seite2(), "okspeichern");
    ASSERT_EQ(fenster->pageframe()->currentIndex(), 0);
    zeigtdenkontakt(anzahl + 1);
}

// Positions a, b, c carry the numbers 1, 2, 3. Moving 1 to 3 pulls b and c up by one and puts a
// last, giving 1b, 2c, 3a without a gap or a duplicate.
TEST_F(PvRun, RenumberPopupMovesAPosition) {
    klick(fenster, "neu_ebm");
    for (const char* k : {"a", "b", "c"})
        ASSERT_TRUE(fenster->logik().positionanfuegen(zeile(k, k, 1.0)).isOk());
    positionscontainer* c = fenster->seite2()->container();
    // The popup takes the number to be moved from the selected row, so the selection comes before
    // the click.
    c->grid()->selectRow(0);
    klick(c, "Command12");
    neuposition* p = fenster->neupositionpopup();
    // The popup is a child moved in and out of the window: a y below the window's height means
    // that it is in view, a y at or beyond it that it is parked.
    EXPECT_LT(p->y(), fenster->height());
    EXPECT_EQ(p->spinner1()->value(), 1);
    EXPECT_EQ(p->spinner2()->value(), 3);  // opened on the first row: the last number is offered
    klick(p, "Command1");
    EXPECT_GE(p->y(), fenster->height());
    // Read again through the logic, so the stored numbers are checked and not only what the grid
    // displays.
    auto z = fenster->logik().positionen().zeilen();
    ASSERT_TRUE(z.isOk());
    QStringList r;
    for (const auto& row : *z) r << QString::number(row.pos) + row.ckey;
    EXPECT_EQ(r, QStringList({"1b", "2c", "3a"}));
}

// The billing windows stand behind an interface; the window hands them its contact table.
class belegaufrufe : public belegfenster {
  public:
    QStringList aufrufe;
    // Kept only to compare its address; the table belongs to the window that passed it in.
    tables::Cursor* kontakte = nullptr;
    // The callback is stored and not called, so the test itself decides when the billing window
    // reports that it is done.
    std::function<void()> zurueck;
    void privatrechnung(QWidget*, tables::Workspace&, tables::Cursor& k, std::function<void()> z) override {
        aufrufe << QStringLiteral("privatrechnung");
        kontakte = &k;
        zurueck = std::move(z);
    }
    void bestatterrechnung(QWidget*, tables::Workspace&, tables::Cursor& k,
                           std::function<void()> z) override {
        aufrufe << QStringLiteral("bestatterrechnung");
        kontakte = &k;
        zurueck = std::move(z);
    }
};

// The window starts without billing windows and must tolerate clicks in that state. Once they are
// plugged in, each button reaches its own function with the same contact table.
TEST_F(PvRun, BillingButtonsOpenThePluggedWindowsForTheContactTable) {
    klick(fenster, "Privatrechnung");  // nothing plugged in: nothing happens
    belegaufrufe belege;
    fenster->setBelegfenster(&belege);
    klick(fenster, "Privatrechnung");
    // The button named brief is the one that opens bestatterrechnung.
    klick(fenster, "brief");
    EXPECT_EQ(belege.aufrufe, (QStringList{"privatrechnung", "bestatterrechnung"}));
    // It must be the very cursor the window works with, so that both stand on the same contact; a
    // second cursor on the same table would fail here.
    EXPECT_EQ(belege.kontakte, &fenster->logik().kontakte());
    ASSERT_TRUE(belege.zurueck);
    // Runs the callback handed over by the last call, bestatterrechnung; afterwards the window has
    // to stand on its list.
    belege.zurueck();
    EXPECT_EQ(fenster->pageframe()->currentIndex(), 0);
}

TEST_F(PvRun, DiscardReturnsToTheList) {
    klick(fenster, "neu_goae");
    EXPECT_EQ(fenster->pageframe()->currentIndex(), 2);
    // The question is asked while the click is being handled, so its answer has to be queued
    // beforehand.
    dialoge.queueAnswer(ui::Answer::Yes);
    klick(fenster, "verwerfen");
    EXPECT_EQ(fenster->pageframe()->currentIndex(), 0);
    EXPECT_TRUE(control<QPushButton>(fenster, "neu_ebm")->isEnabled());
    // The contact begun by neu_goae must not stay behind as an empty row.
    EXPECT_EQ(fenster->seite1()->grid()->model()->rowCount(), 0);
}

// The billing members of the entry pages, with the distance a look-up server left.
struct entfernungsdienste : ebmdienste {
    // Has more decimals than the field shows, so the rounding on the way into field and record
    // becomes visible. Tests change it between clicks.
    double km = 12.345;
    // Records the flag of each call in order, which shows both how often the window asked and what
    // it passed on.
    std::vector<bool> gefragt;
    int modify1210(const QString&) override { return 0; }
    Status ortsuche(const ebmeinstellungen&, long long, const QString&) override { return Status::ok(); }
    Status kmpruefung(const ebmeinstellungen&, long long, const QString&, const QString&,
                      const QString&) override {
        return Status::ok();
    }
    Status ortsinfo(const ebmeinstellungen&, const QString&) override { return Status::ok(); }
    double hlocalresult(bool ftp_is_ok) override {
        gefragt.push_back(ftp_is_ok);
        return km;
    }
    QString icdkatalog() const override { return QStringLiteral("https://icd.praxis.example/gm/"); }
};

// The services are a member of the fixture, so they outlive the window: TearDown releases it
// before the members are destroyed.
class PvRunEntfernung : public PvRun {
  protected:
    entfernungsdienste d;
    ebmdienste* dienste() override { return &d; }
};

// The button fetches the distance from the services and puts it into whichever entry page is open.
// The test walks through a found distance, a missing one and the other entry page.
TEST_F(PvRunEntfernung, TheLookedUpDistanceGoesIntoTheActiveEntryPage) {
    klick(fenster, "neu_ebm");
    ASSERT_EQ(fenster->pageframe()->currentWidget(), fenster->seite2());
    fenster->ftp_is_ok = true;
    fenster->hlocalresultknopf()->click();
    EXPECT_EQ(d.gefragt, std::vector<bool>{true});
    EXPECT_DOUBLE_EQ(fenster->seite2()->km()->value(), 12.3);  // the field shows one decimal
    // The record receives the rounded 12.3 as well and not the 12.345 delivered, so field and
    // table agree.
    EXPECT_DOUBLE_EQ(fenster->logik().kontakte().value("km_haus")->asNumber(), 12.3);
    EXPECT_EQ(fenster->focusWidget(), fenster->seite2()->km());
    // no distance found: the field keeps its value
    d.km = -1;
    // The window's flag is handed to the services as it stands at the click, so the second
    // recorded call must be false.
    fenster->ftp_is_ok = false;
    fenster->hlocalresultknopf()->click();
    EXPECT_EQ(d.gefragt, (std::vector<bool>{true, false}));
    // A negative distance means that nothing was found; neither zero nor -1 may overwrite the
    // value already there.
    EXPECT_DOUBLE_EQ(fenster->seite2()->km()->value(), 12.3);

    klick(fenster, "verwerfen");
    klick(fenster, "neu_goae");
    ASSERT_EQ(fenster->pageframe()->currentWidget(), fenster->seite3());
    // 7.25 lies exactly halfway between two values of one decimal and is rounded up to 7.3.
    d.km = 7.25;
    fenster->hlocalresultknopf()->click();
    EXPECT_DOUBLE_EQ(fenster->seite3()->km()->value(), 7.3);
    EXPECT_EQ(fenster->focusWidget(), fenster->seite3()->km());
    // The button stays hidden from the user, which is why the test triggers it with click() and
    // not with a mouse click.
    EXPECT_FALSE(fenster->hlocalresultknopf()->isVisible());
}

TEST_F(PvRunEntfernung, TheIcdCatalogueIsTheInstallationsAddress) {
    klick(fenster, "neu_goae");
    QPushButton* dimdi = nullptr;
    // Goes through the buttons of that name and keeps the last one found, should the page hold
    // several.
    for (auto* b : fenster->seite3()->findChildren<QPushButton*>(QStringLiteral("DIMDI"))) dimdi = b;
    ASSERT_NE(dimdi, nullptr);
    dimdi->click();
    ASSERT_NE(fenster->htmltoolbar(), nullptr);
    // The title joins the user's sign, trimmed at the ends only, with the address the services
    // returned.
    EXPECT_EQ(fenster->htmltoolbar()->windowTitle(),
              QStringLiteral("(ab c)->:https://icd.praxis.example/gm/"));
    // Gives the panel up and delivers its deferred deletion within the test instead of leaving it
    // open for TearDown.
    fenster->htmltoolbaraufgeben();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The annex road: the range popup, "Druck", page 4 showing the annex, and the copy button.
TEST_F(PvRun, AnnexIsBuiltIntoPageFourAndCopied) {
    {
        // The inner block ends this workspace before the window works with the new records.
        tables::Workspace w(tables::Settings::unbuffered());
        auto k = w.use(db, "kontakte");
        auto l = w.use(db, "lfdposit");
        ASSERT_TRUE(k.isOk() && l.isOk());
        // The number serves as contact number and as day of April, so contact 7 is dated the 7th
        // and contact 8 the 8th, and both orders agree.
        for (int n : {7, 8}) {
            ASSERT_TRUE((*k)->appendBlank().isOk());
            ASSERT_TRUE((*k)->replace({{"lfdnr", tables::Value(n)},
                                       {"abart", tables::Value("E")},
                                       {"namen", wert(QStringLiteral("Müller%1").arg(n))},
                                       {"vornamen", tables::Value("Erika")},
                                       {"zeitpunkt", wert(QDateTime(QDate(2025, 4, n), QTime(9, 0)))},
                                       {"jahr", tables::Value(25)},
                                       {"patienten", tables::Value(1)}})
                            .isOk());
            ASSERT_TRUE((*l)->appendBlank().isOk());
            ASSERT_TRUE((*l)->replace({{"lfdnr", tables::Value(n)},
                                       {"pos", tables::Value(1)},
                                       {"ckey", tables::Value("01210")},
                                       {"postext", tables::Value("01210 - Notfallpauschale")},
                                       {"anz", tables::Value(1)},
                                       {"pkt", tables::Value(120)},
                                       {"betrag", tables::Value(11.94)}})
                            .isOk());
        }
    }
    // The window opened on an empty table, so its cursor is first moved onto the contacts just
    // added.
    ASSERT_TRUE(fenster->logik().kontakte().top().isOk());
    EXPECT_FALSE(fenster->pageframe()->isTabEnabled(3)) << "page 4 waits for an annex";

    klick(fenster->seite1(), "Command2");
    lfdvon_bis* popup = fenster->anlagenpopup();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_LT(popup->y(), fenster->height()) << "moved into view";
    // The popup proposes the whole range, from the lowest number to the highest.
    EXPECT_EQ(control<QSpinBox>(popup, "lfdvon")->value(), 7);
    EXPECT_EQ(control<QSpinBox>(popup, "lfdbis")->value(), 8);
    EXPECT_TRUE(control<QCheckBox>(popup, "sortieren")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(popup, "ausblenden")->isChecked());
    klick(popup, "druck");
    EXPECT_GE(popup->y(), fenster->height()) << "parked below the window";

    EXPECT_TRUE(fenster->pageframe()->isTabEnabled(3));
    EXPECT_EQ(fenster->pageframe()->currentIndex(), 3);
    const QString text = fenster->seite4()->rtfprot()->toPlainText();
    // The annex counts its entries from 1 on its own; contact number 7 becomes entry 1).
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("1) Müller7, Erika, geb.:"))) << text.toStdString();
    // Two contacts with one position of 11.94 each make 23.88.
    EXPECT_TRUE(text.contains(QString::fromUtf8("Summe der Beträge:       23,88")));
    // The seconds measured differ from run to run, so only the end of the text is compared. It
    // mentions the sorting because the sort box was left checked.
    EXPECT_TRUE(control<QLabel>(fenster->seite4(), "zeitbedarf")
                    ->text()
                    .endsWith(QString::fromUtf8(" Sekunden für Auswertung mit Sortierung")));

    klick(fenster->seite4(), "Command1");
    const QMimeData* m = QApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->hasHtml());
    // Bold type can be written as a style or as a tag in the exported HTML, so either is accepted.
    EXPECT_TRUE(m->html().contains(QStringLiteral("font-weight")) ||
                m->html().contains(QStringLiteral("<b>")))
        << "the bold lines go along";
    // The plain text goes to the clipboard beside the HTML, for programs that cannot take
    // formatting.
    EXPECT_EQ(m->text(), text);
    EXPECT_EQ(dialoge.standingWaitText(), QStringLiteral("alles ist markiert!,Strg+c --> Zwischenablage!"));

    // back on page 1, page 4 is disabled again
    fenster->pageframe()->setCurrentIndex(0);
    EXPECT_EQ(fenster->pageframe()->currentIndex(), 0);
    EXPECT_FALSE(fenster->pageframe()->isTabEnabled(3));
}

}  // namespace
}  // namespace kalvera

namespace kalvera {
namespace {

// Turns the text round; enough to tell the stored form from the clear text.
class umkehrschutz : public geheimnisschutz {
  public:
    // Reverses the text behind a fixed prefix: "abc" becomes "S1:cba", and an empty text becomes
    // the prefix alone.
    QString verschluesseln(const QString& k) const override {
        QString r = QStringLiteral("S1:");
        for (auto i = k.size(); i > 0; --i) r += k[i - 1];
        return r;
    }
    // Reads backwards and stops before the first three characters, the length of the prefix, so
    // "S1:cba" gives "abc" again.
    std::optional<QString> entschluesseln(const QString& g) const override {
        QString r;
        for (auto i = g.size(); i > 3; --i) r += g[i - 1];
        return r;
    }
};

class PvRunEinstellungen : public PvRun {
  protected:
    // The base SetUp has to run first: it creates the user whose rights are set here and the
    // window whose logic receives the protection.
    void SetUp() override {
        PvRun::SetUp();
        g.nutzer->rechte = QStringLiteral("A");
        fenster->logik().schutz = &schutz;
    }
    void oeffnen() {
        klick(fenster->seite1(), "Command1");
        ASSERT_EQ(fenster->pageframe()->currentIndex(), 4);
    }
    // Opens a fresh unbuffered workspace on each call, so the record is read as stored at that
    // moment. The reference returned is valid only until the next call, which replaces the
    // workspace behind it.
    tables::Cursor& gespeichert() {
        andere = std::make_unique<tables::Workspace>(tables::Settings::unbuffered());
        auto c = andere->use(db, "parameter");
        EXPECT_TRUE(c.isOk());
        EXPECT_TRUE((*c)->top().isOk());
        return **c;
    }
    umkehrschutz schutz;
    std::unique_ptr<tables::Workspace> andere;
};

// The cases build on each other: the first stores the new name, and the other two type "anders"
// and must find that name untouched, once after answering No and once after discarding.
TEST_F(PvRunEinstellungen, StoredAndDiscardedWithTheStoredRecordChecked) {
    struct Fall {
        bool speichern;
        ui::Answer antwort;
        const char* erwartet;
        const char* meldung;
    };
    const Fall faelle[] = {
        {true, ui::Answer::Yes, "Klinikverbund Sued", "Die Parameterdaten wurden gespeichert!"},
        {true, ui::Answer::No, "Klinikverbund Sued", "Parameterdaten wurden nicht verändert!"},
        {false, ui::Answer::Ok, "Klinikverbund Sued", "Parametereinstellungen werden nicht geändert!"},
    };
    for (const auto& f : faelle) {
        oeffnen();
        tippen(
            fenster->seite5(), "ivad1",
            f.antwort == ui::Answer::Yes ? QStringLiteral("Klinikverbund Sued") : QStringLiteral("anders"));
        // Earlier messages are dropped so that the last text can only come from this case.
        // Discarding asks no question here, so no answer is queued for it; its answer value merely
        // selects the text to type.
        dialoge.clear();
        if (f.speichern) dialoge.queueAnswer(f.antwort);
        klick(fenster, f.speichern ? "speichern" : "verwerfen");
        EXPECT_EQ(dialoge.shownTexts().last(), QString::fromUtf8(f.meldung));
        EXPECT_EQ(fenster->pageframe()->currentIndex(), 0);
        EXPECT_EQ(textvon(gespeichert(), "ivad1"), QString::fromUtf8(f.erwartet)) << f.meldung;
    }
}

TEST_F(PvRunEinstellungen, ARefusedAmountKeepsThePageAndStoresNothing) {
    oeffnen();
    auto* punkt = control<QDoubleSpinBox>(fenster->seite5(), "ct_punkt");
    punkt->setValue(0);
    dialoge.clear();
    // The user agrees to saving, and the amount must still be refused: the check of the values
    // does not give way to the confirmation.
    dialoge.queueAnswer(ui::Answer::Yes);
    klick(fenster, "speichern");
    EXPECT_EQ(dialoge.shownTexts().last(),
              QStringLiteral("Punktbewertung: der Betrag muss größer als 0 sein!"));
    EXPECT_EQ(fenster->pageframe()->currentIndex(), 4);
    // This is the value the set-up stored, so the refused save has written nothing.
    EXPECT_DOUBLE_EQ(zahlvon(gespeichert(), "ct_punkt"), 12.3934);
    // After the refusal the page must still be usable: a valid amount entered in the same session
    // is saved.
    punkt->setValue(12.7404);
    dialoge.queueAnswer(ui::Answer::Yes);
    klick(fenster, "speichern");
    EXPECT_EQ(dialoge.shownTexts().last(), QStringLiteral("Die Parameterdaten wurden gespeichert!"));
    EXPECT_DOUBLE_EQ(zahlvon(gespeichert(), "ct_punkt"), 12.7404);
}

class PvRunVortrag : public PvRunEinstellungen {
  protected:
    // Runs before the window is built, so both the postal code in the parameter record and the
    // global switch are already in place when the window starts.
    void vorbereiten() override {
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.use(db, "parameter");
        ASSERT_TRUE(c.isOk());
        ASSERT_TRUE((*c)->top().isOk());
        ASSERT_TRUE((*c)->replace("plz", tables::Value(1234.0)).isOk());
        g.autostr = true;
    }
};

TEST_F(PvRunVortrag, TheProgramValuesAreShownAndCannotBeChanged) {
    oeffnen();
    auto* plz = control<QLineEdit>(fenster->seite5(), "cplzvortrag");
    auto* autostr = control<QCheckBox>(fenster->seite5(), "autostr");
    ASSERT_TRUE(plz && autostr);
    // The postal code is stored as the number 1234 and loses its leading zero there; the page has
    // to fill it up to five digits.
    EXPECT_EQ(plz->text(), QStringLiteral("01234"));
    EXPECT_TRUE(autostr->isChecked());
    // Typing and clicking go directly through QTest, since klick() would fail on a disabled
    // control. Neither the fields nor the global switch may change.
    plz->setFocus();
    QTest::keyClicks(plz, QStringLiteral("99"));
    QTest::mouseClick(autostr, Qt::LeftButton);
    EXPECT_EQ(plz->text(), QStringLiteral("01234"));
    EXPECT_TRUE(autostr->isChecked());
    EXPECT_TRUE(g.autostr);
}

// In a window lower than all its rows, the settings keep the height their values need and scroll.
TEST_F(PvRunEinstellungen, InALowWindowEveryValueKeepsItsHeight) {
    fenster->resize(900, 500);
    oeffnen();
    // Lets the layout settle, since the heights are only final after that.
    QCoreApplication::processEvents();
    const auto felder = fenster->seite5()->findChildren<QAbstractSpinBox*>();
    ASSERT_FALSE(felder.isEmpty());
    for (QAbstractSpinBox* f : felder)
        EXPECT_GE(f->height(), f->minimumSizeHint().height()) << f->objectName().toStdString();
    // Hidden fields are skipped, and so are the line edits inside spin boxes, whose height is
    // governed by the box already checked above.
    for (QLineEdit* e : fenster->seite5()->findChildren<QLineEdit*>())
        if (e->isVisibleTo(fenster) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            EXPECT_GE(e->height(), e->minimumSizeHint().height()) << e->objectName().toStdString();
}

// Follows a password through typing, saving and reopening: stored in protected form, back in the
// field as clear text, and masked on the screen throughout.
TEST_F(PvRunEinstellungen, MaskedPasswordRoundTrip) {
    oeffnen();
    auto* feld = control<QLineEdit>(fenster->seite5(), "emailpassw");
    EXPECT_EQ(feld->echoMode(), QLineEdit::Password);
    tippen(fenster->seite5(), "emailpassw", QStringLiteral("Praxis#24"));
    dialoge.queueAnswer(ui::Answer::Yes);
    klick(fenster, "speichern");
    // "Praxis#24" reversed is "42#sixarP", with the prefix of the test protection in front; the
    // clear text must not reach the table.
    EXPECT_EQ(textvon(gespeichert(), "emailpassw"), QStringLiteral("S1:42#sixarP"));
    oeffnen();
    EXPECT_EQ(feld->text(), QStringLiteral("Praxis#24"));
    EXPECT_NE(feld->displayText(), feld->text());
    EXPECT_TRUE(ui::misnamedControls(fenster->seite5()).isEmpty())
        << ui::misnamedControls(fenster->seite5()).join('\n').toStdString();
}

}  // namespace
}  // namespace kalvera

namespace kalvera {
namespace {

class PvRunSeitenleiste : public PvRun {
  protected:
    void SetUp() override {
        PvRun::SetUp();
        // Relative addresses such as the rule books are resolved against this folder.
        g.sys2008 = QString::fromStdString(ordner.string());
        // Each new panel gets a fake view in place of a browser. The panel owns it; ansicht only
        // points to the latest one and must not be used once that panel is deleted.
        fenster->setHtmlansicht([this](QWidget* p) {
            auto f = std::make_unique<ui::FakeHtmlView>(p);
            ansicht = f.get();
            return f;
        });
    }
    ui::FakeHtmlView* ansicht = nullptr;
};

TEST_F(PvRunSeitenleiste, APageRequestShowsANewPanelAndReplacesTheOld) {
    fenster->hlocal(QStringLiteral("www.praxis.example"));
    pv_htmlbar* erstes = fenster->htmltoolbar();
    ASSERT_NE(erstes, nullptr);
    EXPECT_TRUE(erstes->isVisible());  // the first of the run too
    EXPECT_EQ(ansicht->navigations, QStringList({"https://www.praxis.example"}));
    EXPECT_EQ(erstes->windowTitle(), QStringLiteral("(ab c)->:https://www.praxis.example"));
    EXPECT_FALSE(erstes->combourl()->isVisible());  // data mode
    EXPECT_GT(erstes->x(), fenster->x() + fenster->width());
    // Copied before the panel goes, so that its report can be replayed after the view that held it
    // has been deleted.
    auto alteMeldung = ansicht->loadFinished;

    fenster->hlocal(QStringLiteral("EBMbrowser/ebmgesamt.htm"));
    // The guarded pointer turns null when the panel is deleted, which proves that the old one is
    // really gone and not just hidden.
    QPointer<pv_htmlbar> weg(erstes);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(weg.isNull());
    ASSERT_NE(fenster->htmltoolbar(), nullptr);
    EXPECT_EQ(ansicht->navigations.last(),
              QUrl::fromLocalFile(QString::fromStdString((ordner / "EBMbrowser/ebmgesamt.htm").string()))
                  .toString());
    // a late report of the released panel's page changes nothing
    alteMeldung(QUrl(QStringLiteral("https://spaet.example")), true);
    // Only the report of the current view may fill the address list. For a local file the entry is
    // the plain path, although the view was given a file URL.
    ansicht->finish(true);
    EXPECT_EQ(fenster->htmltoolbar()->combourl()->itemText(0),
              QString::fromStdString((ordner / "EBMbrowser/ebmgesamt.htm").string()));
    // Two page requests, two counts; the late report adds none.
    EXPECT_EQ(g.htmlcounter, 2);
}

TEST_F(PvRunSeitenleiste, DockingReleasesThePanelAndBackAtTheStartSaysSo) {
    fenster->hlocal(QStringLiteral("https://a.example"));
    pv_htmlbar* p = fenster->htmltoolbar();
    // In data mode the panel hides its address box, so it is switched off before the panel is used
    // for browsing.
    p->setdatamode(false);
    // Only one address has been visited, so there is nothing to go back to.
    QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("cmdBack")), Qt::LeftButton);
    EXPECT_EQ(dialoge.shownTexts().last(), QStringLiteral("URL-Liste steht am Anfang"));
    QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("andocken")), Qt::LeftButton);
    // The window lets go of the panel at once, while the object itself is deleted only when the
    // deferred events are delivered.
    EXPECT_EQ(fenster->htmltoolbar(), nullptr);
    EXPECT_FALSE(g.html_show);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An entry page offers only the rule book of its own fee schedule, while the list offers both.
// Each button must open its local book in the panel.
TEST_F(PvRunSeitenleiste, TheRuleBookButtonsFollowThePageAndOpenTheirBook) {
    auto* ebm = control<QPushButton>(fenster, "ebmhilfe");
    auto* goae = control<QPushButton>(fenster, "goaehilfe");
    ASSERT_TRUE(ebm && goae);
    EXPECT_TRUE(ebm->isVisible() && goae->isVisible());  // the list shows both
    klick(fenster, "neu_goae");
    EXPECT_FALSE(ebm->isVisible());
    EXPECT_TRUE(goae->isVisible());
    klick(fenster, "goaehilfe");
    ASSERT_NE(fenster->htmltoolbar(), nullptr);
    EXPECT_EQ(
        ansicht->navigations.last(),
        QUrl::fromLocalFile(QString::fromStdString((ordner / "GOAEbrowser/index.htm").string())).toString());
    dialoge.queueAnswer(ui::Answer::Yes);
    klick(fenster, "verwerfen");
    klick(fenster, "neu_ebm");
    EXPECT_TRUE(ebm->isVisible());
    EXPECT_FALSE(goae->isVisible());
    klick(fenster, "ebmhilfe");
    EXPECT_EQ(ansicht->navigations.last(),
              QUrl::fromLocalFile(QString::fromStdString((ordner / "EBMbrowser/ebmgesamt.htm").string()))
                  .toString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The application object as far as the window asks it: the navigation toolbar.
struct mitleiste : programmsteuerung {
    // The toolbar is not owned; the test that sets it has to keep it alive as long as the window
    // can ask for it.
    navigationsleiste* l = nullptr;
    bool beenden(bool) override { return false; }
    bool neustart() override { return false; }
    navigationsleiste* leiste() const override { return l; }
};

TEST_F(PvRunSeitenleiste, ARuleBookWhileThePanelIsDockedBringsItBack) {
    toolbarzrk leiste(g);
    mitleiste anw;
    anw.l = &leiste;
    g.anw = &anw;
    // Puts the toolbar into the state left by docking: the panel is shown there, with one address
    // in its list.
    leiste.urllistesetzen({QStringLiteral("https://a.example")});
    leiste.htmldockzeigen(true);
    dialoge.clear();
    klick(fenster, "ebmhilfe");
    EXPECT_EQ(dialoge.shownTexts(), QStringList({"Hilfefenster ist angedockt"}));
    EXPECT_EQ(dialoge.last()->title, QStringLiteral("EBM-Hilfe"));
    EXPECT_FALSE(leiste.htmldocksichtbar());
    // The toolbar's list takes the book in its short relative form at the front, whereas the view
    // below receives the full file URL.
    EXPECT_EQ(leiste.urlliste().value(0), QStringLiteral("EBMbrowser/ebmgesamt.htm"));
    ASSERT_NE(fenster->htmltoolbar(), nullptr);
    EXPECT_TRUE(fenster->htmltoolbar()->isVisible());
    const QString buch =
        QUrl::fromLocalFile(QString::fromStdString((ordner / "EBMbrowser/ebmgesamt.htm").string()))
            .toString();
    EXPECT_EQ(ansicht->navigations.last(), buch);
    fenster->htmltoolbaraufgeben();
    // The toolbar and the application object are locals that end with this test, but TearDown
    // releases the window later, so the global pointer is cleared first.
    g.anw = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PvRunSeitenleiste, TheSettingsAddressTestOpensThePanel) {
    // The settings page is opened with the right "A", set here because this fixture starts without
    // it.
    g.nutzer->rechte = QStringLiteral("A");
    klick(fenster->seite1(), "Command1");
    tippen(fenster->seite5(), "wwwdomain", QStringLiteral("www.praxis-demo.example"));
    klick(fenster->seite5(), "wwwtest");
    ASSERT_NE(fenster->htmltoolbar(), nullptr);
    EXPECT_EQ(ansicht->navigations, QStringList({"https://www.praxis-demo.example"}));
    EXPECT_TRUE(ui::misnamedControls(fenster->htmltoolbar()).isEmpty())
        << ui::misnamedControls(fenster->htmltoolbar()).join('\n').toStdString();
    // Answering No stores nothing but still leaves the page, and that is what releases the panel.
    dialoge.queueAnswer(ui::Answer::No);
    klick(fenster, "speichern");  // leaving the page releases the panel
    EXPECT_EQ(fenster->htmltoolbar(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace kalvera
