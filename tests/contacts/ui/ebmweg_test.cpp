// The road of an EBM contact through the windows' own controls: log-on, "Neu->EBM", patient data, positions
// through the picker and a quick key (one refused by the exclusion), save, the contact in the list, its
// correction and its deletion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "billing/kontaktfensterabrechnung.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/ebmauswahlfenster.h"
#include "contacts/ui/ebmkontaktseite.h"
#include "contacts/ui/kontaktlistenseite.h"
#include "contacts/ui/pv_run.h"
#include "daten/kontakttabellen.h"
#include "frame/anmeldtestkontext.h"
#include "frame/logon/anmeldfenster.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "qstring_druck.h"

namespace kalvera::test {
namespace {

using Kind = ui::FakeDialogs::Kind;

// One row of the test catalogue. The code is a five-character text key, leading zero included. A
// row is valued either in points or in euros and leaves the other at 0: 01210 has 127 points,
// 40220 has 4.20 euros.
struct katalogzeile {
    const char* code;
    double punkte;
    double euro;
};
// Test catalogue; 01210 deliberately carries the points of before April 2016.
const katalogzeile katalog[] = {{"01205", 45, 0},  {"01207", 80, 0},  {"01210", 127, 0},
                                {"01212", 195, 0}, {"01223", 128, 0}, {"40220", 0, 4.20}};

// Prepares a database with the tables, a user, the catalogue, the practice's parameters and one
// place, then offers helpers that work the widgets by object name. What was saved is read back
// through a workspace of its own rather than from the window. The single test is one continuous
// sequence: each block builds on the contact and the window state that the block before it left
// behind.
class EbmWeg : public anmeldtest {
  protected:
    void SetUp() override {
        anmeldtest::SetUp();
        // The fixed day matters to the results: it decides the points of 01210 (120 instead of the
        // catalogue's 127) and shows up as 10.04.25 in the question before the deletion.
        uhr.set(QDateTime(QDate(2025, 4, 10), QTime(9, 0)));
        tabellenAnlegen(false);
        nutzerAnlegen({"MAX", "geheim", "A", false, std::nullopt, ""});
        for (const auto& def : daten::kontakttabellen()) ASSERT_TRUE(db->ensureTable(def).isOk());
        // The workspace is unbuffered, and the rows below are written without a commit call.
        tables::Workspace ws(tables::Settings::unbuffered());
        auto e = ws.use(db, "ebm").value();
        for (const auto& z : katalog) {
            ASSERT_TRUE(e->appendBlank().isOk());
            ASSERT_TRUE(e->replace({{"cebmkey", tables::Value(z.code)},
                                    {"leistung", tables::Value(std::string(z.code) + " - Leistung")},
                                    {"punkte", tables::Value(z.punkte)},
                                    {"euro", tables::Value(z.euro)}})
                            .isOk());
        }
        auto p = ws.use(db, "parameter").value();
        ASSERT_TRUE(p->appendBlank().isOk());
        // ct_punkt is the value of one point in cents and the basis of all sums checked below; 120
        // points give 1487.208 ct, that is 14.87 euros.
        ASSERT_TRUE(p->replace({{"ct_punkt", tables::Value(12.3934)},
                                {"plz", tables::Value(79100)},
                                {"ort", tables::Value("Musterstadt")},
                                {"strasse", tables::Value("Hauptstr. 1")}})
                        .isOk());
        auto o = ws.use(db, "plz_orte").value();
        ASSERT_TRUE(o->appendBlank().isOk());
        ASSERT_TRUE(o->replace({{"plz", tables::Value(79100)}, {"orte_id", tables::Value(1)}}).isOk());
        g.datenbank = db;
    }

    // Finds a descendant by class and object name. A missing widget is reported by name but does
    // not end the test, and the caller gets null.
    template <class W>
    static W* kind(QWidget* in, const char* name) {
        W* w = in->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Enters text as a user would: selecting everything first makes the keys replace the old
    // content, and Return completes the entry. Real key events run the field's own handling, which
    // a plain setText would partly bypass; "01.05.60" typed into Gebdat becomes "01.05.1960" this
    // way.
    static void tippen(QWidget* in, const char* name, const QString& text) {
        auto* e = kind<QLineEdit>(in, name);
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Clicks the picker's row of a code.
    static void waehlen(ebmauswahlfenster* picker, const QString& code) {
        QTableView* liste = picker->liste();
        for (int r = 0; r < liste->model()->rowCount(); ++r) {
            // The cell may hold more than the code, so a prefix is compared, and the first
            // matching row is the one clicked.
            if (!liste->model()->index(r, 0).data().toString().startsWith(code)) continue;
            // The click goes to viewport coordinates, so the row has to be scrolled into view
            // before its rectangle is taken; a row outside the visible part would not be hit.
            liste->scrollTo(liste->model()->index(r, 0));
            const QRect zelle = liste->visualRect(liste->model()->index(r, 0));
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, zelle.center());
            return;
        }
        ADD_FAILURE() << "not in the picker: " << code.toStdString();
    }
    // Reads the codes in the order the grid shows them, from column 2 and cut to five characters.
    static QStringList codes(QTableView* grid) {
        QStringList c;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            c << grid->model()->index(r, 2).data().toString().left(5);
        return c;
    }

    // The positions of one contact as stored. codes and anzahl run in parallel: the same index
    // means the same row.
    struct gespeichert {
        QStringList codes;
        std::vector<int> anzahl;
        double summe = 0;
    };
    // Collects the stored positions of one contact in the order of the index lfdnr_pos and adds up
    // their ergebnis1. Rows of other contacts are skipped, and an unknown number gives empty lists
    // and a sum of 0.
    gespeichert lfdposit(long long lfdnr) {
        tables::Workspace ws(tables::Settings::unbuffered());
        auto c = ws.use(db, "lfdposit", {.order = "lfdnr_pos"}).value();
        gespeichert g;
        // The loop also ends when top() or skip() fails, so a read error shows up as missing rows
        // in the comparison.
        for (Status s = c->top(); s && !c->eof(); s = c->skip()) {
            if (ganzzahlvon(*c, "lfdnr") != lfdnr) continue;
            g.codes << textvon(*c, "ckey");
            g.anzahl.push_back(static_cast<int>(ganzzahlvon(*c, "anz")));
            g.summe += zahlvon(*c, "ergebnis1");
        }
        return g;
    }
};

TEST_F(EbmWeg, LogOnEntryPositionsSaveCorrectDelete) {
    // --- log-on through the login form's controls
    {
        // a form deletes itself once it is released
        auto* anmeldung = new anmeldfenster(g, *g.nutzer, umgebung);
        ASSERT_TRUE(anmeldung->starten());
        tippen(anmeldung, "NUTZER1", QStringLiteral("MAX"));
        tippen(anmeldung, "KENNWORT1", QStringLiteral("geheim"));
        QTest::mouseClick(kind<QPushButton>(anmeldung, "Start1"), Qt::LeftButton);
        ASSERT_TRUE(anmeldung->logik().geschlossen());
        // No event loop runs here, so the pending deletion is carried out by hand and the login
        // form is gone before the main window opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_TRUE(g.nutzer->angemeldet);
    // From here on the recorded dialogs belong to the contact alone, which allows exact
    // comparisons of the whole list.
    dialoge.clear();

    // Declared before the window because the window receives its address twice; the window is
    // deleted at the end of the test, while this object still exists. The callback ignores its
    // arguments and answers 1.
    kontaktfensterabrechnung abrechnung(
        g, dialoge, {}, [](const std::string&, const std::vector<std::string>&) { return Result<int>(1); });
    auto* fensterzeiger = new pv_run(g, &abrechnung, &abrechnung, pfad(QDir(prog).filePath("temp/a")));
    pv_run& fenster = *fensterzeiger;
    ASSERT_TRUE(fenster.Init());
    fenster.show();
    auto* seite2 = dynamic_cast<ebmkontaktseite*>(fenster.seite2());
    ASSERT_NE(seite2, nullptr);
    QWidget* container = kind<QWidget>(seite2, "Container1");
    QTableView* positionen = kind<QTableView>(container, "Grid1");
    ebmauswahlfenster* picker = seite2->auswahlfenster();

    // --- a new EBM contact with the patient's data
    QTest::mouseClick(kind<QPushButton>(&fenster, "neu_ebm"), Qt::LeftButton);
    ASSERT_EQ(fenster.pageframe()->currentIndex(), 1);
    tippen(seite2, "Namen", QStringLiteral("Muster"));
    tippen(seite2, "vornamen", QStringLiteral("Erika"));
    tippen(seite2, "Gebdat", QStringLiteral("01.05.60"));
    EXPECT_EQ(kind<QLineEdit>(seite2, "Gebdat")->text(), QStringLiteral("01.05.1960"));
    tippen(seite2, "Plz", QStringLiteral("79100"));
    tippen(seite2, "ort", QStringLiteral("Musterstadt"));
    kind<QRadioButton>(kind<QWidget>(seite2, "Optiongroup2"), "Option2")->click();
    kind<QPlainTextEdit>(seite2, "diagedit")
        ->setPlainText(QStringLiteral("J06.9 Infekt der oberen Atemwege"));

    // --- positions: 01210 by its quick key (points of the contact date, not the catalogue's) ...
    QTest::mouseClick(kind<QPushButton>(container, "Command3"), Qt::LeftButton);
    EXPECT_EQ(codes(positionen), QStringList({"01210"}));
    EXPECT_TRUE(picker->isVisible());
    // ... 01212 refused by the exclusion ...
    waehlen(picker, QStringLiteral("01212"));
    QTest::mouseClick(kind<QPushButton>(picker, "Command1"), Qt::LeftButton);
    // The exact list shows that the refusal is the only dialog since the log-on, so taking 01210
    // raised none. The refused code leaves the grid as it was and the picker open for another
    // choice.
    EXPECT_EQ(dialoge.shownTexts(), QStringList({"01212 ist ausgeschlossen!\r\n"}));
    EXPECT_EQ(codes(positionen), QStringList({"01210"}));
    EXPECT_TRUE(picker->isVisible());
    // ... and 01223 taken with Enter in the list.
    waehlen(picker, QStringLiteral("01223"));
    QTest::keyClick(picker->liste(), Qt::Key_Return);
    EXPECT_EQ(codes(positionen), QStringList({"01210", "01223"}));
    QTest::mouseClick(kind<QPushButton>(picker, "Command3"), Qt::LeftButton);
    EXPECT_FALSE(picker->isVisible());
    // 120 points (April 2025) and 128 points at 12.3934 ct
    EXPECT_EQ(positionen->model()->index(0, 4).data().toString(), QStringLiteral("120"));
    // Each position is rounded before the sum: 120 x 12.3934 ct gives 14.87 and 128 x 12.3934 ct
    // gives 15.86, together 30.73. Rounding only the total of 248 points would give 30.74.
    EXPECT_EQ(kind<QLineEdit>(container, "summeergebnis1")->text(), QStringLiteral("30,73"));

    // --- save: back on the list, the contact with its positions stored
    dialoge.clear();
    QTest::mouseClick(kind<QPushButton>(container, "okspeichern"), Qt::LeftButton);
    EXPECT_EQ(dialoge.shownTexts(), QStringList());
    ASSERT_EQ(fenster.pageframe()->currentIndex(), 0);
    auto* seite1 = dynamic_cast<kontaktlistenseite*>(fenster.seite1());
    ASSERT_NE(seite1, nullptr);
    QTableView* liste = seite1->grid();
    ASSERT_EQ(liste->model()->rowCount(), 1);
    EXPECT_EQ(liste->model()->index(0, 9).data().toString(), QStringLiteral("Muster"));
    EXPECT_EQ(liste->model()->index(0, 5).data().toString(), QStringLiteral("1"));
    gespeichert s = lfdposit(1);
    EXPECT_EQ(s.codes, QStringList({"01210", "01223"}));
    EXPECT_NEAR(s.summe, 30.73, 1e-9);
    {
        // A fresh workspace reads the stored catalogue row, since the position was valued at 120
        // points and that value must not find its way back into the catalogue.
        tables::Workspace ws(tables::Settings::unbuffered());
        auto ebm = ws.use(db, "ebm", {.order = "cebmkey"}).value();
        ASSERT_TRUE(ebm->seek(tables::Value("01210")).value());
        EXPECT_EQ(zahlvon(*ebm, "punkte"), 127) << "the catalogue keeps its points";
    }

    // --- open it again, change the count of 01223, save
    QTest::mouseClick(seite1->detailsknopf(), Qt::LeftButton);
    ASSERT_EQ(fenster.pageframe()->currentIndex(), 1);
    EXPECT_EQ(kind<QLineEdit>(seite2, "Namen")->text(), QStringLiteral("Muster"));
    EXPECT_EQ(codes(positionen), QStringList({"01210", "01223"}));
    EXPECT_EQ(kind<QLineEdit>(container, "summeergebnis1")->text(), QStringLiteral("30,73"));
    // Row 1 is 01223, column 3 its count.
    const QModelIndex anzahl = positionen->model()->index(1, 3);
    positionen->setFocus();
    positionen->setCurrentIndex(anzahl);
    positionen->edit(anzahl);
    // edit() creates the editor as a child of the viewport, so it exists only from now on and is
    // looked up by its type.
    auto* editor = positionen->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Without the selection the typed 2 would be added to the count already there instead of
    // replacing it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("2"));
    QTest::keyClick(editor, Qt::Key_Return);
    // the delegate commits after the key, the page writes the row after the commit
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return positionen->model()->index(1, 3).data().toString() == QStringLiteral("2"); }, 30000));
    EXPECT_EQ(positionen->model()->index(1, 3).data().toString(), QStringLiteral("2"));
    // The rounded value of a single service is multiplied: 2 x 15.86 + 14.87 = 46.59. Rounding 256
    // points in one go would give 31.73 and a sum of 46.60.
    EXPECT_EQ(kind<QLineEdit>(container, "summeergebnis1")->text(), QStringLiteral("46,59"));
    QTest::mouseClick(kind<QPushButton>(container, "okspeichern"), Qt::LeftButton);
    ASSERT_EQ(fenster.pageframe()->currentIndex(), 0);
    s = lfdposit(1);
    EXPECT_EQ(s.codes, QStringList({"01210", "01223"}));
    EXPECT_EQ(s.anzahl, (std::vector<int>{1, 2}));
    EXPECT_NEAR(s.summe, 46.59, 1e-9);
    // The contact has been saved twice, and kontakte1 holds one row for each save.
    EXPECT_EQ(zeilen("kontakte1"), 2);

    // --- delete it: the contact and its stored positions go, the history stays
    dialoge.clear();
    // The question is answered while the click is still being handled, so the answer has to be
    // queued beforehand.
    dialoge.queueAnswer(ui::Answer::Yes);
    QTest::mouseClick(seite1->loeschknopf(), Qt::LeftButton);
    // Stops the test if a dialog is absent, because the next checks read the entries 0 and 1.
    ASSERT_GE(dialoge.shown().size(), 2);
    EXPECT_TRUE(dialoge.shown()[0].text.startsWith(
        QStringLiteral("Soll die lfdnr :         1 Zeit :10.04.25 12:30:00")));
    EXPECT_EQ(dialoge.shown()[1].text, QStringLiteral("lfdnr=         1 wurde gelöscht"));
    EXPECT_EQ(zeilen("kontakte"), 0);
    EXPECT_EQ(zeilen("lfdposit"), 0);
    EXPECT_EQ(zeilen("kontakte1"), 2);
    EXPECT_EQ(liste->model()->rowCount(), 0);
    // Releasing the window only schedules its deletion; the next line carries it out, before
    // abrechnung goes out of scope.
    fenster.freigeben();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace kalvera::test
