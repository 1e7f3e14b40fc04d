/*
 * Drives the private invoice from opening a contact to the finished document and checks what is
 * left behind at each outcome. A test stores contacts, lets oeffnen load the current one into the
 * fields, changes the number and calls erstellen. Success shows in three places that are compared
 * with each other: the file in the invoice folder, the name in the contact's rdatei and the list
 * of documents the editor was given. Refused and failed attempts must leave the contact without a
 * new entry.
 */
#include "billing/privatrechnung_logik.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "billing/dokumentfixture.h"
#include "billing/rechnungstexte.h"
#include "platform/docs/odtdocument.h"

namespace kalvera {
namespace {

using testing::kontaktwerte;

// Supplies one fixed invoice line of 10.72 and a fixed recipient for integrated care, so the
// expected texts do not depend on stored positions. The counter lets a test show that no invoice
// text was requested for a refused contact.
class festetexte : public rechnungstexte {
  public:
    int aufrufe = 0;
    Result<goaerechnung> drucklfdnr_1goae(long long lfdnr, bool) override {
        ++aufrufe;
        return goaerechnung{QStringLiteral("1    Beratung   lfdNr %1   10,72").arg(lfdnr), 10.72, QString()};
    }
    rechnungsempfaenger ivadressesetzen() override {
        return {"Morvena Kliniken", "",  "Klinik am See", "z. Hd. Frau Dr. Berg",
                "Seeweg 1",         "D", "79100",         "Demoort"};
    }
};

class Privatrechnung : public ::testing::Test, public testing::programmordner {
  protected:
    void SetUp() override { ASSERT_TRUE(vorlagen()); }
    // Built at the first call, because it dereferences the contacts cursor, and then kept, so that
    // fields and state carry over between the calls of one test.
    privatrechnung_logik& logik() {
        if (!logik_)
            logik_ = std::make_unique<privatrechnung_logik>(privatrechnung_logik::dienste{
                ordner, *kontakte, texte, editor, aufsicht, fenster, dialoge, uhr});
        return *logik_;
    }
    // Moves the shared contacts cursor to the number asked for. The result of locate is dropped,
    // so it is meant for numbers that exist.
    QString rdatei(long long lfdnr) {
        (void)kontakte->locate("lfdnr = ?1", {tables::Value(lfdnr)});
        return textvon(*kontakte, "rdatei");
    }
    festetexte texte;
    std::unique_ptr<privatrechnung_logik> logik_;
};

// The stored name is the file name without .odt and has room for 16 characters. r007P1_2018 needs
// 11, while rABCDEFGHIJK_2018 would need 17 and is refused rather than shortened.
TEST_F(Privatrechnung, RdateieintragRecordsOnlyNamesThatFitWhole) {
    kontakt({});
    kontaktwerte zweiter;
    zweiter.lfdnr = 2;
    kontakt(zweiter);
    ASSERT_TRUE(rdateieintrag(*kontakte, 2, QStringLiteral("r007P1_2018.odt")));
    EXPECT_EQ(rdatei(2), QStringLiteral("r007P1_2018"));
    EXPECT_EQ(rdatei(1), QString());
    // Nothing is written where the name would be cut or lost.
    EXPECT_FALSE(rdateieintrag(*kontakte, 2, QStringLiteral("rABCDEFGHIJK_2018.odt")).isOk());
    // Without the extension only a bare r remains, which holds no number.
    EXPECT_FALSE(rdateieintrag(*kontakte, 2, QStringLiteral("r.odt")).isOk());
    // There is no contact 9, which is reported as an error of its own. The entry of contact 2 must
    // not change through it.
    EXPECT_EQ(rdateieintrag(*kontakte, 9, QStringLiteral("r008P1_2018.odt")).number, err::RecordOutOfRange);
    EXPECT_EQ(rdatei(2), QStringLiteral("r007P1_2018"));
}

// Three contacts are added in turn, and oeffnen works on the one added last, as the lfdNr 2 in the
// invoice text shows.
TEST_F(Privatrechnung, OnlyGoaeContactsAreInvoicedAndAStoredNumberIsTakenBack) {
    kontaktwerte ebm;
    ebm.abart = QStringLiteral("E");
    kontakt(ebm);
    EXPECT_FALSE(logik().oeffnen());
    EXPECT_EQ(dialoge.last()->text, QStringLiteral("Rechnungserstellung nicht möglich"));
    EXPECT_EQ(texte.aufrufe, 0);

    kontaktwerte goae;
    goae.lfdnr = 2;
    goae.rdatei = QStringLiteral("r007P1_2018");
    kontakt(goae);
    ASSERT_TRUE(logik().oeffnen());
    // The stored r007P1_2018 is split at the underscore, without the leading r, into 007P1 and
    // 2018.
    EXPECT_EQ(logik().felder().rn1, QStringLiteral("007P1"));
    EXPECT_EQ(logik().felder().rn2, QStringLiteral("2018"));
    EXPECT_EQ(logik().felder().empfaenger.plz, QStringLiteral("07951"));
    EXPECT_EQ(logik().felder().txtzeitpunkt, QStringLiteral("09.04.2025"));
    EXPECT_EQ(logik().rechnungstext(), QStringLiteral("1    Beratung   lfdNr 2   10,72"));
    EXPECT_FALSE(logik().erstellen_moeglich());

    kontaktwerte iv;
    iv.lfdnr = 3;
    iv.kasse = QStringLiteral("integr. Versorgung");
    kontakt(iv);
    // The insurer's text makes this an integrated-care contact, so the recipient comes from
    // ivadressesetzen. It has no stored number, so the placeholder 000P1 is filled in and the user
    // is asked to assign one.
    ASSERT_TRUE(logik().oeffnen());
    EXPECT_EQ(logik().felder().empfaenger.anrede, QStringLiteral("Morvena Kliniken"));
    EXPECT_EQ(logik().felder().rn1, QStringLiteral("000P1"));
    EXPECT_EQ(dialoge.last()->text, QStringLiteral("000 Nr. bitte zuordnen"));
}

TEST_F(Privatrechnung, NumberRulesBeforeAnythingIsWritten) {
    kontakt({});
    ASSERT_TRUE(logik().oeffnen());
    struct Fall {
        const char* rn1;
        const char* meldung;
    };
    // One case for each rule: the placeholder 000, a character that is neither letter nor digit,
    // and 12 characters where 10 are allowed.
    const Fall faelle[] = {
        {"000P1", "3 stellige R-Nr.: 001... 999 fehlt!"},
        {"01/P1", "Die Rechnungsnummer darf nur Buchstaben (ohne Umlaute) und Ziffern enthalten"},
        {"0123456789AB", "Die Rechnungsnummer darf höchstens 10 Zeichen haben"},
    };
    for (const Fall& f : faelle) {
        logik().felder().rn1 = QString::fromUtf8(f.rn1);
        EXPECT_EQ(logik().erstellen(), privatrechnung_logik::ergebnis::abgelehnt) << f.rn1;
        EXPECT_EQ(dialoge.last()->text, QString::fromUtf8(f.meldung));
    }
    // Blanks alone count as a missing number, and leaving the field already reports it without a
    // call of erstellen.
    logik().felder().rn1 = QStringLiteral("  ");
    EXPECT_FALSE(logik().rn1_verlassen());
    EXPECT_EQ(dialoge.last()->text, QStringLiteral("Rechnungsnummer fehlt"));
    // Five bad numbers later is not the point here; four refusals must have left neither a file
    // nor an entry in the contact.
    EXPECT_TRUE(QDir(rechnungen()).isEmpty());
    EXPECT_EQ(rdatei(1), QString());
}

TEST_F(Privatrechnung, MadeDocumentIsRecordedOpenedAndTheSameNumberReopensIt) {
    kontakt({});
    ASSERT_TRUE(logik().oeffnen());
    logik().felder().rn1 = QStringLiteral("001P1");
    EXPECT_TRUE(logik().rn1_verlassen());
    ASSERT_EQ(logik().erstellen(), privatrechnung_logik::ergebnis::erstellt);
    // The test sets only rn1, so the year 2025 in the name was filled in by the logic itself.
    const QString pfad = rechnung(QStringLiteral("r001P1_2025.odt"));
    EXPECT_EQ(rdatei(1), QStringLiteral("r001P1_2025"));
    EXPECT_EQ(logik().felder().angezeigterechnung, QStringLiteral("r001P1_2025.odt"));
    EXPECT_EQ(editor.geoeffnet, std::vector<std::string>{pfad.toStdString()});
    EXPECT_TRUE(fenster.min);
    // Held from the making of the document until schliessen, which releases it although the editor
    // is not ended.
    EXPECT_TRUE(aufsicht.gehalten());
    EXPECT_TRUE(logik().originalgedruckt());
    auto d = docs::OdtDocument::open(pfad.toStdString());
    ASSERT_TRUE(d);
    EXPECT_NE(d.value().plainText().find("1    Beratung   lfdNr 1   10,72"), std::string::npos);
    // The 10.72 from festetexte, written with a decimal comma.
    EXPECT_NE(d.value().plainText().find("Rechnungsbetrag: 10,72 Euro"), std::string::npos);

    // Pressed again with the same number: back to the editor, no question, nothing made anew.
    dialoge.clear();
    EXPECT_EQ(logik().erstellen(), privatrechnung_logik::ergebnis::wieder_geoeffnet);
    EXPECT_TRUE(dialoge.shown().isEmpty());
    // The second entry is the reopening; the document was not made again.
    EXPECT_EQ(editor.geoeffnet.size(), 2u);

    // Closing leaves the editor running: it may hold unsaved changes.
    logik().schliessen();
    EXPECT_TRUE(editor.beendet.empty());
    EXPECT_FALSE(aufsicht.gehalten());
}

TEST_F(Privatrechnung, ExistingInvoiceIsReplacedOnlyAfterTheQuestion) {
    kontaktwerte k;
    k.rdatei = QStringLiteral("r007P1_2018");
    kontakt(k);
    // An empty file marks the existing invoice: size 0 after the refusal proves it was left alone,
    // and a larger size after the consent proves it was replaced.
    QFile(rechnung(QStringLiteral("r007P1_2018.odt"))).open(QIODevice::WriteOnly);
    ASSERT_TRUE(logik().oeffnen());
    // The answer has to be queued beforehand, because the question is asked and answered inside
    // erstellen.
    dialoge.queueAnswer(ui::Answer::No);
    EXPECT_EQ(logik().erstellen(), privatrechnung_logik::ergebnis::abgelehnt);
    EXPECT_EQ(dialoge.last()->text, QStringLiteral("Bitte eine andere Rechn.-Nr. vergeben!"));
    // The question is the last dialog but one, since the request for another number follows it.
    EXPECT_TRUE(
        dialoge.shown().at(dialoge.shown().size() - 2).text.contains(QStringLiteral("Datei überschreiben?")));
    EXPECT_EQ(QFile(rechnung(QStringLiteral("r007P1_2018.odt"))).size(), 0);
    dialoge.queueAnswer(ui::Answer::Yes);
    EXPECT_EQ(logik().erstellen(), privatrechnung_logik::ergebnis::erstellt);
    EXPECT_GT(QFile(rechnung(QStringLiteral("r007P1_2018.odt"))).size(), 0);
}

TEST_F(Privatrechnung, FailedDocumentIsNeitherRecordedNorOpened) {
    kontakt({});
    ASSERT_TRUE(QFile::remove(QDir(ordner).filePath(QStringLiteral("pv_rvorlage.odt"))));
    // Opening still succeeds without the template, which is needed only when the document is made.
    ASSERT_TRUE(logik().oeffnen());
    logik().felder().rn1 = QStringLiteral("001P1");
    EXPECT_EQ(logik().erstellen(), privatrechnung_logik::ergebnis::fehlgeschlagen);
    EXPECT_TRUE(dialoge.last()->text.contains(QStringLiteral("pv_rvorlage.odt")));
    EXPECT_EQ(rdatei(1), QString());
    EXPECT_TRUE(editor.geoeffnet.empty());
    EXPECT_FALSE(fenster.min);
    EXPECT_FALSE(logik().originalgedruckt());

    // Without an editor the document is made and recorded, and the user is told it cannot be edited.
    ASSERT_TRUE(demovorlagen_schreiben(ordner));
    editor.installiert = false;
    // The same number works at once and without a question, because the failed attempt left no
    // file behind. The missing editor does not change the result, only the message and the window,
    // which stays as it is.
    EXPECT_EQ(logik().erstellen(), privatrechnung_logik::ergebnis::erstellt);
    EXPECT_EQ(rdatei(1), QStringLiteral("r001P1_2025"));
    EXPECT_TRUE(dialoge.last()->text.contains(QStringLiteral("nicht installiert")));
    EXPECT_FALSE(fenster.min);
}

TEST_F(Privatrechnung, NumberTakenFromTheListOfTheYear) {
    kontakt({});
    ASSERT_TRUE(logik().oeffnen());
    for (const char* n : {"r012P1_2019.odt", "r013P1_2020.odt", "r2019_2024.odt"})
        QFile(rechnung(QString::fromLatin1(n))).open(QIODevice::WriteOnly);
    // The year is looked for anywhere in the name, so 2019 finds r012P1_2019 and r2019_2024 but
    // not r013P1_2020.
    logik().felder().rn2 = QStringLiteral("2019");
    const auto liste = logik().goaeverzeichnis();
    ASSERT_EQ(liste.size(), 2u);  // the year also stands inside a number
    // Searched by name because the order of the list is not part of the check. The list holds
    // names in capitals and without extension, so the number must be read back from R012P1_2019 as
    // well.
    const auto it = std::find_if(liste.begin(), liste.end(),
                                 [](const rechnungsdatei& d) { return d.fn == "R012P1_2019"; });
    ASSERT_NE(it, liste.end());
    ASSERT_TRUE(logik().nummer_uebernehmen(*it));
    EXPECT_EQ(logik().felder().rn1, QStringLiteral("012P1"));
    EXPECT_EQ(logik().felder().rn2, QStringLiteral("2019"));
}

}  // namespace
}  // namespace kalvera
