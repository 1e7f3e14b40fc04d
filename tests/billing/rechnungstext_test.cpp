/*
 * Checks invoice texts and amounts for private and integrated-care patients against a small set of
 * contacts that each test fills in afresh. For a collective invoice the contacts in a number range
 * are counted first, and the resulting count and list go into the order from which the text is
 * written to the rich text box and the sum is returned. Two tests compare the whole text with a
 * golden file; the others pin down the range question, the invoice number, the recipient and the
 * values handed to the invoice dialog. Amounts are rounded per position before they are added,
 * which the expected sums rely on.
 */
#include "billing/rechnungstext.h"

#include <gtest/gtest.h>

#include "abrechnungsfixture.h"
#include "platform/tables/cursor.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

using testing::abrechnungsumgebung;
using testing::kontaktvorlage;

using testing::zeit;

// A private patient with expenses and a night visit; three integrated-care contacts (one written with a
// capital letter) and two others in the range 201..205.
void kontakte(abrechnungsumgebung& u) {
    // Contact 200 starts at 23:10 and has 4.0 km. Its first position gives 4.66 × 2.3 = 10.718,
    // billed as 10,72; its second has no fee, just 8.4 of expenses. No position stored here
    // carries the night fee of 10,23 that the tests expect on top.
    anlagenkontakt p = kontaktvorlage(200, "G", zeit(2025, 3, 1, 23, 10));
    p.kasse = QStringLiteral("DKV");
    p.km_haus = 4.0;
    p.diagnose = QStringLiteral("Migräne");
    u.kontakt(p, {{1, "1", QStringLiteral("Beratung"), 1, 80, 4.66, 2.3},
                  {2, "_Ausl", QStringLiteral("Medikament"), 1, 0, 0, 1, 8.4}});
    // The numbers follow the order of the list, so 201, 203 and 205 are integrated care and 202
    // and 204 are not. Reordering the list changes the counts, lists and file names expected
    // below.
    int lfdnr = 201;
    for (const char* kasse :
         {"integr. Versorgung", "DKV", "Integr. Versorgung", "AOK", "integr. Versorgung"}) {
        // The minute is the number less 200, which gives the five contacts times from 10:01 to
        // 10:05 on the same day.
        anlagenkontakt k = kontaktvorlage(lfdnr, std::string_view(kasse) == "AOK" ? "E" : "G",
                                          zeit(2025, 3, 2, 10, lfdnr - 200));
        k.kasse = QString::fromUtf8(kasse);
        k.namen = QStringLiteral("Patient%1").arg(lfdnr);
        // The number less 190 gives each contact its own billed file: 201 has r011P1_2024 and 205
        // has r015P1_2024. This lets a test tell which contact the collective invoice took its
        // number from.
        k.rdatei = QStringLiteral("r0%1P1_2024").arg(lfdnr - 190);
        if (k.ebm()) {
            u.kontakt(k, {{1, "01210", QStringLiteral("01210 - Notfallpauschale"), 1, 120, 11.94}});
        } else {
            // One such contact is worth 962.90: 18.65 × 2.3 = 42.895, rounded to 42.90, plus 400 ×
            // 2.3 = 920.00.
            u.kontakt(k, {{1, "50", QStringLiteral("Besuch"), 1, 320, 18.65, 2.3},
                          {2, "9999", QStringLiteral("Gutachten"), 1, 0, 400, 2.3}});
        }
        ++lfdnr;
    }
}

TEST(Rechnungstext, GoldenSingleGoaeInvoiceWithExpenses) {
    abrechnungsumgebung u;
    kontakte(u);
    rtfprotausgabe aus(u.box, rtfprotausgabe::art::rechnung);
    rechnungsauftrag a;
    // A single invoice is a range whose two ends are equal. The count and the list are set by hand
    // here, since no counting over a range comes first.
    a.von = a.bis = 200;
    a.ivanzahl = 1;
    a.ivliste = ivlisteneintrag(200);
    auto betrag = drucklfdnr_1goae(u.ws, u.dialoge, aus, a);
    ASSERT_TRUE(betrag.isOk()) << betrag.status().message;
    const QString ist = testing::markiert(u.box);
    // The text is compared before the sum, so a changed line shows up in the golden comparison
    // even when the amount still agrees.
    EXPECT_EQ(ist, testing::golden("rechnung_goae.txt", ist));
    // positions 10,72 and the night fee 10,23, and the expenses the invoice lists
    EXPECT_DOUBLE_EQ(*betrag, 10.72 + 10.23 + 8.4);
}

TEST(Rechnungstext, GoldenCollectiveIntegratedCareInvoice) {
    abrechnungsumgebung u;
    kontakte(u);
    // The count covers both ends of the range. The last matching contact, 205, supplies the last
    // number and the billed file, while the list keeps each match as "#", number and semicolon.
    auto b = ivkontaktezaehlen(*u.ws.cursor("kontakte"), 201, 205);
    ASSERT_TRUE(b.isOk());
    EXPECT_EQ(b->anzahl, 3) << "the one rule of the annex: the capital I counts";
    EXPECT_EQ(b->liste, QStringLiteral("#201;#203;#205;"));
    EXPECT_EQ(b->letztelfdnr, QStringLiteral("205"));
    EXPECT_EQ(b->rdatei, QStringLiteral("r015P1_2024"));
    rtfprotausgabe aus(u.box, rtfprotausgabe::art::rechnung);
    // The count and list have to come from the same range as the first two values: the order
    // carries all of them side by side.
    rechnungsauftrag a{201, 205, false, false, true, b->anzahl, b->liste};
    auto betrag = drucklfdnr_1goae(u.ws, u.dialoge, aus, a);
    ASSERT_TRUE(betrag.isOk());
    const QString ist = testing::markiert(u.box);
    EXPECT_EQ(ist, testing::golden("rechnung_iv.txt", ist));
    // Three contacts at 962.90 make 2888.70. The small tolerance allows for the rounding of
    // repeated additions in floating point.
    EXPECT_NEAR(*betrag, 3 * (42.90 + 920.00), 1e-9) << "the invoice sum, beyond its six columns";
    EXPECT_TRUE(u.box.text().contains(QString::fromUtf8(" 2888,70 €")));
}

TEST(Rechnungstext, OneIntegratedCareContactIsBilledAlone) {
    abrechnungsumgebung u;
    kontakte(u);
    // Of 202 and 203 just the second is integrated care, so the range holds two contacts but the
    // count is 1.
    auto b = ivkontaktezaehlen(*u.ws.cursor("kontakte"), 202, 203);
    ASSERT_TRUE(b.isOk());
    ASSERT_EQ(b->anzahl, 1);
    // With exactly one match the range is confirmed straight away; a queued answer is not needed.
    EXPECT_TRUE(ivbereichbestaetigen(u.dialoge, *b, 202, 203));
    EXPECT_TRUE(u.dialoge.shown().isEmpty()) << "nothing is asked";
    rtfprotausgabe aus(u.box, rtfprotausgabe::art::rechnung);
    auto betrag = drucklfdnr_1goae(u.ws, u.dialoge, aus, {202, 203, false, false, true, b->anzahl, b->liste});
    ASSERT_TRUE(betrag.isOk());
    EXPECT_NEAR(*betrag, 962.90, 1e-9);
    const QString t = u.box.text();
    // A single patient gets no line with an overall sum, and the text opens with the patient of
    // contact 203, not with the first number of the range.
    EXPECT_EQ(t.indexOf(QStringLiteral("Rechnungssumme")), -1);
    EXPECT_TRUE(
        t.startsWith(QStringLiteral("Patient203, Erika, geb.: 01.05.1960 (Patient d. integr. Versorgung)")));
}

TEST(Rechnungstext, RangeQuestionsAndMessages) {
    ui::FakeDialogs d;
    // An empty range gives a message and false. That message stays in the list of shown dialogs,
    // which is why the question further down has index 1.
    EXPECT_FALSE(ivbereichbestaetigen(d, ivbereich{}, 7, 9));
    ASSERT_EQ(d.shown().size(), 1);
    EXPECT_EQ(d.shown()[0].text, QStringLiteral("Keine Patienten der IV im Bereich:\n7 ... 9"));
    const ivbereich drei{3, QStringLiteral("#1;#2;#3;"), QStringLiteral("3"), {}};
    // The answer must be queued before the call that asks, because the fake dialog hands it out
    // during that call.
    d.queueAnswer(ui::Answer::No);
    EXPECT_FALSE(ivbereichbestaetigen(d, drei, 1, 3));
    EXPECT_EQ(
        d.shown()[1].text,
        QString::fromUtf8(
            "Es gibt 3 Patienten der IV \nlfdNr.: #1;#2;#3;\nEine Rechnung für 3 Patienten erstellen?"));
    EXPECT_EQ(d.shown()[1].buttons, ui::Buttons::YesNo);
    d.queueAnswer(ui::Answer::Yes);
    EXPECT_TRUE(ivbereichbestaetigen(d, drei, 1, 3));
}

TEST(Rechnungstext, CollectiveInvoiceStartsWithTheRangesDatesAndNumber) {
    abrechnungsumgebung u;
    kontakte(u);
    tables::Cursor& k = *u.ws.cursor("kontakte");
    auto b = ivkontaktezaehlen(k, 201, 205);
    ASSERT_TRUE(b.isOk());
    // Counting comes first: its result supplies the invoice number and the last contact number,
    // while the contact's date is looked up by the first number, 201.
    auto v = ivrechnungvorbereiten(k, *b, 201, QDate(2026, 12, 24));
    ASSERT_TRUE(v.isOk());
    EXPECT_EQ(v->kontaktdatum, QStringLiteral("02.03.2025"));
    EXPECT_EQ(v->rechnungsdatum, QStringLiteral("24.12.2026"));
    // Payment is due 14 days after the invoice date; 24 December was chosen so that the sum
    // crosses the year, to 7 January 2027.
    EXPECT_EQ(v->zahlungsdatum, QStringLiteral("07.01.2027"));
    EXPECT_EQ(v->nummer.rn1, QStringLiteral("015P1"));
    EXPECT_EQ(v->nummer.rn2, QStringLiteral("2024"));
    EXPECT_EQ(v->txtlfdnr, QStringLiteral("205"));
    // An unknown first number is no error. The call succeeds and just leaves the contact's date
    // empty.
    auto ohne = ivrechnungvorbereiten(k, *b, 999, QDate(2026, 12, 24));
    ASSERT_TRUE(ohne.isOk());
    EXPECT_EQ(ohne->kontaktdatum, QString()) << "no contact with the first number";
}

TEST(Rechnungstext, InvoiceNumberFromTheLastBilledFile) {
    const QDate heute(2026, 5, 4);
    struct Fall {
        const char* rdatei;
        const char* rn1;
        const char* rn2;
    };
    // A usable name is split at the underscore, without its leading "r". Otherwise both parts fall
    // back together: "r1_2019" gives 000P1 with 2026 from the day passed in, not 2019. Two digits
    // are enough, so "r12_2020" is kept as 12 and 2020.
    for (const Fall f : {Fall{"r012P1_2019", "012P1", "2019"},
                         {"r1_2019", "000P1", "2026"},
                         {"", "000P1", "2026"},
                         {"r12_2020", "12", "2020"},
                         {"ohne", "000P1", "2026"}}) {
        const rechnungsnummer r = ivrechnungsnummer(QString::fromUtf8(f.rdatei), heute);
        EXPECT_EQ(r.rn1, QString::fromUtf8(f.rn1)) << f.rdatei;
        EXPECT_EQ(r.rn2, QString::fromUtf8(f.rn2)) << f.rdatei;
    }
}

TEST(Rechnungstext, RecipientFromTheSettingsRecord) {
    ivadresse a{QStringLiteral("Morvena Kliniken").leftJustified(40),
                QStringLiteral("Klinikum am Seepark").leftJustified(40),
                QStringLiteral("Frau Dr. Anna Lindner").leftJustified(40),
                QString::fromUtf8("Seestraße 4").leftJustified(40),
                QStringLiteral("D "),
                QStringLiteral("79100"),
                QStringLiteral(" Freiburg").leftJustified(30)};
    // The record's fields are padded to fixed widths, and blanks at either end must be gone from
    // the recipient, such as the one before the town.
    const ivempfang r = ivadressesetzen(a);
    EXPECT_EQ(r.empfaenger.anrede, QStringLiteral("Morvena Kliniken"));
    EXPECT_EQ(r.empfaenger.vname, QStringLiteral("Klinikum am Seepark"));
    EXPECT_EQ(r.empfaenger.fname, QStringLiteral("Frau Dr. Anna Lindner"));
    EXPECT_EQ(r.empfaenger.land, QStringLiteral("D"));
    EXPECT_EQ(r.empfaenger.ort, QStringLiteral("Freiburg"));
    // the padded field would give a blank: the name comes from the text as typed
    EXPECT_EQ(r.anredenamen, QStringLiteral(" Lindner"));
    // The salutation's name is the last word with the blank before it. A text of one word has no
    // such blank and is taken whole.
    a.ivad3 = QStringLiteral("Verwaltung").leftJustified(40);
    EXPECT_EQ(ivadressesetzen(a).anredenamen, QStringLiteral("Verwaltung"));
}

// What the invoice dialog receives: the text, the amount and, for integrated care, the salutation's name.
TEST(Rechnungstext, TheInvoiceDialogsTextsComeFromTheBuilder) {
    abrechnungsumgebung u;
    kontakte(u);
    rechnungstextbau bau(u.ws, u.dialoge);
    auto r = bau.drucklfdnr_1goae(200, false);
    ASSERT_TRUE(r.isOk());
    EXPECT_TRUE(r->text.startsWith(QStringLiteral("Patient: Mustermann, Erika, geb.: 01.05.1960 \n")));
    EXPECT_DOUBLE_EQ(r->betrag, 10.72 + 10.23 + 8.4);
    EXPECT_TRUE(r->anredenamen.isEmpty());
    // The second argument asks for the integrated-care form. With it the result also carries the
    // salutation's name, which stays empty for the private invoice above.
    auto iv = bau.drucklfdnr_1goae(203, true);
    ASSERT_TRUE(iv.isOk());
    EXPECT_NEAR(iv->betrag, 962.90, 1e-9);
    EXPECT_EQ(iv->anredenamen, QStringLiteral(" Lindner"));
    EXPECT_EQ(bau.ivadressesetzen().vname, QStringLiteral("Klinikum am Seepark"));
}

TEST(Rechnungstext, TheDocumentsAmountIsWrittenInFull) {
    rechnungsdaten d;
    d.rechnungsbetrag = 12345.675;
    bool gefunden = false;
    // The search goes by value, so the test does not depend on which placeholder carries the
    // amount. It has two decimals, a comma and no thousands separator.
    for (const auto& [platzhalter, wert] : rechnungsplatzhalter(d))
        if (wert == QStringLiteral("12345,68 Euro")) gefunden = true;
    EXPECT_TRUE(gefunden) << "no asterisks for a collective invoice beyond 10 000 euro";
}

}  // namespace
}  // namespace kalvera
