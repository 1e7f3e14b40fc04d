/*
 * Prints the annex for ranges of contacts and checks the text, the dialogs, the block count and
 * the working rows that remain. handvoll fills a fresh environment with contacts 101 to 105, an
 * rtfprotausgabe writes into the environment's text box, and drucklfdnr connects the two for a
 * first number, a last number and two switches. Its effects outlast the call: the working rows and
 * the order of the contacts cursor stay as the run left them, so a test that needs a clean start
 * builds a new environment. The popup range, the duration text and the choice of positions are
 * also checked directly.
 */
#include "billing/rechnungsanlage.h"

#include <gtest/gtest.h>

#include "abrechnungsfixture.h"
#include "platform/tables/cursor.h"

namespace kalvera {
namespace {

using testing::abrechnungsumgebung;
using testing::gespeicherteposition;
using testing::kontaktvorlage;

using testing::zeit;

// EBM contacts of 2012 and 2013, GOÄ contacts by night and beyond 25 km, an integrated-care contact whose
// insurer is written with a capital letter, and a contact without stored positions.
void handvoll(abrechnungsumgebung& u) {
    anlagenkontakt a = kontaktvorlage(101, "E", zeit(2012, 3, 5, 14, 30));
    a.telefon = QStringLiteral("0761 12345");
    a.km_haus = 3.5;
    a.vert_arzt = QStringLiteral(" Dr. Roth ");
    a.nf_grund = QStringLiteral("Befreit (Zuzahlungsgrenze erreicht in diesem Jahr)");
    a.diagnose = QStringLiteral("Akute Bronchitis\r\nFieber 39,2");
    // Position number 2 is stored twice. Only the first of the two is loaded, so the text of the
    // second must not appear in the annex.
    u.kontakt(a, {{1, "01210", QStringLiteral("01210 - Notfallpauschale"), 1, 120, 11.94},
                  {2, ".....", QStringLiteral("   Hausbesuch\u00A0abends")},
                  {2, "01214", QStringLiteral("doppelte Nummer wird nicht geladen"), 1, 50, 5.0},
                  {3, "01214", QStringLiteral("01214 Notfall-Konsultation"), 2, 50, 5.97},
                  {4, "01100",
                   QStringLiteral("01100 - Unvorhergesehene Inanspruchnahme des Vertragsarztes zur "
                                  "Unzeit zwischen 19 und 22 Uhr"),
                   1, 196, 23.39}});
    anlagenkontakt b = kontaktvorlage(102, "E", zeit(2013, 11, 20, 7, 5));
    b.namen = QStringLiteral("Özdemir");
    b.vornamen = QStringLiteral("Ümit");
    b.nf_gebuehr = 10;
    b.diagnose = QStringLiteral(
        "Lumbago mit Ausstrahlung in das linke Bein, keine Paresen, Lasègue links positiv bei 40 Grad, "
        "Analgesie i.m.");
    u.kontakt(b, {{1, "01212", QStringLiteral("01212 - Notfallpauschale nachts"), 1, 195, 23.27}});
    anlagenkontakt c = kontaktvorlage(103, "G", zeit(2025, 2, 8, 22, 15));
    c.kasse = QStringLiteral("DKV");
    c.kkasse = QStringLiteral("DKV");
    c.km_haus = 12.0;
    c.patienten = 2;
    c.diagnose = QStringLiteral("Gastroenteritis\r\n");
    // The amounts are single values with a factor behind them: 4.66 at 2.3 gives 10.72, and 600.00
    // at 2.3 gives 1380.00. Later tests rely on these results and on 9999 being the fourth
    // position.
    u.kontakt(
        c,
        {{1, "1", QStringLiteral("Beratung, auch mittels Fernsprecher"), 1, 80, 4.66, 2.3},
         {2, "5", QStringLiteral("Symptombezogene Untersuchung mit ausführlicher Dokumentation des Befundes"),
          1, 80, 4.66, 2.3},
         {3, "_Ausl", QStringLiteral("Verbandmaterial"), 2, 0, 0, 1, 12.5},
         {4, "9999", QStringLiteral("Gutachten"), 1, 0, 600.0, 2.3}});
    anlagenkontakt d = kontaktvorlage(104, "G", zeit(2025, 2, 9, 19, 59));
    d.kasse = QStringLiteral("Integr. Versorgung");
    d.kkasse = QStringLiteral("IV");
    // Half a kilometre beyond the 25 named above.
    d.km_haus = 25.5;
    d.patienten = 3;
    u.kontakt(
        d, {{1, "50", QStringLiteral("Besuch einschließlich Beratung und symptombezogener Untersuchung"), 1,
             320, 18.65, 2.3}});
    anlagenkontakt e = kontaktvorlage(105, "E", zeit(2025, 2, 10, 9, 0));
    // A contact with no positions at all, which has to be reported without ending the run.
    u.kontakt(e, {});
}

TEST(Rechnungsanlage, GoldenAnnexOfAHandfulOfContacts) {
    abrechnungsumgebung u;
    handvoll(u);
    rtfprotausgabe aus(u.box, rtfprotausgabe::art::anlage);
    // Both ends of the range belong to it, so 101 to 105 gives five blocks. Contact 105 is counted
    // although it has no positions.
    auto s = drucklfdnr(u.ws, u.dialoge, aus, {101, 105, false, false});
    ASSERT_TRUE(s.isOk()) << s.status().message;
    const QString ist = testing::markiert(u.box);
    EXPECT_EQ(ist, testing::golden("anlage.txt", ist));
    EXPECT_EQ(s->bloecke, 5);

    // what else the run showed: the progress, the hard cut's message, the contact without positions
    const QStringList gezeigt = u.dialoge.shownTexts();
    EXPECT_TRUE(gezeigt.contains(QStringLiteral("lfdNr.:        103")));
    // Contact 105 causes this message, yet the run as a whole still counts as successful.
    EXPECT_TRUE(gezeigt.contains(QStringLiteral("Fehler fillpositionen lfdnr.xx   -->     10501fehlt")));
    // the working rows end as the last contact's (it has none)
    EXPECT_TRUE(u.arbeitszeilen().empty());
}

TEST(Rechnungsanlage, WorkingRowsEndAsTheLastContactsRecalculatedPositions) {
    abrechnungsumgebung u;
    handvoll(u);
    rtfprotausgabe aus(u.box, rtfprotausgabe::art::anlage);
    ASSERT_TRUE(drucklfdnr(u.ws, u.dialoge, aus, {101, 103, false, false}).isOk());
    // The rows of one contact give way to those of the next. Ending at 103 therefore leaves
    // exactly its four positions.
    const auto z = u.arbeitszeilen();
    ASSERT_EQ(z.size(), 4u);
    EXPECT_EQ(z[3].ckey, QStringLiteral("9999"));
    EXPECT_DOUBLE_EQ(z[3].ergebnis1, 1380.0) << "stored recalculated";
    // 4.66 times 2.3 is 10.718, so the result is rounded to cents before it is kept.
    EXPECT_DOUBLE_EQ(z[0].ergebnis1, 10.72);
}

TEST(Rechnungsanlage, SortedByTimeAndGoaeHidden) {
    abrechnungsumgebung u;
    handvoll(u);
    // 106 comes first in time
    u.kontakt(kontaktvorlage(106, "E", zeit(2011, 1, 2, 3, 4)),
              {{1, "01210", QStringLiteral("01210 - x"), 1, 1, 1}});
    rtfprotausgabe aus(u.box, rtfprotausgabe::art::anlage);
    auto s = drucklfdnr(u.ws, u.dialoge, aus, {101, 106, true, true});
    ASSERT_TRUE(s.isOk());
    // Of the six contacts 101 to 106, 103 and 104 are left out, which leaves 106, 101, 102 and
    // 105.
    EXPECT_EQ(s->bloecke, 4) << "GOÄ and integrated-care contacts hidden";
    const QString t = u.box.text();
    // The 1 is the place within the annex and not the contact number, which is 106 for this block.
    EXPECT_TRUE(t.startsWith(QStringLiteral("1) Mustermann, Erika, geb.: 01.05.1960")));
    // January belongs to contact 106 and March to 101, so number order would put them the other
    // way round.
    EXPECT_LT(t.indexOf(QStringLiteral("02.Jan.")), t.indexOf(QStringLiteral("05.Mrz.")));
    EXPECT_EQ(t.indexOf(QStringLiteral("GOÄ")), -1);
    EXPECT_EQ(u.dialoge.shownTexts().first(),
              QStringLiteral(" EBM-Kontakte werden nach dem Zeitpunkt sortiert!"));
    EXPECT_TRUE(u.dialoge.shownTexts().contains(QStringLiteral("Zeitpunkt: 02.01 03:04")));
    // The run does not restore the previous order, so whoever uses this cursor next must not count
    // on lfdnr order.
    EXPECT_EQ(u.ws.cursor("kontakte")->order(), "zeitpunkt") << "left in time order";
}

TEST(Rechnungsanlage, EmptyRangesGiveZeroSumsAndLeaveTheTablesAlone) {
    // Two ways for a range to be empty: 200 to 300 contains no contact, and 105 to 101 has its
    // ends reversed.
    for (const anlagenauftrag a :
         {anlagenauftrag{200, 300, true, false}, anlagenauftrag{105, 101, false, false}}) {
        abrechnungsumgebung u;
        handvoll(u);
        rtfprotausgabe vorher(u.box, rtfprotausgabe::art::anlage);
        // This first run leaves the working rows of contact 103, so it would show if the empty run
        // cleared them.
        ASSERT_TRUE(drucklfdnr(u.ws, u.dialoge, vorher, {103, 103, false, false}).isOk());
        const auto zeilen = u.arbeitszeilen();
        // Only the text of the second run is to be compared.
        u.box.clear();
        rtfprotausgabe aus(u.box, rtfprotausgabe::art::anlage);
        auto s = drucklfdnr(u.ws, u.dialoge, aus, a);
        ASSERT_TRUE(s.isOk());
        // With no block printed the last annex number is 0, hence 1...0. The sums are still
        // printed, as zeros.
        EXPECT_EQ(u.box.text(), QString::fromUtf8("Summenwerte der Anlagen 1...0  \r\n"
                                                  "Summe der EBM-Punkte:     0,00  \r\n"
                                                  "Summe der Beträge:        0,00  \r\n"));
        EXPECT_EQ(u.arbeitszeilen().size(), zeilen.size()) << "the working rows are untouched";
        EXPECT_EQ(u.ws.cursor("kontakte")->order(), "lfdnr");
    }
}

TEST(Rechnungsanlage, RangePopupsStartAtTheCurrentContact) {
    abrechnungsumgebung u;
    handvoll(u);
    tables::Cursor& k = *u.ws.cursor("kontakte");
    ASSERT_TRUE(k.top().isOk());
    // Two steps from the first contact, 101, lead to 103.
    ASSERT_TRUE(k.skip(2).isOk());
    const auto satz = k.recno();
    auto a = bereichoeffnen(k, bereichsart::anlage);
    ASSERT_TRUE(a.isOk());
    EXPECT_EQ(a->lfdvon, 103);
    EXPECT_EQ(a->lfdbis, 105);
    EXPECT_EQ(a->untergrenze, 101);
    EXPECT_EQ(a->obergrenze, 105);
    // For this kind the proposed range ends at 103, the current contact, and not at the last one,
    // 105.
    auto iv = bereichoeffnen(k, bereichsart::iv);
    ASSERT_TRUE(iv.isOk());
    EXPECT_EQ(iv->lfdbis, 103);
    // The limits 101 and 105 lie at other records, but the cursor must stand on 103 again
    // afterwards.
    EXPECT_EQ(k.recno(), satz) << "the list stays on its contact";
    // One decimal with a comma, filled up to four characters: 0.44 becomes a blank and 0,4, while
    // 12.35 is rounded to 12,4.
    EXPECT_EQ(zeitbedarftext(0.44, false), QString::fromUtf8(" 0,4 Sekunden für Aufbereitung"));
    EXPECT_EQ(zeitbedarftext(12.35, true), QString::fromUtf8("12,4 Sekunden für Auswertung mit Sortierung"));
}

TEST(Rechnungsanlage, StoredPositionsLoadOncePerNumberAndAHardCutIsReported) {
    std::vector<positionszeile> gespeichert(5);
    // Rows 1 to 5 carry these numbers. Row 1 is dropped for its 0 and row 3 repeats the number of
    // row 2, so rows 2, 4 and 5 remain.
    const int nummern[] = {0, 1, 1, 2, 3};
    for (int i = 0; i < 5; ++i) {
        gespeichert[i].pos = nummern[i];
        gespeichert[i].satznr = i + 1;
    }
    const auto geladen = positionsauswahl(gespeichert);
    ASSERT_EQ(geladen.size(), 3u) << "no row numbered 0, and of equal numbers the first";
    EXPECT_EQ(geladen[0].satznr, 2);
    EXPECT_EQ(geladen[2].pos, 3);

    abrechnungsumgebung u;
    // Sixty characters without a blank offer no place to break the line, so the text is cut after
    // 50.
    u.kontakt(kontaktvorlage(1, "E", zeit(2025, 1, 1, 9, 0)),
              {{1, "01210", QString(60, QLatin1Char('x')), 1, 120, 11.94}});
    rtfprotausgabe aus(u.box, rtfprotausgabe::art::anlage);
    ASSERT_TRUE(drucklfdnr(u.ws, u.dialoge, aus, {1, 1, false, false}).isOk());
    bool gemeldet = false;
    // The run shows other dialogs too, so all are searched. The message carries the uncut text of
    // 60 characters.
    for (const auto& m : u.dialoge.shown())
        gemeldet |= m.title == QStringLiteral("Leerzeichen nicht gefunden!") &&
                    m.text == QString(60, QLatin1Char('x'));
    EXPECT_TRUE(gemeldet);
    EXPECT_TRUE(u.box.text().contains(QString(50, QLatin1Char('x')) + QStringLiteral("   1  120P.")));
}

}  // namespace
}  // namespace kalvera
