// The look-ups of the contacts window through their controls on the offscreen platform.
#include "contacts/ui/nachschlagesteuerung.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "contacts/kontaktfixture.h"
#include "contacts/nachschlagen.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/ebmkontaktseite.h"
#include "contacts/ui/icdfenster.h"
#include "contacts/ui/kontaktlistenseite.h"
#include "contacts/ui/nachschlagefenster.h"
#include "contacts/ui/positionscontainer.h"
#include "contacts/ui/pv_htmlbar.h"
#include "contacts/ui/pv_run.h"
#include "contacts/ui/seite_goae.h"
#include "contacts/ui/suchfenster.h"
#include "daten/kontakttabellen.h"
#include "daten/nachschlagetabellen.h"
#include "frame/forms/datumcont.h"
#include "frame/services/tabellenwerte.h"
#include "platform/ui/accessible.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"

namespace kalvera {
namespace {

using tables::Value;
using zeile = std::vector<std::pair<std::string, Value>>;

// Builds a small database in a temporary folder, opens a contacts window on it and keeps that
// window's look-up controller in n. The tests create a contact with neu(), type into its fields,
// press buttons in the popups and then compare three places: the field, the contact's row behind
// the window and the stored catalogue. Row counts and spellings in SetUp are chosen for these
// tests, so adding a row there can change several expectations.
class Nachschlagefenster : public ::testing::Test {
  protected:
    // The order matters: the tables are written first, then g is filled, and then the window is
    // built from g. A fatal failure here skips the test body, but TearDown still runs.
    void SetUp() override {
        std::filesystem::create_directories(ordner / "daten");
        auto d = tables::Database::openProgramFolder(ordner);
        ASSERT_TRUE(d.isOk()) << d.status().message;
        db = *d;
        testing::parametersatzanlegen(db);
        schreiben(daten::aerzte(),
                  {{{"namen", Value("Dr. med. Anna Berger")}}, {{"namen", Value("Dr. Karl Lindner")}}});
        // Three places begin with "Muster" and one does not. Their order here differs from name
        // order, which lets the tests tell sorted lists from unsorted ones.
        schreiben(daten::orte(), {{{"ort", Value("Musterstadt")}, {"orte_id", Value(1)}},
                                  {{"ort", Value("Musterdorf")}, {"orte_id", Value(2)}},
                                  {{"ort", Value("Musterau")}, {"orte_id", Value(3)}},
                                  {{"ort", Value("Beispielheim")}, {"orte_id", Value(4)}}});
        // 12345 leads to one place, 12346 to three, and 99999, used further down, to none.
        schreiben(daten::plz_orte(), {{{"plz", Value(12345)}, {"orte_id", Value(1)}},
                                      {{"plz", Value(12346)}, {"orte_id", Value(2)}},
                                      {{"plz", Value(12346)}, {"orte_id", Value(3)}},
                                      {{"plz", Value(12346)}, {"orte_id", Value(4)}}});
        schreiben(daten::icd(),
                  {{{"icdnr", Value(1)},
                    {"icdkey", Value("J20.9")},
                    {"icdtext", Value("Akute Bronchitis, nicht näher bezeichnet")}},
                   {{"icdnr", Value(2)}, {"icdkey", Value("R51")}, {"icdtext", Value("Kopfschmerz")}}});
        schreiben(daten::gebuehren(), {{{"betrag", Value(10.0)}, {"grund", Value("Praxisgebühr Notfall")}}});
        // The letter "o" occurs in the first and third name but not in the second, so a search for
        // it must leave two rows.
        schreiben(daten::kassen(), {{{"kasse", Value("AOK Baden")}},
                                    {{"kasse", Value("Techniker Krankenkasse")}},
                                    {{"kasse", Value("BKK Mobil")}}});
        // "Hafe" fits one street and "Haup" fits two, which separates a completion from an
        // ambiguous start.
        schreiben(daten::strassen(), {{{"strasse", Value("Hauptstraße")}},
                                      {{"strasse", Value("Hauptweg")}},
                                      {{"strasse", Value("Hafenweg")}}});
        // The patient history. Meier has the fields a take-over copies, along with a diagnosis and
        // a contact time; Zander, the last row, has just a name and serves to move the history
        // away from Meier.
        schreiben(daten::kontakte1(), {{{"namen", Value("Meier")},
                                        {"vornamen", Value("Hans")},
                                        {"gebdat", wert(QDate(1950, 4, 10))},
                                        {"zeitpunkt", wert(QDateTime(QDate(2025, 1, 7), QTime(14, 30)))},
                                        {"diagnose", Value::memo("Husten")},
                                        {"m_w", Value("m")},
                                        {"strasse", Value("Hauptstraße")},
                                        {"hausnr", Value("3")},
                                        {"plz", Value(12345)},
                                        {"ort", Value("Musterstadt")},
                                        {"km_haus", Value(4.5)},
                                        {"kasse", Value("AOK")}},
                                       {{"namen", Value("Zander")}, {"vornamen", Value("Uwe")}}});
        // The contacts shown in the window's list. The word "Kopfschmerz" is in the second one's
        // diagnosis alone, so a hit there proves that the search reads the diagnosis too.
        schreiben(daten::kontakte(),
                  {{{"lfdnr", Value(1)}, {"namen", Value("Schulz")}, {"abart", Value("E")}},
                   {{"lfdnr", Value(2)},
                    {"namen", Value("Krause")},
                    {"abart", Value("E")},
                    {"diagnose", Value::memo("Kopfschmerz")}}});
        g.datenbank = db;
        g.dialoge = &dialoge;
        g.uhr = &uhr;
        g.formulare = &formulare;
        g.bildschirm = &hauptfenster;
        g.nutzer = std::make_unique<nutzer>();
        g.pidna = 4711;
        fenster = new pv_run(g, &abrechnung, nullptr, ordner / "temp" / "programm");
        ASSERT_TRUE(fenster->Init());
        fenster->show();
        // Focus is reported for the active window, and many tests compare
        // QApplication::focusWidget().
        QApplication::setActiveWindow(fenster);
        n = fenster->nachschlag();
    }
    // fenster is still null if SetUp stopped early. The window's posted deletion is delivered
    // here, before the members it works with (g, abrechnung, the dialogs) are destroyed.
    void TearDown() override {
        if (fenster) fenster->freigeben();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Creates the table if needed and appends the rows in the given order. Columns a row does not
    // name keep the values of a blank record.
    void schreiben(const tables::TableDef& def, const std::vector<zeile>& rows) {
        ASSERT_TRUE(db->ensureTable(def).isOk());
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.use(db, def.name);
        ASSERT_TRUE(c.isOk());
        for (const auto& r : rows) {
            ASSERT_TRUE((*c)->appendBlank().isOk());
            ASSERT_TRUE((*c)->replace(r).isOk());
        }
    }
    // Counts rows through a fresh workspace, independent of the popups' own cursors. A failure
    // gives -1, which no expected count equals.
    long long gespeichert(const char* tabelle) {
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.use(db, tabelle);
        return c ? (*c)->count().valueOr(-1) : -1;
    }
    // A new contact on the entry page `seite`: EBM on page 2, GOÄ on page 3.
    erfassungsseite* neu() {
        QTest::mouseClick(fenster->findChild<QPushButton*>(seite == 2 ? QStringLiteral("neu_ebm")
                                                                      : QStringLiteral("neu_goae")),
                          Qt::LeftButton);
        return eingabe();
    }
    // The casts give both branches the common base type that the conditional operator needs.
    erfassungsseite* eingabe() const {
        return seite == 2 ? static_cast<erfassungsseite*>(fenster->seite2())
                          : static_cast<erfassungsseite*>(fenster->seite3());
    }
    QLineEdit* feld(const char* name) { return eingabe()->feld(QString::fromLatin1(name)); }
    // A control of the page itself, not of its positions container.
    template <class W>
    W* eigenes(const char* name) {
        // Direct children are tried first, then all descendants outside the positions container.
        // The container has names of its own that repeat those of the page, such as "Command1",
        // and a plain search could return the wrong control.
        W* w = eingabe()->findChild<W*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!w)
            for (W* x : eingabe()->findChildren<W*>(QString::fromLatin1(name)))
                if (!eingabe()->container()->isAncestorOf(x)) w = x;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Types at the cursor without clearing the field and without Return, so the text is added to
    // what is there and each key triggers the look-up's filtering.
    void tippen(QLineEdit* e, const QString& text) {
        e->setFocus();
        QTest::keyClicks(e, text);
    }
    static int zeilen(QTableView* t) { return t->model()->rowCount(); }
    static QString zelle(QTableView* t, int r, int c = 0) {
        return t->model()->index(r, c).data().toString();
    }
    static void klick(QWidget* popup, const char* name) {
        auto* b = popup->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static bool sichtbar(QWidget* w) { return w->isVisible(); }

    QTemporaryDir tmp;
    // Initialised from tmp, so it must stay declared after it. Members are destroyed in reverse
    // order, which lets db go before the folder is removed.
    std::filesystem::path ordner{tmp.path().toStdString()};
    std::shared_ptr<tables::Database> db;
    ui::FakeDialogs dialoge;
    // The tenth of April is also Meier's birthday in the history, which the test of the last
    // diagnosis relies on.
    ui::FakeClock uhr{QDateTime(QDate(2025, 4, 10), QTime(9, 0))};
    ui::FormRegistry formulare;
    ui::MainWindow hauptfenster;
    // Holds the addresses of the dialogs, clock, registry and main window declared above it; being
    // declared later, it is destroyed before them.
    globale g;
    fensterabrechnung abrechnung{g};
    pv_run* fenster = nullptr;
    nachschlagesteuerung* n = nullptr;
    // The entry page that neu() and eingabe() use: 2 unless a parameterised test sets 3.
    int seite = 2;
};

// The look-ups that both entry pages offer, run on each of them.
class NachschlageSeite : public Nachschlagefenster, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        seite = GetParam();
        Nachschlagefenster::SetUp();
    }
};

// Follows a doctor's name from typing through narrowing to take-over in one field, then adding and
// cancelling in the next. Both fields share one popup, so what was abandoned in one could surface
// in the other.
TEST_P(NachschlageSeite, DoctorListNarrowsTakesOverAndCancels) {
    erfassungsseite* s = neu();
    nachschlagefenster* p = n->aerzte();
    EXPECT_FALSE(sichtbar(p));
    tippen(feld("weiterarzt"), QStringLiteral("d"));
    ASSERT_TRUE(sichtbar(p));
    EXPECT_EQ(zeilen(p->liste()), 2);
    // Leaves exactly "d" in the field, so the following keys build "dr. k", which fits Lindner but
    // not "Dr. med. Anna Berger".
    feld("weiterarzt")->setText(QStringLiteral("d"));
    tippen(feld("weiterarzt"), QStringLiteral("r. k"));  // each keystroke filters again
    EXPECT_EQ(zeilen(p->liste()), 1);
    EXPECT_EQ(zelle(p->liste(), 0), QStringLiteral("Dr. Karl Lindner"));
    klick(p, "Command1");
    EXPECT_FALSE(sichtbar(p));
    EXPECT_EQ(feld("weiterarzt")->text(), QStringLiteral("Dr. Karl Lindner"));
    EXPECT_EQ(textvon(fenster->logik().kontakte(), "weit_arzt"), QStringLiteral("Dr. Karl Lindner"));
    // The take-over moves the focus to the next doctor field, so a user can go on typing.
    EXPECT_EQ(QApplication::focusWidget(), feld("vertragsarzt"));

    // "Neu" adds the typed text; "Abbrechen" drops it, and no later take-over stores it
    tippen(feld("vertragsarzt"), QStringLiteral("Dr. Neu"));
    ASSERT_TRUE(sichtbar(p));
    klick(p, "Command2");
    EXPECT_TRUE(p->istbearbeitbar());
    klick(p, "Command3");
    EXPECT_FALSE(sichtbar(p));
    EXPECT_EQ(feld("vertragsarzt")->text(), QStringLiteral("Dr. Neu"));
    EXPECT_EQ(QApplication::focusWidget(), s->anfuegenknopf());  // on to the positions
    // Added behind the stored name, giving "Dr. Karl Lindnerx", which fits no doctor and empties
    // the list.
    tippen(feld("weiterarzt"), QStringLiteral("x"));
    klick(p, "Command1");  // the list shows no row: nothing is taken
    EXPECT_EQ(feld("weiterarzt")->text(), QStringLiteral("Dr. Karl Lindnerx"));
    // Still the two doctors from SetUp: the row added with "Neu" was dropped by the cancel, and
    // the empty take-over did not bring it back.
    EXPECT_EQ(gespeichert("aerzte"), 2);
}

// Opens the history twice for the same typed start of a name: the first time it is cancelled and
// must leave no trace, the second time the patient's data go into page and contact.
TEST_P(NachschlageSeite, PatientHistoryTakesTenFieldsOrNothing) {
    erfassungsseite* s = neu();
    feld("Namen")->setText(QStringLiteral("mei"));
    // Restricted to direct children because the positions container has a "Command1" as well.
    QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("Command1"), Qt::FindDirectChildrenOnly),
                      Qt::LeftButton);
    nachschlagefenster* p = n->patienten();
    ASSERT_TRUE(sichtbar(p));
    EXPECT_EQ(zeilen(p->liste()), 2);  // the whole history, positioned
    // "mei" puts the cursor on "Meier" without regard to case, while Zander stays in the list.
    EXPECT_EQ(zelle(p->liste(), p->liste()->currentIndex().row()), QStringLiteral("Meier"));
    EXPECT_FALSE(p->liste()->model()->flags(p->liste()->currentIndex()) & Qt::ItemIsEditable);
    klick(p, "Command3");  // cancel: the typed name stays
    EXPECT_EQ(feld("Namen")->text(), QStringLiteral("mei"));
    // This flag marks that a take-over has happened; it also governs whether the button for the
    // last diagnosis is shown.
    EXPECT_FALSE(fenster->logik().lastdata);

    QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("Command1"), Qt::FindDirectChildrenOnly),
                      Qt::LeftButton);
    klick(p, "Command1");
    EXPECT_FALSE(sichtbar(p));
    EXPECT_EQ(feld("Namen")->text(), QStringLiteral("Meier"));
    EXPECT_EQ(feld("vornamen")->text(), QStringLiteral("Hans"));
    EXPECT_EQ(feld("strasse")->text(), QStringLiteral("Hauptstraße"));
    EXPECT_EQ(feld("ort")->text(), QStringLiteral("Musterstadt"));
    EXPECT_EQ(feld("kasse")->text(), QStringLiteral("AOK"));
    // The history stores "m", and geschlecht(false) is the button that must be checked for it.
    EXPECT_TRUE(s->geschlecht(false)->isChecked());
    EXPECT_DOUBLE_EQ(s->km()->value(), 4.5);
    EXPECT_EQ(ganzzahlvon(fenster->logik().kontakte(), "plz"), 12345);
    EXPECT_EQ(textvon(fenster->logik().kontakte(), "namen"), QStringLiteral("Meier"));
    EXPECT_TRUE(fenster->logik().lastdata);
    EXPECT_TRUE(s->findChild<QPushButton*>(QStringLiteral("lastdiagnose"))->isVisible());
}

// The look-up starts when the place field receives the focus and reads the postcode at that
// moment, so each case sets the postcode first and the focus afterwards.
TEST_P(NachschlageSeite, PostcodeWithOnePlaceSeveralPlacesOrNone) {
    erfassungsseite* s = neu();
    QLineEdit* plz = s->findChild<QLineEdit*>(QStringLiteral("Plz"));
    nachschlagefenster* liste = n->ortsnamenliste();
    // one place: written on entering the field, the focus goes on to the date
    plz->setText(QStringLiteral("12345"));
    feld("ort")->setFocus();
    EXPECT_EQ(feld("ort")->text(), QStringLiteral("Musterstadt"));
    EXPECT_EQ(QApplication::focusWidget(), s->datum()->cdatum());
    EXPECT_FALSE(sichtbar(liste));

    // several: listed under the field, narrowed by typing until one is left
    feld("ort")->clear();
    plz->setText(QStringLiteral("12346"));
    feld("ort")->setFocus();
    ASSERT_TRUE(sichtbar(liste));
    EXPECT_EQ(zeilen(liste->liste()), 3);
    // The list opens without taking the focus, so the keys that follow still reach the place
    // field.
    EXPECT_EQ(QApplication::focusWidget(), feld("ort"));
    // Musterdorf and Musterau both remain after these four letters. The "d" typed next as part of
    // "erd" leaves one, which is written and closes the list.
    QTest::keyClicks(feld("ort"), QStringLiteral("Must"));
    EXPECT_TRUE(sichtbar(liste));
    QTest::keyClicks(feld("ort"), QStringLiteral("erd"));
    EXPECT_EQ(feld("ort")->text(), QStringLiteral("Musterdorf"));
    EXPECT_FALSE(sichtbar(liste));
    EXPECT_EQ(textvon(fenster->logik().kontakte(), "ort"), QStringLiteral("Musterdorf"));

    // the list's "ok" writes the chosen place; the focus stays
    feld("ort")->clear();
    feld("ort")->setFocus();
    ASSERT_TRUE(sichtbar(liste));
    // The third place of 12346 in the order of its rows is Beispielheim.
    liste->liste()->setCurrentIndex(liste->liste()->model()->index(2, 0));
    klick(liste, "ok");
    EXPECT_EQ(feld("ort")->text(), QStringLiteral("Beispielheim"));
    EXPECT_FALSE(sichtbar(liste));

    // an invalid postcode
    plz->setText(QStringLiteral("99999"));
    // The focus has to leave first: setting it on a field that already has it sends no focus
    // event, and the postcode would not be looked up again.
    s->datum()->cdatum()->setFocus();
    feld("ort")->setFocus();
    EXPECT_FALSE(sichtbar(liste));
    // The number is right-aligned to ten characters, hence five blanks before the five digits.
    EXPECT_EQ(dialoge.shownTexts().last(), QStringLiteral("ungültige Postleitzahl>     99999"));
    EXPECT_EQ(feld("ort")->text(), QStringLiteral("Beispielheim"));
}

// Leaving the field completes a start that fits a place. With no fit, the typed text stays and a
// separate label shows the last correct place.
TEST_P(NachschlageSeite, PlaceCheckOnLeavingTheField) {
    neu();
    feld("ort")->setText(QStringLiteral("musterd"));
    // setText does not report the end of editing, so the signal is emitted directly.
    QMetaObject::invokeMethod(feld("ort"), "editingFinished");
    EXPECT_EQ(feld("ort")->text(), QStringLiteral("Musterdorf"));
    EXPECT_FALSE(n->ortfehler()->isVisible());
    feld("ort")->setText(QStringLiteral("xy"));
    QMetaObject::invokeMethod(feld("ort"), "editingFinished");
    EXPECT_TRUE(n->ortfehler()->isVisible());
    EXPECT_EQ(n->ortfehler()->text(), QStringLiteral("Musterdorf"));  // the last correct place
    EXPECT_EQ(feld("ort")->text(), QStringLiteral("xy"));
}

// Takes one search to a take-over, then a second one through "und", "oder" and cancel. The picker
// keeps its state between openings, so the second part builds on the first.
TEST_P(NachschlageSeite, IcdSearchTakesOverALineOrLeavesTheDiagnosis) {
    erfassungsseite* s = neu();
    // Found by its label and not by an object name; changing the caption makes the lookup fail.
    QPushButton* icdknopf = nullptr;
    for (auto* b : s->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("ICD")) icdknopf = b;
    ASSERT_NE(icdknopf, nullptr);
    s->diagnose()->setPlainText(QStringLiteral("Fieber"));
    s->diagnose()->setOverwriteMode(true);
    icdfenster* p = n->icd();
    // A known starting state, so that the check further down shows what opening the picker did to
    // the box.
    p->check1()->setChecked(false);
    QTest::mouseClick(icdknopf, Qt::LeftButton);
    ASSERT_TRUE(sichtbar(p));
    EXPECT_FALSE(s->diagnose()->overwriteMode());  // typing goes on in insert mode
    // the GOÄ page's button searches without regard to case; the EBM page's leaves the box alone
    EXPECT_EQ(p->check1()->isChecked(), seite == 3);
    // Both pages go on with the same setting, since "bronch" is in lower case and the catalogue
    // has "Bronchitis".
    p->check1()->setChecked(true);
    EXPECT_EQ(QApplication::focusWidget(), p->text2());
    tippen(p->text1(), QStringLiteral("bronch"));
    klick(p, "Command4");
    // The hit count is text, right-aligned to ten characters: nine blanks and the digit.
    EXPECT_EQ(p->text3()->text(), QStringLiteral("         1"));
    EXPECT_EQ(zeilen(p->liste()), 1);
    klick(p, "Command1");
    EXPECT_FALSE(sichtbar(p));
    // the code as stored, with the blanks of its field
    EXPECT_EQ(s->diagnose()->toPlainText(),
              QStringLiteral("Fieber\nJ20.9     : Akute Bronchitis, nicht näher bezeichnet"));
    // The inserted line stays selected in the diagnosis.
    EXPECT_EQ(s->diagnose()->textCursor().selectedText(),
              QStringLiteral("J20.9     : Akute Bronchitis, nicht näher bezeichnet"));
    EXPECT_TRUE(textvon(fenster->logik().kontakte(), "diagnose").contains(QStringLiteral("J20.9")));

    // "und" over two rows finds nothing: the whole catalogue, the focus back in the first term
    QTest::mouseClick(icdknopf, Qt::LeftButton);
    EXPECT_EQ(zeilen(p->liste()), 1);  // the last search's hits until a new one runs
    tippen(p->text1(), QStringLiteral("bronch"));
    tippen(p->text2(), QStringLiteral("kopf"));
    klick(p, "Command4");
    EXPECT_EQ(p->text3()->text(), QStringLiteral("         0"));
    // Both catalogue rows are listed although the count says 0, so the number of rows cannot be
    // used as the number of hits.
    EXPECT_EQ(zeilen(p->liste()), 2);
    EXPECT_EQ(QApplication::focusWidget(), p->text1());
    // The button switches the link between the two terms and shows the current one as its label.
    // With "oder", "bronch" finds the first row and "kopf" the second, which makes 2.
    klick(p, "logop");
    EXPECT_EQ(p->logop()->text(), QStringLiteral("oder"));
    klick(p, "Command4");
    EXPECT_EQ(p->text3()->text(), QStringLiteral("         2"));
    // cancel: the diagnosis stays as it was, and the field does not open the picker again
    const QString vorher = s->diagnose()->toPlainText();
    klick(p, "Command3");
    EXPECT_FALSE(sichtbar(p));
    EXPECT_EQ(s->diagnose()->toPlainText(), vorher);
    // Lets queued events run, so a picker that reopened on the returning focus would show up in
    // the next check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(sichtbar(p));
}

// An empty diagnosis leads to the ICD picker and a filled one to the memo window. This covers the
// empty side, including the return of the focus after a cancel, which must not open the picker in
// a loop.
TEST_P(NachschlageSeite, AnEmptyDiagnosisOpensThePickerOnFocusAndOnAClick) {
    erfassungsseite* s = neu();
    icdfenster* p = n->icd();
    s->diagnose()->clear();
    s->diagnose()->setFocus();
    ASSERT_TRUE(sichtbar(p));
    klick(p, "Command3");  // cancel: the focus comes back without opening it again
    QCoreApplication::processEvents();
    EXPECT_FALSE(sichtbar(p));
    EXPECT_TRUE(s->diagnose()->hasFocus());
    EXPECT_TRUE(s->diagnose()->toPlainText().isEmpty());
    // A plain text edit receives its mouse events in the viewport, so the click has to go there.
    QTest::mouseClick(s->diagnose()->viewport(), Qt::LeftButton);
    EXPECT_TRUE(sichtbar(p));
    klick(p, "Command3");
    // blanks alone count as empty
    s->diagnose()->setPlainText(QStringLiteral("   "));
    QCoreApplication::processEvents();
    s->diagnose()->setFocus();
    QTest::mouseClick(s->diagnose()->viewport(), Qt::LeftButton);
    EXPECT_TRUE(sichtbar(p));
    klick(p, "Command3");
    // In none of these openings may the memo window have been asked for.
    for (const auto& m : dialoge.shown()) EXPECT_NE(m.kind, ui::FakeDialogs::Kind::MemoEdit);
}

// The counterpart with text in the field: a click opens the memo window, whose answers are queued
// beforehand because a dialog would otherwise wait for a user.
TEST_P(NachschlageSeite, AFilledDiagnosisIsEditedInTheMemoWindow) {
    erfassungsseite* s = neu();
    QPlainTextEdit* diagnose = s->diagnose();
    diagnose->setPlainText(QStringLiteral("Husten"));
    diagnose->setOverwriteMode(true);
    const QString vorher = textvon(fenster->logik().kontakte(), "diagnose");
    // Setting the text has already carried it into the contact's row; the comparison after the
    // cancel needs that starting value.
    ASSERT_EQ(vorher, QStringLiteral("Husten"));

    // cancelled (or closed): the diagnosis stays as it was, in the field and in the contact
    dialoge.clear();
    // An empty optional queues a cancelled dialog; a string queues OK with that text.
    dialoge.queueMemo(std::nullopt);
    QTest::mouseClick(diagnose->viewport(), Qt::LeftButton);
    ASSERT_NE(dialoge.last(), nullptr);
    EXPECT_EQ(dialoge.last()->kind, ui::FakeDialogs::Kind::MemoEdit);
    EXPECT_EQ(dialoge.last()->text, QStringLiteral("Husten"));
    EXPECT_EQ(dialoge.last()->title, QStringLiteral("diagnose"));
    EXPECT_FALSE(diagnose->overwriteMode());  // typing goes on in insert mode
    EXPECT_FALSE(sichtbar(n->icd()));
    EXPECT_EQ(diagnose->toPlainText(), QStringLiteral("Husten"));
    EXPECT_EQ(textvon(fenster->logik().kontakte(), "diagnose"), vorher);

    // OK: the edited text goes into the field and into the contact
    dialoge.queueMemo(QStringLiteral("Husten\nFieber seit zwei Tagen"));
    QTest::mouseClick(diagnose->viewport(), Qt::LeftButton);
    // Both queued answers have been consumed, so the second click did open the memo window.
    EXPECT_TRUE(dialoge.scriptsUsedUp());
    EXPECT_EQ(diagnose->toPlainText(), QStringLiteral("Husten\nFieber seit zwei Tagen"));
    EXPECT_EQ(textvon(fenster->logik().kontakte(), "diagnose"),
              QStringLiteral("Husten\nFieber seit zwei Tagen"));
    EXPECT_FALSE(sichtbar(n->icd()));
}

// The button appears after a take-over from the history and can be used once. The steps show what
// hides it (no take-over, correction mode, use) and that refilling the page does not bring a used
// one back.
TEST_P(NachschlageSeite, LastDiagnosisOnceAfterATakeOver) {
    erfassungsseite* s = neu();
    auto* letzte = eigenes<QPushButton>("lastdiagnose");
    EXPECT_FALSE(letzte->isVisible());
    // click() works on a button that is hidden but enabled, which makes the message for a missing
    // diagnosis reachable.
    letzte->click();  // nothing taken from the history yet
    EXPECT_EQ(dialoge.shownTexts().last(), QStringLiteral("keine Diagnose verfügbar"));

    feld("Namen")->setText(QStringLiteral("Mei"));
    eigenes<QPushButton>("Command1")->click();
    klick(n->patienten(), "Command1");
    ASSERT_TRUE(letzte->isVisible());
    // not offered to a correction, nor taken from wherever the history stands later
    fenster->logik().korrekturmodus = true;
    // The button's visibility is decided again each time the page is filled, so the change of mode
    // takes effect here.
    s->fuellen();
    EXPECT_FALSE(letzte->isVisible());
    fenster->logik().korrekturmodus = false;
    s->fuellen();
    ASSERT_TRUE(letzte->isVisible());
    // Moves the history's cursor to Zander, who has no diagnosis. The text expected below is still
    // Meier's, so it must have been kept from the take-over and not read from the current row.
    ASSERT_TRUE(n->logik().katalog("kontakte1").bottom().isOk());
    ASSERT_EQ(textvon(n->logik().katalog("kontakte1"), "namen"), QStringLiteral("Zander"));
    s->diagnose()->setPlainText(QStringLiteral("Fieber"));
    letzte->click();
    // born 10.04.1950, today is the birthday
    EXPECT_EQ(s->diagnose()->toPlainText(),
              QStringLiteral(
                  "letzter Kontakt: 07.01.25 14:30:00 wird heute 75 Jahre alt\nHusten\n---------\nFieber"));
    EXPECT_TRUE(
        textvon(fenster->logik().kontakte(), "diagnose").startsWith(QStringLiteral("letzter Kontakt")));
    EXPECT_FALSE(letzte->isVisible());
    EXPECT_EQ(dialoge.shownTexts().last(), QStringLiteral("einmal reicht!"));
    s->fuellen();
    EXPECT_FALSE(letzte->isVisible());  // once
}

// A table of inputs for one rule: completion happens with the option on, four letters typed,
// matching case and exactly one fitting street.
TEST_P(NachschlageSeite, StreetCompletesOnFourLettersOfExactlyOneStreet) {
    neu();
    QLineEdit* strasse = feld("strasse");
    const struct {
        // Copied to g.autostr, the switch for the completion.
        bool an;
        const char* getippt;
        const char* danach;
    } faelle[] = {
        {true, "Hafe", "Hafenweg "},  // one street: completed, the cursor behind the blank
        {true, "Haup", "Haup"},       // two streets
        {true, "hafe", "hafe"},       // case counts
        {true, "Haf", "Haf"},         // three letters
        {false, "Hafe", "Hafe"},      // completion off
    };
    for (const auto& f : faelle) {
        g.autostr = f.an;
        // tippen adds to the existing text, so the previous case has to be removed first.
        strasse->clear();
        tippen(strasse, QString::fromUtf8(f.getippt));
        EXPECT_EQ(strasse->text(), QString::fromUtf8(f.danach)) << f.getippt << f.an;
    }
    g.autostr = true;
    strasse->clear();
    tippen(strasse, QStringLiteral("Hafe"));
    // "Hafenweg" has eight letters and the added blank makes nine, so a house number could be
    // typed straight on. The contact is expected to give the name without that blank.
    EXPECT_EQ(strasse->cursorPosition(), 9);
    EXPECT_EQ(textvon(fenster->logik().kontakte(), "strasse"), QStringLiteral("Hafenweg"));
    EXPECT_EQ(dialoge.shownTexts().last(), QStringLiteral("Straßenvortrag"));
    EXPECT_FALSE(sichtbar(n->strassen()));  // the street popup is never shown
}

// Opens the side panel with the page's own button, then gives it up and delivers the deletions, so
// the panel does not last into the teardown.
TEST_P(NachschlageSeite, IcdCatalogueOpensInTheSidePanel) {
    neu();
    eigenes<QPushButton>("DIMDI")->click();
    pv_htmlbar* panel = fenster->htmltoolbar();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->windowTitle().contains(QStringLiteral("dimdi.de")))
        << panel->windowTitle().toStdString();
    EXPECT_FALSE(panel->combourl()->isVisible());  // data mode
    fenster->htmltoolbaraufgeben();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each TEST_P above runs twice, with 2 for the EBM page and 3 for the GOÄ page. gtest allows
// letters, digits and underscores in these names, hence "Goae".
INSTANTIATE_TEST_SUITE_P(Seiten, NachschlageSeite, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 2 ? std::string("Ebm") : std::string("Goae");
                         });

// Calls the look-up directly with a search text and the target field. The three parts run on one
// popup and one table, so the last count also covers the correction made in the middle.
TEST_F(Nachschlagefenster, InsurerPopupNarrowsTakesOverCorrectsAndCancels) {
    neu();
    QLineEdit* kasse = feld("kasse");
    nachschlagefenster* p = n->kassen();
    EXPECT_FALSE(sichtbar(p));
    n->kasseneingabe(QStringLiteral("o"), kasse);  // anywhere in the name, in any case
    ASSERT_TRUE(sichtbar(p));
    ASSERT_EQ(zeilen(p->liste()), 2);
    EXPECT_EQ(zelle(p->liste(), 0), QStringLiteral("AOK Baden"));
    EXPECT_EQ(zelle(p->liste(), 1), QStringLiteral("BKK Mobil"));
    EXPECT_FALSE(p->liste()->model()->flags(p->liste()->model()->index(0, 0)) & Qt::ItemIsEditable);
    // only a double click takes over in this list
    QTest::keyClick(p->liste(), Qt::Key_Return);
    EXPECT_TRUE(sichtbar(p));
    // Row 1 is "BKK Mobil"; choosing it and not the first row shows that the take-over follows the
    // current row.
    p->liste()->setCurrentIndex(p->liste()->model()->index(1, 0));
    klick(p, "Command1");
    EXPECT_FALSE(sichtbar(p));
    EXPECT_EQ(kasse->text(), QStringLiteral("BKK Mobil"));
    EXPECT_EQ(textvon(fenster->logik().kontakte(), "kasse"), QStringLiteral("BKK Mobil"));

    // a correction in place is stored by the take-over
    n->kasseneingabe(QStringLiteral("bkk"), kasse);
    // Switches the list to editing. Before this the cells are read-only, as the flags checked
    // above show.
    klick(p, "Command4");
    ASSERT_TRUE(p->istbearbeitbar());
    ASSERT_TRUE(
        p->liste()->model()->setData(p->liste()->model()->index(0, 0), QStringLiteral("BKK Mobil Oil")));
    klick(p, "Command1");
    EXPECT_EQ(kasse->text(), QStringLiteral("BKK Mobil Oil"));
    {
        // A second workspace reads the table itself, so the check does not depend on the popup's
        // cursor.
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.use(db, "kassen");
        ASSERT_TRUE(c.isOk());
        EXPECT_TRUE((*c)->locate("kasse == 'BKK Mobil Oil'").valueOr(false));
    }

    // "Neu" with the field's text, then "Abbrechen": nothing stored, the field as it was
    kasse->setText(QStringLiteral("Neue Kasse"));
    n->kasseneingabe(kasse->text(), kasse);
    EXPECT_EQ(zeilen(p->liste()), 0);
    klick(p, "Command2");
    // The list was empty for this name, and the one row is the new record not yet taken over.
    EXPECT_EQ(zeilen(p->liste()), 1);
    klick(p, "Command3");
    EXPECT_FALSE(sichtbar(p));
    EXPECT_EQ(kasse->text(), QStringLiteral("Neue Kasse"));
    n->kasseneingabe(QStringLiteral("o"), kasse);
    klick(p, "Command1");  // a later take-over does not store the abandoned row
    // Three as in SetUp: the correction changed an existing row, and the abandoned one was not
    // stored.
    EXPECT_EQ(gespeichert("kassen"), 3);
}

// This popup searches the whole list of places, not those of a postcode, so it must leave the
// postcode field as it is even though it receives that field.
TEST_F(Nachschlagefenster, PlaceNamePopupWritesThePlaceButNotThePostcode) {
    erfassungsseite* s = neu();
    QLineEdit* ort = feld("ort");
    QLineEdit* plz = s->feld(QStringLiteral("Plz"));
    plz->setText(QStringLiteral("12346"));
    nachschlagefenster* p = n->orte();
    // The place popup has no correction button, and asking for it gives null.
    EXPECT_EQ(p->taste(nachschlagefenster::aktion::korrektur), nullptr);
    n->ortseingabe(QStringLiteral("mUSTER"), ort, plz);  // the start of the name, in any case
    ASSERT_TRUE(sichtbar(p));
    ASSERT_EQ(zeilen(p->liste()), 3);
    EXPECT_EQ(zelle(p->liste(), 0), QStringLiteral("Musterau"));  // in name order
    // Column 1 shows orte_id; Musterau has 3, which confirms that name and number come from the
    // same row.
    EXPECT_EQ(zelle(p->liste(), 0, 1), QStringLiteral("3"));
    klick(p, "Command1");
    EXPECT_FALSE(sichtbar(p));
    EXPECT_EQ(ort->text(), QStringLiteral("Musterau"));
    EXPECT_EQ(plz->text(), QStringLiteral("12346"));
    n->ortseingabe(QStringLiteral("muster"), ort, plz);
    klick(p, "Command3");
    EXPECT_EQ(ort->text(), QStringLiteral("Musterau"));

    // a new place with the typed name, stored by the take-over
    ort->setText(QStringLiteral("Neudorf"));
    n->ortseingabe(ort->text(), ort, plz);
    EXPECT_EQ(zeilen(p->liste()), 0);
    klick(p, "Command2");
    klick(p, "Command1");
    EXPECT_EQ(ort->text(), QStringLiteral("Neudorf"));
    // Four places from SetUp plus "Neudorf", stored by the take-over that followed "Neu".
    EXPECT_EQ(gespeichert("orte"), 5);
}

// Fills a combo box or a list widget with the places of a postcode. The last postcode and control
// are remembered, and a repeated call with both unchanged does no work.
TEST_F(Nachschlagefenster, PlaceListOfAPostcodeForAListControl) {
    QComboBox combo;
    n->ortsliste_erstellen(QStringLiteral("12346"), &combo);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Musterdorf"));  // in the order of the postcode's rows
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Beispielheim"));
    EXPECT_EQ(combo.currentIndex(), 0);

    // the same postcode again leaves the control alone; another control is filled
    combo.clear();
    // The combo was emptied by hand, so a count of 0 proves that the call returned without filling
    // it.
    n->ortsliste_erstellen(QStringLiteral("12346"), &combo);
    EXPECT_EQ(combo.count(), 0);
    QListWidget liste;
    n->ortsliste_erstellen(QStringLiteral("12346"), &liste);
    EXPECT_EQ(liste.count(), 3);
    EXPECT_EQ(liste.currentRow(), 0);

    // A different postcode fills the same combo again, with the single place of 12345.
    n->ortsliste_erstellen(QStringLiteral("12345"), &combo);
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Musterstadt"));

    dialoge.clear();
    // The letter makes the postcode non-numeric: one message is shown and the control keeps the
    // place it had.
    n->ortsliste_erstellen(QStringLiteral("12a45"), &combo);
    ASSERT_EQ(dialoge.shown().size(), 1);
    EXPECT_EQ(dialoge.shown()[0].text, QStringLiteral("Aufruffehler PLZ nicht numerisch!"));
    EXPECT_EQ(dialoge.shown()[0].title, QStringLiteral("ortsliste_ erstellen"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Musterstadt"));
}

// The date decides between two ways: up to the end of 2012 a popup offers the stored fees, from 1
// January 2013 the fee is set to zero without asking.
TEST_F(Nachschlagefenster, EmergencyFeeBeforeAndFrom2013) {
    erfassungsseite* s = neu();
    auto* betrag = s->findChild<QLineEdit*>(QStringLiteral("nfgbetrag"));
    auto* grund = s->findChild<QLineEdit*>(QStringLiteral("nfgbegruendung"));
    // The two dates used are the last day of the old rule and the first of the new one, so a
    // boundary shifted by a day would be noticed.
    fenster->logik().kdatumstring = QStringLiteral("31.12.2012");
    n->nfgeingabe(betrag, grund);
    nachschlagefenster* p = n->gebuehren();
    ASSERT_TRUE(sichtbar(p));
    klick(p, "Command1");
    EXPECT_EQ(betrag->text(), QStringLiteral("10,00"));
    EXPECT_EQ(grund->text(), QStringLiteral("Praxisgebühr Notfall"));
    EXPECT_DOUBLE_EQ(zahlvon(fenster->logik().kontakte(), "nf_gebuehr"), 10.0);
    fenster->logik().kdatumstring = QStringLiteral("01.01.2013");
    n->nfgeingabe(betrag, grund);
    EXPECT_FALSE(sichtbar(p));
    // The second call overwrites the reason and the amount of 10.00 that the first had left in the
    // contact.
    EXPECT_EQ(grund->text(), QStringLiteral("-"));
    EXPECT_DOUBLE_EQ(zahlvon(fenster->logik().kontakte(), "nf_gebuehr"), 0.0);
}

// Searches the stored contacts and, on closing with Command2, moves the window's list to the hit.
// The second part checks that a search without hits leaves the position alone.
TEST_F(Nachschlagefenster, ContactSearchPositionsTheListOnTheHit) {
    kontaktlistenseite* seite1 = fenster->seite1();
    auto* suche = seite1->findChild<QPushButton*>(QStringLiteral("kontaktsuche"));
    QTest::mouseClick(suche, Qt::LeftButton);
    suchfenster* p = n->suchen();
    ASSERT_TRUE(sichtbar(p));
    // While the search is open, its own button and the one for a new EBM contact are disabled;
    // closing enables the search button again.
    EXPECT_FALSE(suche->isEnabled());
    EXPECT_FALSE(fenster->findChild<QPushButton*>(QStringLiteral("neu_ebm"))->isEnabled());
    // Before a search runs, the count covers both contacts.
    EXPECT_EQ(p->text3()->text(), QStringLiteral("         2"));
    EXPECT_EQ(QApplication::focusWidget(), p->text1());
    tippen(p->text1(), QStringLiteral("kopfschmerz"));  // in the diagnosis
    klick(p, "Command4");
    EXPECT_EQ(p->text3()->text(), QStringLiteral("         1"));
    EXPECT_TRUE(p->treffer()->isVisible());
    // the hits are read, not edited
    EXPECT_FALSE(p->liste()->model()->flags(p->liste()->model()->index(0, 22)) & Qt::ItemIsEditable);
    klick(p, "Command2");
    EXPECT_FALSE(sichtbar(p));
    EXPECT_TRUE(suche->isEnabled());
    // Krause is the second contact, so the cursor behind the window has moved to the hit.
    EXPECT_EQ(textvon(fenster->logik().kontakte(), "namen"), QStringLiteral("Krause"));
    // a search without hits leaves the list where it is
    ASSERT_TRUE(fenster->logik().kontakte().top().isOk());
    QTest::mouseClick(suche, Qt::LeftButton);
    p->text1()->setText(QStringLiteral("niemand"));
    klick(p, "Command4");
    EXPECT_EQ(p->text3()->text(), QStringLiteral("         0"));
    klick(p, "Command2");
    EXPECT_EQ(textvon(fenster->logik().kontakte(), "namen"), QStringLiteral("Schulz"));
}

// Opens several of the popups first, then checks the names of the controls across the window and
// reports the offending ones line by line.
TEST_F(Nachschlagefenster, EveryPopupControlIsNamed) {
    neu();
    tippen(feld("weiterarzt"), QStringLiteral("d"));
    // With several places for 12346, the focus set next opens the list of places as well.
    fenster->seite2()->findChild<QLineEdit*>(QStringLiteral("Plz"))->setText(QStringLiteral("12346"));
    feld("ort")->setFocus();
    n->kasseneingabe(QStringLiteral("a"), feld("kasse"));
    n->ortseingabe(QStringLiteral("m"), feld("ort"), feld("Plz"));
    EXPECT_TRUE(ui::misnamedControls(fenster).isEmpty())
        << ui::misnamedControls(fenster).join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace kalvera

namespace kalvera {
namespace {

TEST_F(Nachschlagefenster, DetailsPutsTheFocusIntoTheName) {
    // Both stored contacts have abart "E", and the details of the current one open on page 2.
    QTest::mouseClick(fenster->seite1()->detailsknopf(), Qt::LeftButton);
    // Pending events are delivered before the check, so a focus change that was queued has
    // arrived.
    QCoreApplication::processEvents();
    ASSERT_EQ(fenster->logik().aktiveseite(), 2);
    EXPECT_EQ(QApplication::focusWidget(), feld("Namen"));
}

}  // namespace
}  // namespace kalvera
