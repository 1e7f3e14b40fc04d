/*
 * Pins down the wording and column positions of the billing lines, character by character. Most
 * tests run a table of cases through one formatting function and compare the whole string, so a
 * shift by a single blank fails. Contacts come from the shared template or are built bare, and
 * positions and sums are filled by hand; no tables are opened and the tests share no state. The
 * number column and the cut rule are tested first, because their results recur in the longer lines
 * further down.
 */
#include "billing/anlagenzeilen.h"

#include <gtest/gtest.h>

#include "abrechnungsfixture.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

// Blanks and hyphens by count, so that the expected strings state their column widths as numbers.
QString n(int k) { return QString(k, QLatin1Char(' ')); }
QString s(int k) { return QString(k, QLatin1Char('-')); }

anlagenkontakt kontakt(const char* abart, QDateTime zeit) { return testing::kontaktvorlage(1, abart, zeit); }

// The arguments after the value are the minimum width and the number of decimals. The double for
// 1.005 lies slightly below it, yet 1,01 is expected: rounding must follow the decimal value, not
// the binary one. A small negative amount loses its sign when it rounds to zero, and 1000 in six
// columns comes out with seven characters instead of being cut.
TEST(Anlagenzeilen, AmountsInTheirColumnsAndWiderOnesInFull) {
    struct Fall {
        double wert;
        int w, d;
        const char* text;
    };
    for (const Fall f : {Fall{1.005, 6, 2, "  1,01"},
                         {2.675, 6, 2, "  2,68"},
                         {-0.001, 6, 2, "  0,00"},
                         {999.99, 6, 2, "999,99"},
                         {1000, 6, 2, "1000,00"},
                         {123456.5, 9, 2, "123456,50"},
                         {2.3, 3, 1, "2,3"},
                         {12.5, 0, 1, "12,5"},
                         {7, 2, 0, " 7"},
                         {25.5, 0, 0, "26"}}) {
        EXPECT_EQ(spalte(f.wert, f.w, f.d), QString::fromUtf8(f.text)) << f.wert;
    }
}

// A text that fits in `w` stays whole, even with blanks in it. Otherwise the cut falls after the
// last blank within the first `w` characters, and that blank stays with the first part: "eins zwei
// drei" at 10 gives "eins zwei " and "drei". With no blank there, the cut is hard at `w`. The
// umlaut case shows that characters count, not UTF-8 bytes.
TEST(Anlagenzeilen, CutRule) {
    struct Fall {
        QString text;
        int w;
        QString teil, rest;
    };
    const Fall faelle[] = {
        {QStringLiteral("kurz"), 10, QStringLiteral("kurz"), {}},
        {QStringLiteral("genau zehn"), 10, QStringLiteral("genau zehn"), {}},
        {QStringLiteral("eins zwei drei"), 10, QStringLiteral("eins zwei "), QStringLiteral("drei")},
        // the blank right after the w characters lies outside them
        {QStringLiteral("abcdefghij klm"), 10, QStringLiteral("abcdefghij"), QStringLiteral("klm")},
        {QStringLiteral("abcdefghijklm"), 10, QStringLiteral("abcdefghij"), QStringLiteral("klm")},
        {QStringLiteral("ab   cdefghijkl"), 10, QStringLiteral("ab   "), QStringLiteral("cdefghijkl")},
        {QString::fromUtf8("ÄÖÜäöüß€§x yz"), 10, QString::fromUtf8("ÄÖÜäöüß€§x"), QStringLiteral("yz")},
    };
    for (const auto& f : faelle) {
        const schnitt c = schneiden(f.text, f.w);
        EXPECT_EQ(c.teil, f.teil) << f.text.toStdString();
        EXPECT_EQ(c.rest, f.rest) << f.text.toStdString();
    }
}

TEST(Anlagenzeilen, DiagnosisLines) {
    struct Fall {
        QString diagnose;
        QStringList zeilen;
    };
    // Exactly the width of a diagnosis line, so this text must come back uncut; the case with
    // words after it shows the joining blank being dropped at the cut.
    const QString a70(70, QLatin1Char('a'));
    // 200 characters split into 70, 70 and 60. Continuation lines get twelve blanks in front, and
    // these do not count towards the 70.
    const QString lang = QString(200, QLatin1Char('x'));
    QString viele;
    // 45 lines go in and 40 are expected back: the list ends at forty lines and the remainder is
    // dropped. Each keeps two blanks, one for the carriage return and one for the line feed.
    for (int i = 1; i <= 45; ++i) viele += QStringLiteral("Zeile %1\r\n").arg(i);
    QStringList vierzig;
    for (int i = 1; i <= 40; ++i) vierzig << QStringLiteral("Zeile %1  ").arg(i);
    const Fall faelle[] = {
        {QStringLiteral("Infekt"), {QStringLiteral("Infekt")}},
        // each line break leaves two trailing blanks; a closing line break a last empty line
        {QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a  "), QStringLiteral("b  "), QString()}},
        {QStringLiteral("a\nb"), {QStringLiteral("a "), QStringLiteral("b")}},
        {a70, {a70}},
        {lang, {lang.left(70), n(12) + lang.mid(70, 70), n(12) + lang.mid(140)}},
        {a70 + QStringLiteral(" und noch etwas"), {a70, n(12) + QStringLiteral("und noch etwas")}},
        {viele, vierzig},
    };
    for (const auto& f : faelle) EXPECT_EQ(diagnosezeilen(f.diagnose), f.zeilen) << f.diagnose.toStdString();
}

TEST(Anlagenzeilen, BlockLines) {
    anlagenkontakt k = kontakt("E", QDateTime(QDate(2024, 12, 24), QTime(20, 5)));
    // The blanks around the fields are deliberate: they must not reach the printed lines, while
    // those inside a street name stay.
    k.namen = QStringLiteral("Müller  ");
    k.vornamen = QStringLiteral("Jürgen ");
    k.gebdat = QDate(1931, 2, 3);
    // Four digits here, printed as 01067: the postcode is filled up to five places with zeros.
    k.plz = 1067;
    k.ort = QStringLiteral("Dresden ");
    k.strasse = QStringLiteral("Straße des 17. Juni ");
    k.hausnr = QStringLiteral("  12 ");
    // A distance of zero leaves the kilometre part out of the visit line; further down 2.0 adds it
    // with one decimal. Likewise the second doctor appears after a slash once `vert_arzt` is
    // filled.
    k.km_haus = 0;
    k.weit_arzt = QStringLiteral("Dr. A ");
    EXPECT_EQ(kopfzeile(7, k), QString::fromUtf8("7) Müller, Jürgen, geb.: 03.02.1931"));
    EXPECT_EQ(rechnungskopfzeile(k, false), QString::fromUtf8("Patient: Müller, Jürgen, geb.: 03.02.1931"));
    EXPECT_EQ(rechnungskopfzeile(k, true),
              QString::fromUtf8("Müller, Jürgen, geb.: 03.02.1931 (Patient d. integr. Versorgung)"));
    EXPECT_EQ(adresszeile(k), QString::fromUtf8("01067 Dresden, Straße des 17. Juni 12"));
    EXPECT_EQ(besuchszeile(k), QStringLiteral("Konsultation: 24.Dez., 20:05 Uhr\t\t\tDr. A"));
    k.km_haus = 2.0;
    k.vert_arzt = QStringLiteral("  Dr. B ");
    EXPECT_EQ(besuchszeile(k),
              QStringLiteral("Konsultation: 24.Dez., 20:05 Uhr, 2,0 km \t\t\tDr. A / Dr. B"));
    // Ties each entry of the month table to its month number, so a swapped or missing entry shows
    // up.
    for (int m = 1; m <= 12; ++m) {
        k.zeitpunkt = QDateTime(QDate(2024, m, 1), QTime(0, 0));
        EXPECT_TRUE(
            besuchszeile(k).contains(QStringLiteral("01.%1.").arg(QLatin1String(monatsnamen[m - 1]))));
    }
    // The loop takes its expected names from the same table and would accept any spelling, so the
    // March form is checked against a literal.
    EXPECT_EQ(QLatin1String(monatsnamen[2]), QLatin1String("Mrz"));

    // the insurer line: without phone it ends after the insurance number
    k.kkasse = QStringLiteral("TK ");
    k.versnr = QStringLiteral("X1 ");
    auto ohne = kassenzeile(k);
    // The line comes as runs of differing format, and the last run carries the line end; without a
    // phone number that is an empty run. The size is asserted first because the checks below index
    // into the list.
    ASSERT_EQ(ohne.size(), 2u);
    EXPECT_EQ(ohne[0].text, QStringLiteral("TK    X1"));
    EXPECT_TRUE(ohne[0].fett && !ohne[0].zeilenende);
    EXPECT_EQ(ohne[1].text, QString());
    EXPECT_TRUE(ohne[1].zeilenende);
    k.telefon = QStringLiteral(" 030 1 ");
    auto mit = kassenzeile(k);
    // With a number there are three runs: insurer and insurance number, the plain label, and the
    // trimmed number in bold and underlined, which now closes the line.
    ASSERT_EQ(mit.size(), 3u);
    EXPECT_EQ(mit[1].text, QStringLiteral(" Tel.: "));
    EXPECT_FALSE(mit[1].fett);
    EXPECT_EQ(mit[2].text, QStringLiteral("030 1"));
    EXPECT_TRUE(mit[2].fett && mit[2].unterstrichen && mit[2].zeilenende);
}

// Two conditions must hold together: the contact is of kind G and the insurer has "integr." in any
// letter case. The full stop belongs to the match, so "integriert" does not count.
TEST(Anlagenzeilen, IntegratedCareIsOneRuleForEveryLetterCase) {
    struct Fall {
        const char* abart;
        const char* kasse;
        bool iv;
    };
    for (const Fall f : {Fall{"G", "integr. Versorgung", true},
                         {"G", "Integr. Versorgung", true},
                         {"G", "INTEGR.", true},
                         {"G", "integriert", false},
                         {"E", "integr. Versorgung", false},
                         {"G", "DKV", false}}) {
        // A bare contact instead of the template, so that the outcome rests on the two fields set
        // here.
        anlagenkontakt k;
        k.abart = QString::fromUtf8(f.abart);
        k.kasse = QString::fromUtf8(f.kasse);
        EXPECT_EQ(ivkontakt(k), f.iv) << f.abart << " " << f.kasse;
    }
}

// The text takes 50 columns, followed by the count in four, the points in five, "P.", and two
// amounts of six columns with a blank before each: 75 in all. Catalogue texts, with the hyphen at
// position 7, get exactly one blank on either side of it.
TEST(Anlagenzeilen, EbmPositionLines) {
    struct Fall {
        QString postext;
        int anz;
        double pkt, betrag, ergebnis1;
        QStringList zeilen;
    };
    const QString zahlen = QStringLiteral("   1  120P.  11,94  11,94");
    // The long catalogue text shows the limit: 45 characters stand in the first line, 42 in the
    // continuation, and the remaining "22 Uhr" is not printed. The wide case grows from 75 to 78
    // columns because neither amount nor total is cut.
    const Fall faelle[] = {
        {QStringLiteral("01210 - Notfallpauschale"),
         1,
         120,
         11.94,
         11.94,
         {QStringLiteral("01210 - Notfallpauschale").leftJustified(50) + zahlen}},
        // hyphen at position 7 without blanks around it
        {QStringLiteral("01210 -Notfallpauschale"),
         1,
         120,
         11.94,
         11.94,
         {QStringLiteral("01210 - Notfallpauschale").leftJustified(50) + zahlen}},
        {QStringLiteral("01210 -   Notfall"),
         1,
         120,
         11.94,
         11.94,
         {QStringLiteral("01210 - Notfall").leftJustified(50) + zahlen}},
        // texts not of the catalogue form keep their wording
        {QStringLiteral("01210 Notfall-Pauschale"),
         1,
         120,
         11.94,
         11.94,
         {QStringLiteral("01210 Notfall-Pauschale").leftJustified(50) + zahlen}},
        {QStringLiteral("Telefonische Beratung"),
         1,
         120,
         11.94,
         11.94,
         {QStringLiteral("Telefonische Beratung").leftJustified(50) + zahlen}},
        {QString::fromUtf8("01210\u00A0- Notfall"),
         1,
         120,
         11.94,
         11.94,
         {QStringLiteral("01210 - Notfall").leftJustified(50) + zahlen}},
        // a long text: one continuation line of at most 42 characters
        {QStringLiteral(
             "01100 - Unvorhergesehene Inanspruchnahme des Vertragsarztes zur Unzeit zwischen 19 und "
             "22 Uhr"),
         2,
         196,
         23.39,
         46.78,
         {QStringLiteral("01100 - Unvorhergesehene Inanspruchnahme des ").leftJustified(50) +
              QStringLiteral("   2  196P.  23,39  46,78"),
          n(8) + QStringLiteral("Vertragsarztes zur Unzeit zwischen 19 und ")}},
        // no blank in the first 50: cut hard
        {QString(60, QLatin1Char('z')),
         1,
         1,
         1,
         1,
         {QString(50, QLatin1Char('z')) + QStringLiteral("   1    1P.   1,00   1,00"),
          n(8) + QString(10, QLatin1Char('z'))}},
        // wide amounts push the rest of the line to the right
        {QStringLiteral("01210 - x"),
         10,
         99999,
         1234.5,
         12345.0,
         {QStringLiteral("01210 - x").leftJustified(50) + QStringLiteral("  1099999P. 1234,50 12345,00")}},
    };
    // The total is passed in ready-made; these lines are about layout, so a new case must supply
    // an `ergebnis1` that suits its count and amount.
    for (const auto& f : faelle) {
        positionszeile z;
        z.ckey = QStringLiteral("01210");
        z.postext = f.postext;
        z.anz = f.anz;
        z.pkt = f.pkt;
        z.betrag = f.betrag;
        z.ergebnis1 = f.ergebnis1;
        EXPECT_EQ(ebmzeilen(z), f.zeilen) << f.postext.toStdString();
        // The length 60 serves as the mark of the one case without a blank in its first 50
        // characters, the run of z. A new case of exactly 60 characters would be expected to
        // report true as well.
        EXPECT_EQ(ebmohneleerzeichen(z), f.postext.size() == 60) << f.postext.toStdString();
    }
    // A free text line has no number columns: the text is trimmed, its no-break space becomes a
    // blank, and eight blanks go in front.
    positionszeile frei;
    frei.ckey = QStringLiteral(".....");
    frei.postext = QString::fromUtf8("  Hausbesuch\u00A0am Abend");
    EXPECT_EQ(ebmtextzeile(frei), n(8) + QStringLiteral("Hausbesuch am Abend"));
}

// The key takes six columns and the separator two, leaving 42 for the text; amount, factor and
// total fill the line up to column 75. Unlike the EBM lines, the whole text is printed, over as
// many continuation lines as it needs, each padded to the 42 text columns.
TEST(Anlagenzeilen, GoaePositionLines) {
    struct Fall {
        const char* ckey;
        QString postext;
        int anz;
        double betrag, faktor, auslagen, ergebnis1;
        QStringList zeilen;
    };
    const QString wort(50, QLatin1Char('w'));
    // In the second case the total 31,47 is 3 * 10,49 * 1,0, although the 3 itself is not shown.
    // The expense line does show its count, with dots where the price would stand. The total
    // 1380,00 is one character too wide and ends in column 76.
    const Fall faelle[] = {
        {"1",
         QStringLiteral("Beratung"),
         1,
         4.66,
         2.3,
         0,
         10.72,
         {QStringLiteral("1     - ") + QStringLiteral("Beratung").leftJustified(42) +
          QStringLiteral("   4,66    2,3      10,72")}},
        // the count is not printed; a key of more than six characters is cut
        {"A1234567",
         QStringLiteral("Zuschlag"),
         3,
         10.49,
         1,
         0,
         31.47,
         {QStringLiteral("A12345- ") + QStringLiteral("Zuschlag").leftJustified(42) +
          QStringLiteral("  10,49    1,0      31,47")}},
        {"_Ausl",
         QStringLiteral("Verband"),
         2,
         0,
         1,
         12.5,
         0,
         {QStringLiteral("_Ausl - ") + QStringLiteral("Verband").leftJustified(42) +
          QStringLiteral("  2 .......  12,50 Auslage")}},
        // a word longer than 42 characters goes in pieces of 42
        {"5",
         wort + QStringLiteral(" Ende"),
         1,
         4.66,
         2.3,
         0,
         10.72,
         {QStringLiteral("5     - ") + wort.left(42) + QStringLiteral("   4,66    2,3      10,72"),
          n(8) + QStringLiteral("wwwwwwww Ende").leftJustified(42)}},
        {"5",
         QString(100, QLatin1Char('v')),
         1,
         4.66,
         2.3,
         0,
         10.72,
         {QStringLiteral("5     - ") + QString(42, QLatin1Char('v')) +
              QStringLiteral("   4,66    2,3      10,72"),
          n(8) + QString(42, QLatin1Char('v')), n(8) + QString(16, QLatin1Char('v')).leftJustified(42)}},
        {"9999",
         QStringLiteral("Gutachten"),
         1,
         600,
         2.3,
         0,
         1380,
         {QStringLiteral("9999  - ") + QStringLiteral("Gutachten").leftJustified(42) +
          QStringLiteral(" 600,00    2,3     1380,00")}},
    };
    for (const auto& f : faelle) {
        positionszeile z;
        z.ckey = QString::fromUtf8(f.ckey);
        z.postext = f.postext;
        z.anz = f.anz;
        z.betrag = f.betrag;
        z.faktor = f.faktor;
        z.auslagen = f.auslagen;
        z.ergebnis1 = f.ergebnis1;
        EXPECT_EQ(goaezeilen(z), f.zeilen) << f.ckey;
    }
}

// The upper limit belongs to the lower distance band: 5.0 km still prints ">2 km" and 25.0 km ">10
// km", while 25.5 km switches to §9 with the formula. Day runs from 08:00 to 19:59, which the
// cases at 07:59 and 20:00 bracket.
TEST(Anlagenzeilen, TravelFeeLine) {
    struct Fall {
        double km;
        int stunde, minute, patienten;
        double wg26, wegegeld;
        QString anfang;
    };
    // The fee is an input and already shared among the patients: 15,34 / 2 = 7,67 for two and 6,65
    // / 3, rounded to 2,22, for three. The line merely adds the matching note.
    const Fall faelle[] = {
        {2.0, 10, 0, 1, 0.26, 3.58, QString::fromUtf8("§8    - Wegegeld/Tag (10:00 Uhr, ..2 km)")},
        {5.0, 19, 59, 1, 0.26, 6.65, QString::fromUtf8("§8    - Wegegeld/Tag (19:59 Uhr, >2 km)")},
        {10.0, 20, 0, 1, 0.26, 15.34, QString::fromUtf8("§8    - Wegegeld/Nacht (20:00 Uhr, >5 km)")},
        {25.0, 7, 59, 1, 0.26, 25.56, QString::fromUtf8("§8    - Wegegeld/Nacht (07:59 Uhr, >10 km)")},
        {10.1, 8, 0, 2, 0.26, 7.67,
         QString::fromUtf8("§8    - Wegegeld/Tag (08:00 Uhr, >10 km), Mitpatient-hälftig ber.!")},
        {3.0, 12, 0, 3, 0.26, 2.22,
         QString::fromUtf8("§8    - Wegegeld/Tag (12:00 Uhr, >2 km), Mitpatient- 3Pat.!")},
        // beyond 25 km the formula gives the amount beside it: 25,5 km * 2 * 1,05 € + 51,13 €
        {25.5, 9, 0, 1, 1.05, 104.68,
         QString::fromUtf8("§9    - Wegegeld/Tag (09:00 Uhr, 26 km): 25,5km*2*105Ct/km+51,13Euro")},
    };
    for (const auto& f : faelle) {
        anlagenkontakt k = kontakt("G", QDateTime(QDate(2025, 1, 1), QTime(f.stunde, f.minute)));
        k.km_haus = f.km;
        k.patienten = f.patienten;
        const QString z = wegegeldzeile(k, f.wegegeld, f.wg26, 51.13);
        // leftJustified() pads but does not shorten, so the expected beginnings must stay within
        // 69 characters; the longest, the §9 formula, has 68.
        EXPECT_EQ(z, f.anfang.leftJustified(69) + spalte(f.wegegeld, 6, 2)) << f.km;
    }
    // a text longer than its 69 columns is cut; the fee stays in columns 70-75
    anlagenkontakt k = kontakt("G", QDateTime(QDate(2025, 1, 1), QTime(22, 0)));
    k.km_haus = 125.0;
    k.patienten = 4;
    const QString z = wegegeldzeile(k, 1000.5, 0.26, 51.13);
    // 69 text columns plus the seven characters of 1000,50 make 76: the text is cut to make room,
    // the amount is not.
    EXPECT_EQ(z.size(), 76);
    EXPECT_TRUE(z.endsWith(QStringLiteral("1000,50")));
}

TEST(Anlagenzeilen, TotalsLines) {
    struct Fall {
        const char* abart;
        int jahr;
        double nf;
        QString grund;
        QString feld;
    };
    // The field is 30 characters wide, filled up with hyphens or cut. For kind E in year 12 it
    // shows the trimmed reason, or the fee note instead once a fee was paid. Kind G and year 13
    // give hyphens alone, even with a reason or a fee set.
    const Fall faelle[] = {
        {"E", 12, 0, QStringLiteral("  befreit  "), QStringLiteral("befreit") + s(23)},
        {"E", 12, 0, QStringLiteral("Zuzahlungsbefreiung laut Bescheid vom Januar"),
         QStringLiteral("Zuzahlungsbefreiung laut Besch")},
        {"E", 12, 10, QStringLiteral("x"), QStringLiteral("10 Euro NFG entrichtet") + s(8)},
        {"G", 12, 0, QStringLiteral("x"), s(30)},
        {"E", 13, 0, QStringLiteral("befreit"), s(30)},
        {"E", 13, 10, QString(), s(30)},
    };
    for (const auto& f : faelle) {
        // The date is built from the year of the case, so `jahr` and `zeitpunkt` of the template
        // agree.
        anlagenkontakt k = kontakt(f.abart, QDateTime(QDate(2000 + f.jahr, 1, 1), QTime(9, 0)));
        k.nf_gebuehr = f.nf;
        k.nf_grund = f.grund;
        EXPECT_EQ(nfgfeld(k), f.feld) << f.abart << f.jahr;
    }
    anlagenkontakt ebm = kontakt("E", QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
    drucksummen d;
    d.punkte = 315;
    d.ergebnis1 = 39.04;
    // 54 hyphens, 15 characters for the points and six for the amount make 75 columns. The bill's
    // version gives up one hyphen for a blank and adds the euro sign after the amount.
    EXPECT_EQ(summenzeile(ebm, d), s(54) + QStringLiteral("  315Pkt.: ----") + QStringLiteral(" 39,04"));
    EXPECT_EQ(rechnungssummenzeile(ebm, d),
              s(54) + QStringLiteral("  315Pkt.: --- ") + QString::fromUtf8(" 39,04 €"));
    anlagenkontakt goae = kontakt("G", QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
    d.ergebnis1 = 21.44;
    // The contact's total is 21,44 + 25,56 = 47,00. The points left in `d` from the EBM check do
    // not show in a G line.
    d.wegegeld = 25.56;
    d.auslagen = 12.5;  // not part of the contact's total
    EXPECT_EQ(summenzeile(goae, d), s(69) + QStringLiteral(" 47,00"));
    EXPECT_EQ(rechnungssummenzeile(goae, d), s(68) + QString::fromUtf8("  47,00 €"));
    EXPECT_EQ(summenzeile(goae, d).size(), 75);
}

TEST(Anlagenzeilen, ClosingSums) {
    // Fresh sums are zero, and the lines for expenses and fees are then missing, while points and
    // amounts are printed even at 0,00.
    anlagensummen a;
    EXPECT_EQ(schlusszeilen(a), (QStringList{QStringLiteral("Summenwerte der Anlagen 1...0"),
                                             QStringLiteral("Summe der EBM-Punkte:     0,00"),
                                             QString::fromUtf8("Summe der Beträge:        0,00")}));
    // Filled by position: number of annexes, points, amount, expenses, fees. The amount rounds to
    // 1234567,89 and, being ten characters long, runs one column past the other figures.
    a = {12, 3150, 1234567.891, 25, 20};
    EXPECT_EQ(schlusszeilen(a), (QStringList{QStringLiteral("Summenwerte der Anlagen 1...12"),
                                             QStringLiteral("Summe der EBM-Punkte:  3150,00"),
                                             QString::fromUtf8("Summe der Beträge:   1234567,89"),
                                             QStringLiteral("Summe der Auslagen:      25,00"),
                                             QStringLiteral("Summe vereinn. NFG:      20,00")}));
    EXPECT_EQ(rechnungssummezeile(1234.5),
              QStringLiteral("Rechnungssumme ").leftJustified(68, QLatin1Char('.')) +
                  QString::fromUtf8(" 1234,50 €"));
    // indexOf() counts from zero: 68 characters of label and dots, one blank, then the six-column
    // field from index 69. Its first place is blank for 99,50, so the digits begin at 70.
    EXPECT_EQ(rechnungssummezeile(99.5).indexOf(QStringLiteral("99,50")), 70) << "in columns 70-75";
}

}  // namespace
}  // namespace kalvera
