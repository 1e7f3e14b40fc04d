/*
 * Exercises the letter logic from the pure text helpers up to a complete run against a temporary
 * program folder. The Brief tests fill the fields from the contact row, set an invoice number in
 * rn1 and ask for the letter, which appears as an .odt file in the invoice folder. After that the
 * editor watch and the fake clock take over: each uhr.advance lets the timers look at the file,
 * the editor and the window, and the outcome shows in wartet, originalgedruckt and the recorded
 * dialogs. No real editor runs, so a test plays the user by changing the file, the window flag or
 * the editor's sets. The closing test covers the document list and how its rows reach the editor.
 */
#include "billing/brieferstellung_logik.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <thread>

#include "billing/dokumentfixture.h"
#include "billing/verzeichnis.h"
#include "platform/docs/odtdocument.h"

namespace kalvera {
namespace {

// The result always has five lines, with street and town fixed in the last two. Gaps are closed
// from the top, so the name block sits directly above the street.
TEST(Adresszeilen, ShiftDownByTheEmptyLines) {
    using Z = std::array<QString, 5>;
    EXPECT_EQ(adresszeilen("Bestattungen Ruh", "Inh. K. Ruh", "Abt. Vorsorge", "Am Hang 3", "79100 Demoort"),
              (Z{"Bestattungen Ruh", "Inh. K. Ruh", "Abt. Vorsorge", "Am Hang 3", "79100 Demoort"}));
    // The third line holds only spaces and counts as empty, so name and second line each move down
    // by one. The trailing space of the name is trimmed as well.
    EXPECT_EQ(adresszeilen("Bestattungen Ruh ", "Inh. K. Ruh", "  ", "Am Hang 3", "79100 Demoort"),
              (Z{"", "Bestattungen Ruh", "Inh. K. Ruh", "Am Hang 3", "79100 Demoort"}));
    // With lines two and three both empty the name moves down by two, to the third place.
    EXPECT_EQ(adresszeilen("Bestattungen Ruh", "", "", "Am Hang 3", "79100 Demoort"),
              (Z{"", "", "Bestattungen Ruh", "Am Hang 3", "79100 Demoort"}));
    // A second line with the third one set stays where it is.
    EXPECT_EQ(adresszeilen("Bestattungen Ruh", "", "Abt. Vorsorge", "Am Hang 3", "79100 Demoort"),
              (Z{"Bestattungen Ruh", "", "Abt. Vorsorge", "Am Hang 3", "79100 Demoort"}));
}

// Day and month are padded to two digits and the year is printed in full, so 1915 and 2018 cannot
// be confused by a two-digit form. An empty date and an empty value both give an empty text, not a
// row of zeros or dots.
TEST(Geburtsdatum, FromTheStoredFourDigitYear) {
    EXPECT_EQ(geburtsdatumtext(tables::Value(tables::Date{1915, 3, 2})), QStringLiteral("02.03.1915"));
    EXPECT_EQ(geburtsdatumtext(tables::Value(tables::Date{2018, 11, 30})), QStringLiteral("30.11.2018"));
    EXPECT_EQ(geburtsdatumtext(tables::Value(tables::Date{1945, 5, 3})), QStringLiteral("03.05.1945"));
    EXPECT_EQ(geburtsdatumtext(tables::Value(tables::Date{})), QString());
    EXPECT_EQ(geburtsdatumtext(tables::Value()), QString());
}

// The amount falls back to 120,00 Euro when the field is blank and also when there is no parameter
// cursor at all, so callers may pass nullptr. A stored 135.5 comes out with a decimal comma and
// two places, as 135,50 Euro.
TEST(Briefbetrag, SettingOrTheUsualAmount) {
    QTemporaryDir tmp;
    auto db = tables::Database::open(std::filesystem::path(tmp.path().toStdString()) / "p.db").value();
    ASSERT_TRUE(db->createTable(daten::parameter()));
    tables::Workspace ws;
    tables::Cursor* p = ws.use(db, "parameter").value();
    ASSERT_TRUE(p->appendBlank());
    EXPECT_EQ(briefbetrag(p), QStringLiteral("120,00 Euro"));
    EXPECT_EQ(briefbetrag(nullptr), QStringLiteral("120,00 Euro"));
    ASSERT_TRUE(p->replace("bestbetrag", tables::Value(135.5)));
    EXPECT_EQ(briefbetrag(p), QStringLiteral("135,50 Euro"));
    // The cursor p belongs to the workspace and is not to be used after this call.
    ws.closeAll();
}

// Fixture for the letter tests. The logic keeps working on the folder, cursor, editor, watch,
// window, dialogs and clock of programmordner. Since base class members outlive those of the
// derived class, logik is destroyed before the things it was given.
class Brief : public ::testing::Test, public testing::programmordner {
  protected:
    // The order matters: the templates must exist before a letter can be made, and the contact row
    // must be stored and current before oeffnen reads the patient from it. The recipient has empty
    // second and third lines, so the letters also show the downward shift of the address.
    void SetUp() override {
        ASSERT_TRUE(vorlagen());
        kontakt({});
        (void)kontakte->top();
        logik = std::make_unique<brieferstellung_logik>(
            brieferstellung_logik::dienste{ordner, *kontakte, editor, aufsicht, fenster, dialoge, uhr});
        logik->oeffnen();
        ASSERT_TRUE(logik->adresse_uebernehmen(3, "Bestattungen Ruh", "", "", "Am Hang 3", "79100 Demoort"));
    }
    // Returns the plain text of a letter, or an empty string if it cannot be opened, so a missing
    // file shows up as a failed text comparison rather than a crash.
    std::string text(const QString& pfad) {
        auto d = docs::OdtDocument::open(pfad.toStdString());
        return d ? d.value().plainText() : std::string();
    }
    std::unique_ptr<brieferstellung_logik> logik;
};

// The expected values come from the defaults of kontaktwerte. The postcode is stored as the number
// 7951 and has to regain its leading zero, and street and house number are joined into one line.
// The payment date 24.04.2025 lies 14 days after the fixture clock's 10.04.2025.
TEST_F(Brief, OpeningTakesThePatientFromTheContact) {
    const brieffelder& f = logik->felder();
    EXPECT_EQ(f.patient.anrede, QStringLiteral("An "));
    EXPECT_EQ(f.patient.strasse, QStringLiteral("Hauptstraße 7a"));
    EXPECT_EQ(f.patient.plz, QStringLiteral("07951"));
    EXPECT_EQ(f.txtgeburtsdatum, QStringLiteral("02.03.1915"));
    EXPECT_EQ(f.txtzeitpunkt, QStringLiteral("09.04.2025"));
    EXPECT_EQ(f.txtzahldatum, QStringLiteral("24.04.2025"));
    // 000T is what the number field holds before a number is entered, which is why the other tests
    // set rn1 first.
    EXPECT_EQ(f.rn1, QStringLiteral("000T"));
    EXPECT_EQ(f.rn2, QStringLiteral("2025"));
    EXPECT_TRUE(logik->fuer_empfaenger_moeglich());
    // A row of the list not yet stored cannot be taken.
    EXPECT_FALSE(logik->adresse_uebernehmen(-1, "neue Adresse", "", "", "", ""));
    EXPECT_EQ(dialoge.last()->text, QStringLiteral("Selektion prüfen!"));
}

// Follows one letter through its whole life: created, opened in the editor, waited for, saved by
// the user, and then counted as printed.
TEST_F(Brief, LetterIsMadeEditedAndTheWaitEndsWhenTheUserSaves) {
    logik->felder().rn1 = QStringLiteral("017T");
    ASSERT_EQ(logik->fuer_empfaenger(), brieferstellung_logik::ergebnis::erstellt);
    const QString pfad = rechnung(QStringLiteral("r017T_2025.odt"));
    ASSERT_EQ(editor.geoeffnet, std::vector<std::string>{pfad.toStdString()});
    const std::string t = text(pfad);
    // The three line breaks before the name are the two empty address lines at the top of the
    // block.
    for (const char* teil : {"Rechnung Nr. 017T/2025", "\n\n\nBestattungen Ruh\nAm Hang 3\n79100 Demoort\n",
                             "Erika Mustermann, geboren am 02.03.1915", "Hauptstraße 7a, 07951 Demoort",
                             "Sterbedatum: 09.04.2025", "pauschal 120,00 Euro."})
        EXPECT_NE(t.find(teil), std::string::npos) << teil << "\n" << t;
    // A leftover such as <name> in the text would be a template field that was not filled in.
    EXPECT_FALSE(QString::fromStdString(t).contains(QRegularExpression(QStringLiteral("<[a-z0-9_]+>"))));
    EXPECT_TRUE(logik->wartet());
    EXPECT_TRUE(fenster.min);
    // While the wait lasts, a second letter cannot be started.
    EXPECT_FALSE(logik->fuer_empfaenger_moeglich());

    // Time alone does not end the wait. As long as the file is unchanged, originalgedruckt answers
    // false and says so in a dialog.
    uhr.advance(3000);
    EXPECT_TRUE(logik->wartet());
    EXPECT_FALSE(logik->originalgedruckt());
    EXPECT_TRUE(dialoge.last()->text.startsWith(QStringLiteral("Daten wurden bislang nicht geändert! :")));
    // The user saves in the editor.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        // One appended byte plays the part of saving. The short sleep before it is real time,
        // because file timestamps do not follow the fake clock.
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(" ");
    }
    // The next second of timer ticks notices the changed file, ends the wait and brings the window
    // back.
    uhr.advance(1000);
    EXPECT_FALSE(logik->wartet());
    EXPECT_FALSE(fenster.min);
    EXPECT_TRUE(logik->originalgedruckt());
    EXPECT_EQ(logik->darstelldn(), pfad);
}

// Covers the three answers to an existing number: the shown letter is reopened, another letter
// leads to the list, and a number that only resembles one gets a new file.
TEST_F(Brief, ExistingLetterIsFoundWhateverTheCaseAndNeverReplaced) {
    logik->felder().rn1 = QStringLiteral("017T");
    // This path creates the letter without opening the editor, so the single entry in geoeffnet
    // further down must come from fuer_empfaenger.
    ASSERT_EQ(logik->ok_brieferstellung(), brieferstellung_logik::ergebnis::erstellt_ohne_bearbeitung);
    const QString pfad = rechnung(QStringLiteral("r017T_2025.odt"));
    const std::string vorher = text(pfad);
    // The same number in small letters is the shown letter: it is opened for editing, not made again.
    logik->felder().rn1 = QStringLiteral("017t");
    EXPECT_EQ(logik->fuer_empfaenger(), brieferstellung_logik::ergebnis::vorhanden_offen);
    EXPECT_EQ(editor.geoeffnet, std::vector<std::string>{pfad.toStdString()});
    // On a file system that distinguishes case, a second file r017t_2025.odt could appear here; a
    // count of one rules that out.
    EXPECT_EQ(QDir(rechnungen()).entryList(QDir::Files).size(), 1);
    // A letter that is not the shown one offers the list.
    QFile::copy(pfad, rechnung(QStringLiteral("r018T_2025.odt")));
    logik->felder().rn1 = QStringLiteral("018T");
    // r018T_2025.odt exists but is not the letter this object made, so it is neither opened nor
    // overwritten, and the user is asked instead.
    EXPECT_EQ(logik->fuer_empfaenger(), brieferstellung_logik::ergebnis::vorhanden_liste);
    EXPECT_TRUE(dialoge.last()->text.endsWith(QStringLiteral("ist bereits vorhanden!--> ?")));
    EXPECT_EQ(text(pfad), vorher);
    // A number that merely contains another one is a letter of its own.
    logik->felder().rn1 = QStringLiteral("17T");
    // r17T_2025.odt is compared as a whole name, so the existing r017T_2025.odt does not stand in
    // its way.
    EXPECT_EQ(logik->fuer_empfaenger(), brieferstellung_logik::ergebnis::erstellt);
}

// A failure must leave no trace: no wait, no minimised window, no editor call and no half-made
// file. The five seconds afterwards show that no timer turns the failure into a printed original.
TEST_F(Brief, MissingTemplateIsReportedAndNothingWaitsOrCounts) {
    ASSERT_TRUE(QFile::remove(QDir(ordner).filePath(kBriefvorlage)));
    logik->felder().rn1 = QStringLiteral("017T");
    EXPECT_EQ(logik->fuer_empfaenger(), brieferstellung_logik::ergebnis::fehlgeschlagen);
    EXPECT_TRUE(dialoge.last()->text.contains(kBriefvorlage));
    EXPECT_FALSE(logik->wartet());
    EXPECT_FALSE(fenster.min);
    EXPECT_TRUE(editor.geoeffnet.empty());
    uhr.advance(5000);
    EXPECT_FALSE(logik->originalgedruckt());
    EXPECT_FALSE(QFile::exists(rechnung(QStringLiteral("r017T_2025.odt"))));
}

// Restoring the window is taken as the user's wish to stop waiting. What follows depends on
// whether the editor still holds the document.
TEST_F(Brief, WaitEndsWhenTheUserReturnsWithTheEditorGone) {
    logik->felder().rn1 = QStringLiteral("019T");
    ASSERT_EQ(logik->fuer_empfaenger(), brieferstellung_logik::ergebnis::erstellt);
    uhr.advance(1000);
    // The user restores the window while the editor still runs: back to the editor.
    fenster.normal();
    // Holding the document is set separately, because opening it in the fake editor does not do so
    // by itself.
    editor.haelt.insert(rechnung(QStringLiteral("r019T_2025.odt")).toStdString());
    uhr.advance(1000);
    EXPECT_EQ(dialoge.last()->text, QStringLiteral("Word ist noch nicht beendet!"));
    EXPECT_TRUE(fenster.min);
    // The editor ends unsaved, the user restores the window: the wait ends without counting as saved.
    editor.laufend.clear();
    editor.haelt.clear();
    fenster.normal();
    uhr.advance(1000);
    EXPECT_FALSE(logik->wartet());
    // The wait ends with this message followed by one more dialog, so it is the last but one in
    // the record.
    EXPECT_EQ(dialoge.shown().at(dialoge.shown().size() - 2).text,
              QStringLiteral("Bearbeitung wird beendet!"));
}

// The file dialog can return a path from anywhere, so the deletion itself has to check where the
// chosen file lies.
TEST_F(Brief, DeletingStaysInsideTheInvoiceFolderAndNamesWhatItDeleted) {
    logik->felder().rn1 = QStringLiteral("017T");
    ASSERT_EQ(logik->ok_brieferstellung(), brieferstellung_logik::ergebnis::erstellt_ohne_bearbeitung);
    const QString aussen = QDir(ordner).filePath(QStringLiteral("pv_rvorlage.odt"));
    dialoge.queueFile(aussen);
    EXPECT_EQ(logik->loeschen_bestrechnung().number, err::NotPermitted);
    EXPECT_TRUE(QFile::exists(aussen));
    // A link inside the folder to a file outside is not followed.
    ASSERT_TRUE(QFile::link(aussen, rechnung(QStringLiteral("verweis.odt"))));
    // The link's own path is inside the folder, so comparing path texts would let it through; its
    // target has to be resolved first.
    dialoge.queueFile(rechnung(QStringLiteral("verweis.odt")));
    EXPECT_EQ(logik->loeschen_bestrechnung().number, err::NotPermitted);
    EXPECT_TRUE(QFile::exists(aussen));

    const QString brief = rechnung(QStringLiteral("r017T_2025.odt"));
    dialoge.queueFile(brief);
    ASSERT_TRUE(logik->loeschen_bestrechnung());
    EXPECT_FALSE(QFile::exists(brief));
    EXPECT_TRUE(dialoge.last()->text.endsWith(QStringLiteral("r017T_2025.odt wurde gelöscht")));
    // The deleted file was the shown letter, so its path is cleared and can no longer be offered
    // as existing.
    EXPECT_TRUE(logik->darstelldn().isEmpty());
}

TEST_F(Brief, ListOpensTheClickedDocumentAndNothingWithoutARow) {
    logik->felder().rn1 = QStringLiteral("017T");
    ASSERT_EQ(logik->ok_brieferstellung(), brieferstellung_logik::ergebnis::erstellt_ohne_bearbeitung);
    QFile::copy(rechnung(QStringLiteral("r017T_2025.odt")), rechnung(QStringLiteral("r001P1_2025.odt")));
    verzeichnis v(rechnungen());
    v.oeffnen();
    // The label counts both files while the list starts with one row; alle_rechnungen then brings
    // in the other.
    EXPECT_EQ(v.text1(), QStringLiteral("(2)"));
    ASSERT_EQ(v.zeilen().size(), 1u);
    v.alle_rechnungen();
    EXPECT_EQ(v.zeilen().size(), 2u);
    // Row numbers run from 0 to 1 here. Both -1, meaning no selection, and 2, one past the end,
    // give no path.
    EXPECT_FALSE(v.pfad(-1).has_value());
    EXPECT_FALSE(v.pfad(2).has_value());

    // The first click opens a new editor; with that one still held a second click hands it the other
    // document.
    ASSERT_TRUE(word_doc_bearbeiten(editor, aufsicht, *v.pfad(0)));
    ASSERT_TRUE(word_doc_bearbeiten(editor, aufsicht, *v.pfad(1)));
    ASSERT_EQ(editor.geoeffnet.size(), 2u);
    EXPECT_EQ(editor.geoeffnet[1], v.pfad(1)->toStdString());
    // Both documents are kept under watch, and the check timer goes on running for them.
    EXPECT_EQ(aufsicht.dokumente().size(), 2);
    EXPECT_TRUE(aufsicht.wordcheck().isActive());

    // A folder that does not exist behaves like an empty one.
    verzeichnis leer(QDir(ordner).filePath(QStringLiteral("fehlt")));
    leer.oeffnen();
    EXPECT_EQ(leer.text1(), QStringLiteral("(0)"));
    EXPECT_FALSE(leer.pfad(0).has_value());
}

}  // namespace
}  // namespace kalvera
