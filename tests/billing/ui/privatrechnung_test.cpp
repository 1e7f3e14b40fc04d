/*
 * Drives the private invoice window and the letter window as a user would, by clicks and keys,
 * with a fake editor, clock and main window behind them. An invoice goes from a number through the
 * filled document and the entry in the contact table to the editor, and the main window is
 * minimised until the editor is closed. The letter needs an address first and then waits for the
 * document to be saved. Time passes through the fake clock, so a test advances it before it
 * expects the supervision to react.
 */
#include "billing/ui/privatrechnung.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "billing/dokumentfixture.h"
#include "billing/rechnungstexte.h"
#include "billing/ui/brieffenster.h"
#include "daten/stammtabellen.h"

namespace kalvera {
namespace {

// Supplies a fixed invoice so that the window can be tested without any positions in the database.
// The sum in the text and the amount beside it agree at 10,72, as both appear in what the window
// shows.
class festetexte : public rechnungstexte {
  public:
    Result<goaerechnung> drucklfdnr_1goae(long long, bool) override {
        return goaerechnung{
            QStringLiteral("1    Beratung                  10,72\n    Summe                     10,72"),
            10.72, QString()};
    }
    rechnungsempfaenger ivadressesetzen() override { return {}; }
};

template <class W>
W* kind(QWidget* w, const char* name) {
    W* c = w->findChild<W*>(QString::fromUtf8(name));
    // A missing child is reported by its name; the test is not ended here, and null goes back to
    // the caller.
    EXPECT_NE(c, nullptr) << name;
    return c;
}

class PrivatrechnungFenster : public ::testing::Test, public testing::programmordner {
  protected:
    // Templates and contact come first, with the contact table on its first record, since the
    // window is built from that state.
    void SetUp() override {
        ASSERT_TRUE(vorlagen());
        kontakt({});
        (void)kontakte->top();
        dialog = std::make_unique<privatrechnung>(
            privatrechnung_logik::dienste{ordner, *kontakte, texte, editor, aufsicht, fenster, dialoge, uhr});
    }
    // Declared before the window, so it is destroyed after the window that was built with it.
    festetexte texte;
    std::unique_ptr<privatrechnung> dialog;
};

TEST_F(PrivatrechnungFenster, InvoiceRoadFromNumberToRecordedDocumentInTheEditor) {
    ASSERT_TRUE(dialog->oeffnen());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    auto* rn1 = kind<QLineEdit>(dialog.get(), "rn1");
    auto* erstellen = kind<QPushButton>(dialog.get(), "fuerempfaenger");
    EXPECT_EQ(rn1->text(), QStringLiteral("000P1"));
    EXPECT_EQ(kind<QLineEdit>(dialog.get(), "txtPlz")->text(), QStringLiteral("07951"));
    EXPECT_TRUE(
        kind<QPlainTextEdit>(dialog.get(), "rtfprot")->toPlainText().contains(QStringLiteral("Beratung")));

    // The placeholder number is refused.
    rn1->setFocus();
    // The change of focus is delivered as events, which have to be processed before the state of
    // the button is read.
    QApplication::processEvents();
    ASSERT_TRUE(erstellen->isEnabled());
    QTest::mouseClick(erstellen, Qt::LeftButton);
    // The default 000P1 is a placeholder that lies outside 001 to 999. Refusing it leaves the
    // folder without any file.
    EXPECT_EQ(dialoge.last()->text, QStringLiteral("3 stellige R-Nr.: 001... 999 fehlt!"));
    EXPECT_TRUE(QDir(rechnungen()).isEmpty());

    // Typing replaces the first three characters.
    rn1->setFocus();
    // Selecting the three digits lets the typed ones take their place while "P1" stays.
    rn1->setSelection(0, 3);
    QTest::keyClicks(rn1, QStringLiteral("001"));
    EXPECT_EQ(rn1->text(), QStringLiteral("001P1"));
    QTest::mouseClick(erstellen, Qt::LeftButton);

    // The file's name is made of "r", the number, an underscore and the year.
    const QString pfad = rechnung(QStringLiteral("r001P1_2025.odt"));
    EXPECT_TRUE(QFile::exists(pfad));
    // The record is looked up again before it is read, so the check does not depend on where the
    // window left the cursor.
    ASSERT_TRUE(kontakte->locate("lfdnr = 1").value());
    // The contact stores the name without its ending, while the window shows it with ".odt".
    EXPECT_EQ(textvon(*kontakte, "rdatei"), QStringLiteral("r001P1_2025"));
    EXPECT_EQ(kind<QLineEdit>(dialog.get(), "angezeigterechnung")->text(), QStringLiteral("r001P1_2025.odt"));
    // Comparing the whole list also proves that the document was opened just once, and by its full
    // path.
    EXPECT_EQ(editor.geoeffnet, std::vector<std::string>{pfad.toStdString()});
    EXPECT_TRUE(fenster.min);
    // The program's own preview shows the filled document.
    auto* ansicht = kind<QPlainTextEdit>(dialog.get(), "Olebc1");
    EXPECT_TRUE(ansicht->toPlainText().contains(QStringLiteral("Privatrechnung Nr. 001P1/2025")));
    EXPECT_TRUE(ansicht->toPlainText().contains(QStringLiteral("Rechnungsbetrag: 10,72 Euro")));

    // The user closes the document in the editor: the supervision gives the screen back.
    editor.laufend.clear();
    uhr.advance(2000);
    EXPECT_FALSE(fenster.min);

    // Closing the dialog ends no editor.
    bool zu = false;
    // The signal is connected before the click, or its one emission would be missed.
    QObject::connect(dialog.get(), &privatrechnung::geschlossen, [&] { zu = true; });
    QTest::mouseClick(kind<QPushButton>(dialog.get(), "zurkontaktuebersicht"), Qt::LeftButton);
    EXPECT_TRUE(zu);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(editor.beendet.empty());
}

TEST_F(PrivatrechnungFenster, NumberTakenFromTheYearsList) {
    // The file must exist before the year's list is read. It may be empty, since the number is
    // taken from its name: r012P1_2025 gives 012P1 and 2025.
    QFile(rechnung(QStringLiteral("r012P1_2025.odt"))).open(QIODevice::WriteOnly);
    ASSERT_TRUE(dialog->oeffnen());
    QTest::mouseClick(kind<QPushButton>(dialog.get(), "chronik"), Qt::LeftButton);
    auto* grid = kind<QTableWidget>(dialog.get(), "Grid1");
    ASSERT_EQ(grid->rowCount(), 1);
    QTest::mouseClick(kind<QPushButton>(dialog.get(), "wordruf"), Qt::LeftButton);
    EXPECT_EQ(kind<QLineEdit>(dialog.get(), "rn1")->text(), QStringLiteral("012P1"));
    EXPECT_EQ(kind<QLineEdit>(dialog.get(), "rn2")->text(), QStringLiteral("2025"));
}

TEST_F(PrivatrechnungFenster, LetterFromTheAddressList) {
    ASSERT_TRUE(db->createTable(daten::adressen()).isOk());
    // Creating the table is not enough: the letter window takes an open cursor, which the
    // workspace supplies here.
    tables::Cursor* adressen = ws.use(db, "adressen").value();
    ASSERT_TRUE(adressen->appendBlank());
    ASSERT_TRUE(adressen->replace({{"ad1", tables::Value("Bestattungen Ruh")},
                                   {"strasse", tables::Value("Am Hang 3")},
                                   {"plz_ort", tables::Value("79100 Demoort")}}));
    ASSERT_TRUE(adressen->commit());
    (void)kontakte->top();
    brieffenster brief(
        brieferstellung_logik::dienste{ordner, *kontakte, editor, aufsicht, fenster, dialoge, uhr},
        *adressen);
    brief.oeffnen();
    auto* empfaenger = kind<QPushButton>(&brief, "fuerdenempfaenger");
    // The button stays disabled until an address has been accepted.
    EXPECT_FALSE(empfaenger->isEnabled());
    EXPECT_EQ(kind<QLineEdit>(&brief, "txtgeburtsdatum")->text(), QStringLiteral("02.03.1915"));
    auto* liste = kind<QTableWidget>(&brief, "adressenauswahl");
    ASSERT_EQ(liste->rowCount(), 1);
    // Selecting a row is one step and accepting it with "ok" another; after both the address
    // stands in the label and the button is free.
    liste->setCurrentCell(0, 0);
    QTest::mouseClick(kind<QPushButton>(&brief, "ok"), Qt::LeftButton);
    EXPECT_EQ(kind<QLabel>(&brief, "Label3")->text(), QStringLiteral("Bestattungen Ruh"));
    ASSERT_TRUE(empfaenger->isEnabled());
    // The number is set before the click because it becomes part of the file's name: 017T gives
    // r017T_2025.odt.
    kind<QLineEdit>(&brief, "rn1")->setText(QStringLiteral("017T"));
    QTest::mouseClick(empfaenger, Qt::LeftButton);
    const QString pfad = rechnung(QStringLiteral("r017T_2025.odt"));
    EXPECT_TRUE(QFile::exists(pfad));
    EXPECT_EQ(editor.geoeffnet, std::vector<std::string>{pfad.toStdString()});
    // Unlike the invoice, the letter is still waiting after it was opened in the editor.
    EXPECT_TRUE(brief.logik().wartet());
    // The user saves: the wait ends and the preview shows the letter.
    QTest::qWait(20);
    {
        // The inner block closes the file, so the added blank is on disk before the clock moves.
        // The short real pause before it sets this write apart in time from the creation of the
        // file.
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(" ");
    }
    uhr.advance(1000);
    EXPECT_FALSE(brief.logik().wartet());
    // The letter window shows the full path here, not just the file's name.
    EXPECT_EQ(kind<QLineEdit>(&brief, "darstelldn")->text(), pfad);
}

}  // namespace
}  // namespace kalvera
