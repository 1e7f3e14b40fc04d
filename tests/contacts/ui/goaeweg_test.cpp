// The road of a private (GOÄ) and of an integrated-care contact through the windows' own controls:
// "Neu->GOÄ" and "Neu->IV ", the patient, the private insurer from the insurer list, positions through the
// picker and its keypad (a surcharge, an expense, an individual item), distance, hour and two patients
// giving the travel fee with its divisor, save, the contact in the list with its stored positions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "billing/kontaktfensterabrechnung.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/goaeauswahlfenster.h"
#include "contacts/ui/goaeneufenster.h"
#include "contacts/ui/kkassenfenster.h"
#include "contacts/ui/kontaktlistenseite.h"
#include "contacts/ui/pv_run.h"
#include "contacts/ui/seite_goae.h"
#include "daten/kontakttabellen.h"
#include "daten/stammtabellen.h"
#include "frame/anmeldtestkontext.h"
#include "frame/logon/anmeldfenster.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "qstring_druck.h"

namespace kalvera::test {
namespace {

// One row for the goae table. SetUp writes key to the column ckey and text to gtext; the three
// numbers go to the columns of the same names.
struct katalogzeile {
    const char* key;
    double punkte;
    // Equals the points times the point value of 5.82873 cents that SetUp stores, rounded to
    // cents: 80 points give 4.66, 320 give 18.65.
    double euro1;
    // A contact's own multiplier can take the place of 2.3, as the test sees with 1.9 after
    // choosing an insurer; the surcharge "A" with 1.0 keeps its factor.
    double faktor;
    const char* text;
};
// In the order of the fee schedule.
const katalogzeile katalog[] = {
    {"1", 80, 4.66, 2.3, "Beratung"},
    {"5", 80, 4.66, 2.3, "Symptombezogene Untersuchung"},
    {"50", 320, 18.65, 2.3, "Besuch"},
    {"A", 70, 4.08, 1.0, "Zuschlag außerhalb der Sprechstunde"},
    {"E", 160, 9.33, 1.0, "Zuschlag dringend angeforderter Besuch"},
    {"_Verband", 0, 0, 1.0, ""},
    {"9999", 0, 0, 2.3, "individuelle Leistung"},
};

// Runs on the login fixture, which supplies db, g, uhr, dialoge and umgebung. SetUp fills the
// tables, anmelden logs the user in, and the static helpers drive controls by object name, so
// renaming a control breaks the test at the lookup and not at compile time.
class GoaeWeg : public anmeldtest {
  protected:
    // The base SetUp has to come first because everything below works on the database and clock it
    // provides. The tables must be complete before a window is built from g.
    void SetUp() override {
        anmeldtest::SetUp();
        uhr.set(QDateTime(QDate(2025, 4, 10), QTime(9, 0)));
        tabellenAnlegen(false);
        nutzerAnlegen({"MAX", "geheim", "A", false, std::nullopt, ""});
        for (const auto& def : daten::kontakttabellen()) ASSERT_TRUE(db->ensureTable(def).isOk());
        ASSERT_TRUE(db->ensureTable(daten::goae()).isOk());
        tables::Workspace ws(tables::Settings::unbuffered());
        auto k = ws.use(db, "goae").value();
        for (const auto& z : katalog) {
            ASSERT_TRUE(k->appendBlank().isOk());
            ASSERT_TRUE(k->replace({{"ckey", tables::Value(z.key)},
                                    {"punkte", tables::Value(z.punkte)},
                                    {"euro1", tables::Value(z.euro1)},
                                    {"faktor", tables::Value(z.faktor)},
                                    {"gtext", tables::Value(z.text)}})
                            .isOk());
        }
        // The rates the expected amounts are computed from: goepktsatz turns points into euros,
        // and wg25nacht, 10.23, is the travel fee for 3 km at 22 hours.
        auto p = ws.use(db, "parameter").value();
        ASSERT_TRUE(p->appendBlank().isOk());
        ASSERT_TRUE(p->replace({{"goepktsatz", tables::Value(5.82873)},
                                {"plz", tables::Value(79100)},
                                {"wg2tag", tables::Value(3.58)},
                                {"wg2nacht", tables::Value(7.16)},
                                {"wg25tag", tables::Value(6.65)},
                                {"wg25nacht", tables::Value(10.23)},
                                {"wg510tag", tables::Value(10.23)},
                                {"wg510nacht", tables::Value(15.34)}})
                        .isOk());
        auto o = ws.use(db, "plz_orte").value();
        ASSERT_TRUE(o->appendBlank().isOk());
        ASSERT_TRUE(o->replace({{"plz", tables::Value(79100)}, {"orte_id", tables::Value(1)}}).isOk());
        g.datenbank = db;
    }

    // Searches all descendants of `in`. It returns a value, so gtest's fatal ASSERT cannot be used
    // here; a missing control is recorded as a failure and comes back as null.
    template <class W>
    static W* kind(QWidget* in, const char* name) {
        W* w = in->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Replaces the whole content of a field the way a user would. The final Return makes the line
    // edit report the end of editing, which plain setText would not do.
    static void tippen(QWidget* in, const char* name, const QString& text) {
        auto* e = kind<QLineEdit>(in, name);
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // The parent decides which button is meant: "Command1" exists in the positions container, the
    // picker, the insurer list and the individual-item window.
    static void klick(QWidget* in, const char* name) {
        QTest::mouseClick(kind<QPushButton>(in, name), Qt::LeftButton);
    }
    // Reads column 1 of each row, where the positions grid shows the key, so one comparison covers
    // the number, the order and the identity of the positions.
    static QStringList keys(QTableView* grid) {
        QStringList c;
        for (int r = 0; r < grid->model()->rowCount(); ++r) c << grid->model()->index(r, 1).data().toString();
        return c;
    }
    // Opens the cell's editor and types into it, so the value passes through the delegate as it
    // does for a user. An item view parents its editors to the viewport, which is why the search
    // starts there.
    static void zelletippen(QTableView* grid, int zeile, int spalte, const QString& text) {
        const QModelIndex i = grid->model()->index(zeile, spalte);
        grid->setFocus();
        grid->setCurrentIndex(i);
        grid->edit(i);
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // the delegate commits after the key, the page writes the row after the commit
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Reads the stored positions of one contact through a workspace of its own, so the result
    // comes from the table and not from what the window displays.
    QStringList lfdposit(long long lfdnr) {
        tables::Workspace ws(tables::Settings::unbuffered());
        auto c = ws.use(db, "lfdposit", {.order = "lfdnr_pos"}).value();
        QStringList r;
        // The loop ends at the end of the table or at the first failed move; `continue` still runs
        // the skip.
        for (Status s = c->top(); s && !c->eof(); s = c->skip()) {
            if (ganzzahlvon(*c, "lfdnr") != lfdnr) continue;
            // Gives entries such as "5 8.85". This form of arg writes a decimal point, whereas the
            // window's fields show a comma.
            r << QStringLiteral("%1 %2").arg(textvon(*c, "ckey")).arg(zahlvon(*c, "ergebnis1"), 0, 'f', 2);
        }
        return r;
    }
    // Logs in as the user MAX whom SetUp created. Has to run before the contacts window is built,
    // since that window works on the same g.
    void anmelden() {
        auto* anmeldung = new anmeldfenster(g, *g.nutzer, umgebung);
        ASSERT_TRUE(anmeldung->starten());
        tippen(anmeldung, "NUTZER1", QStringLiteral("MAX"));
        tippen(anmeldung, "KENNWORT1", QStringLiteral("geheim"));
        QTest::mouseClick(kind<QPushButton>(anmeldung, "Start1"), Qt::LeftButton);
        ASSERT_TRUE(anmeldung->logik().geschlossen());
        // No event loop runs here, so deletions that were posted with deleteLater must be
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(g.nutzer->angemeldet);
    }
    // Fills the page that is currently open for a new contact. The diagnosis is set directly,
    // without moving the focus there, because focusing an empty diagnosis opens the ICD picker.
    void patient(seite_goae* seite, const QString& namen) {
        tippen(seite, "Namen", namen);
        tippen(seite, "vornamen", QStringLiteral("Erika"));
        tippen(seite, "Gebdat", QStringLiteral("01.05.60"));
        tippen(seite, "Plz", QStringLiteral("79100"));
        tippen(seite, "ort", QStringLiteral("Musterstadt"));
        kind<QRadioButton>(kind<QWidget>(seite, "Optiongroup2"), "Option2")->click();
        kind<QPlainTextEdit>(seite, "diagedit")->setPlainText(QStringLiteral("R50.9 Fieber"));
    }
};

// One long run on a single window: the second contact reuses the page and picker of the first, and
// its number 2 and list row 1 depend on the first having been saved.
TEST_F(GoaeWeg, PrivateAndIntegratedCareContactsThroughTheControls) {
    anmelden();
    dialoge.clear();
    // The last argument is the callable for a string and a list of strings; this one returns 1
    // without starting anything. The object must outlive the window, which receives its address
    // twice.
    kontaktfensterabrechnung abrechnung(
        g, dialoge, {}, [](const std::string&, const std::vector<std::string>&) { return Result<int>(1); });
    auto* fensterzeiger = new pv_run(g, &abrechnung, &abrechnung, pfad(QDir(prog).filePath("temp/a")));
    pv_run& fenster = *fensterzeiger;
    ASSERT_TRUE(fenster.Init());
    fenster.show();
    seite_goae* seite3 = fenster.seite3();
    QWidget* container = kind<QWidget>(seite3, "Container1");
    QTableView* positionen = kind<QTableView>(container, "Grid1");
    goaeauswahlfenster* picker = seite3->auswahlfenster();

    // --- "Neu->GOÄ": page 3 with an empty insurer
    QTest::mouseClick(kind<QPushButton>(&fenster, "neu_goae"), Qt::LeftButton);
    // Tab indexes count from zero, so 2 is page 3 and 0, checked after each save, is the list.
    ASSERT_EQ(fenster.pageframe()->currentIndex(), 2);
    EXPECT_TRUE(kind<QLineEdit>(seite3, "kasse")->text().isEmpty());
    patient(seite3, QStringLiteral("Privat"));

    // --- the private insurer from the list: the letter button, then the take-over
    klick(seite3, "Command4");
    kkassenfenster* kassen = fenster.kkassenpopup();
    ASSERT_TRUE(kassen->isVisible());
    klick(kassen, "CommandP");  // "Pax", the first with P
    // One row down from "Pax" is "Post-B", whose multiplier 1.9 is then expected in Text3.
    QTest::keyClick(kassen->liste(), Qt::Key_Down);
    klick(kassen, "Command1");
    EXPECT_FALSE(kassen->isVisible());
    EXPECT_EQ(kind<QLineEdit>(seite3, "kkasse")->text(), QStringLiteral("Post-B"));
    EXPECT_EQ(kind<QLineEdit>(container, "Text3")->text(), QStringLiteral("1,900"));
    // opened again, the list is parked when another field of the window takes the focus
    klick(seite3, "Command4");
    ASSERT_TRUE(kassen->isVisible());
    kind<QLineEdit>(seite3, "Namen")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(kassen->isVisible());
    EXPECT_EQ(kind<QLineEdit>(seite3, "kkasse")->text(), QStringLiteral("Post-B"));

    // --- positions through the picker: "5" by the keypad, a surcharge, an expense, an individual item
    klick(container, "Command1");
    ASSERT_TRUE(picker->isVisible());
    klick(picker, "Command8");  // row 1, digit 5
    EXPECT_EQ(kind<QLineEdit>(picker, "such")->text(), QStringLiteral("5"));
    klick(picker, "Command1");
    EXPECT_EQ(keys(positionen), QStringList({"5"}));
    EXPECT_TRUE(picker->isVisible());  // open again, on "50"
    klick(picker, "Command34");        // "A..."
    // Return in the list takes the row over, the second way besides the picker's Command1.
    QTest::keyClick(picker->liste(), Qt::Key_Return);
    klick(picker, "Command36");  // "Ausl."
    klick(picker, "Command1");
    EXPECT_EQ(keys(positionen), QStringList({"5", "A", "_Verband"}));

    klick(picker, "Command2");  // "individuell"
    goaeneufenster* einzel = seite3->einzelfenster();
    ASSERT_TRUE(einzel->isVisible());
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(kind<QLineEdit>(einzel, "txtCkey")->text(), QStringLiteral("9999"));
    // 100 points x 5.82873 cents = 5.82873 euros, shown as 5,83.
    kind<QDoubleSpinBox>(einzel, "Spinner1")->setValue(100);
    EXPECT_EQ(kind<QLineEdit>(einzel, "txtEuro1")->text(), QStringLiteral("5,83"));
    tippen(einzel, "txtGtext", QStringLiteral("Bescheinigung"));
    klick(einzel, "Command1");  // "speichern & übernehmen"
    EXPECT_FALSE(einzel->isVisible());
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(keys(positionen), QStringList({"5", "A", "_Verband", "9999"}));
    klick(picker, "Command3");
    EXPECT_FALSE(picker->isVisible());

    // the expense typed into its row: 12.50 twice
    zelletippen(positionen, 2, 3, QStringLiteral("2"));
    // Row 2 is "_Verband", the third position; column 3 took the quantity and column 8 takes the
    // single amount, so the expenses come to 2 x 12.50 = 25.00.
    zelletippen(positionen, 2, 8, QStringLiteral("12,50"));
    EXPECT_EQ(kind<QLineEdit>(container, "summeauslagen")->text(), QStringLiteral("25,00"));
    // 4.66 x 1.9, 4.08 x 1.0, 5.83 x 1.9
    EXPECT_EQ(kind<QLineEdit>(container, "summeergebnis1")->text(), QStringLiteral("24,01"));

    // --- distance, hour and two patients: the night fee of 2 to 5 km halved, with its divisor
    seite3->km()->setValue(3.0);
    // 22 hours selects the night rate, and the 3 km above select the band from 2 to 5 km.
    seite3->stunde()->setValue(22);
    seite3->patienten()->setValue(2);
    QLabel* teiler = kind<QLabel>(container, "teilerstring");
    EXPECT_TRUE(teiler->isVisibleTo(container));
    EXPECT_EQ(teiler->text(), QStringLiteral("(.../2)"));
    const QString wegegeld = kind<QLineEdit>(container, "wegegeld")->text();
    // 10.23 / 2 = 5.115 lies on half a cent, where a binary fraction may round either way, so both
    // results are accepted.
    EXPECT_TRUE(wegegeld == QStringLiteral("5,12") || wegegeld == QStringLiteral("5,11"))
        << wegegeld.toStdString();
    EXPECT_EQ(kind<QLineEdit>(container, "summeohneauslagen")->text(),
              summentext(24.01 + QString(wegegeld).replace(QLatin1Char(','), QLatin1Char('.')).toDouble()));

    // --- save: the contact in the list, its rows at the insurer's multiplier
    dialoge.clear();
    klick(container, "okspeichern");
    ASSERT_EQ(fenster.pageframe()->currentIndex(), 0);
    QTableView* liste = fenster.seite1()->grid();
    ASSERT_EQ(liste->model()->rowCount(), 1);
    EXPECT_EQ(liste->model()->index(0, 9).data().toString(), QStringLiteral("Privat"));
    EXPECT_EQ(liste->model()->index(0, 7).data().toString(), QStringLiteral("G"));
    // 4.66 x 1.9 = 8.854 and 5.83 x 1.9 = 11.077. The surcharge stays at 4.08, and the expense
    // adds nothing to ergebnis1.
    EXPECT_EQ(lfdposit(1), QStringList({"5 8.85", "A 4.08", "_Verband 0.00", "9999 11.08"}));
    {
        // the individual item was the contact's: the catalogue's placeholder row is as it was
        tables::Workspace ws(tables::Settings::unbuffered());
        auto k = ws.use(db, "goae").value();
        ASSERT_TRUE(k->locate("ckey == '9999'").value());
        EXPECT_EQ(zahlvon(*k, "punkte"), 0);
    }

    // --- "Neu->IV ": the insurer field says integrated care
    QTest::mouseClick(kind<QPushButton>(&fenster, "neu_iv_goae"), Qt::LeftButton);
    ASSERT_EQ(fenster.pageframe()->currentIndex(), 2);
    EXPECT_EQ(kind<QLineEdit>(seite3, "kasse")->text(), QStringLiteral("integr. Versorgung"));
    patient(seite3, QStringLiteral("Versorgt"));
    // Back at 2.3: the 1.9 of the previous contact's insurer must not carry over.
    EXPECT_EQ(kind<QLineEdit>(container, "Text3")->text(), QStringLiteral("2,300"));
    klick(container, "Command1");
    klick(picker, "Command4");  // row 1, digit 1
    klick(picker, "Command1");
    klick(picker, "Command3");
    EXPECT_EQ(keys(positionen), QStringList({"1"}));
    // 4.66 x 2.3 = 10.718, rounded to 10.72.
    EXPECT_EQ(kind<QLineEdit>(container, "summeergebnis1")->text(), QStringLiteral("10,72"));
    klick(container, "okspeichern");
    ASSERT_EQ(fenster.pageframe()->currentIndex(), 0);
    ASSERT_EQ(liste->model()->rowCount(), 2);
    EXPECT_EQ(liste->model()->index(1, 9).data().toString(), QStringLiteral("Versorgt"));
    EXPECT_EQ(liste->model()->index(1, 8).data().toString(), QStringLiteral("integr. Versorgung"));
    EXPECT_EQ(lfdposit(2), QStringList({"1 10.72"}));
    // The window is released and its posted deletion delivered while abrechnung, to which it holds
    // a pointer, still exists.
    fenster.freigeben();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace kalvera::test
