/*
 * Checks the arithmetic on position rows: row results, the change of an insurer's multiplier,
 * totals, amounts as text and the totals of a printout. Hand-built rows go through zeilenregeln,
 * which renumbers them and writes the results into the same vector, and summieren is called on
 * rows treated that way. druckrechnung takes untreated rows and decides by the kind of printout
 * what is calculated.
 */
#include "contacts/positionsrechnung.h"

#include <gtest/gtest.h>

#include "platform/text/rounding.h"

namespace kalvera {
namespace {

positionszeile zeile(int pos, const char* ckey, int anz, double betrag, double faktor = 0,
                     double abzugproz = 0, double pkt = 0, double auslagen = 0) {
    positionszeile z;
    z.lfdnr = 12;
    z.pos = pos;
    z.ckey = QString::fromUtf8(ckey);
    z.anz = anz;
    z.betrag = betrag;
    z.faktor = faktor;
    z.abzugproz = abzugproz;
    z.pkt = pkt;
    z.auslagen = auslagen;
    return z;
}

TEST(Zeilenregeln, EbmResultsSurchargeAndNumbering) {
    std::vector<positionszeile> z = {zeile(1, "01210", 1, 15.20), zeile(3, "01223", 2, 4.74, 0, -10),
                                     zeile(7, "01226", 1, 1.07, 0, 50), zeile(8, ".....", 1, 0)};
    // The numbers 1, 3, 7, 8 have gaps and must close up to 1..4. The expected return is the key
    // of the last row.
    EXPECT_EQ(zeilenregeln(z, gebuehrenordnung::ebm, nullptr), QStringLiteral("....."));
    struct Erwartet {
        int pos;
        double e1, e2;
    };
    // The percentage is signed: 2 x 4.74 = 9.48 less 10 % is 8.532, stored as 8.53, while 1.07
    // plus 50 % is 1.605, stored as 1.61. The multiplier of 0 in these rows does not turn the
    // results into zero.
    const Erwartet e[] = {{1, 15.20, 15.20}, {2, 9.48, 8.53}, {3, 1.07, 1.61}, {4, 0, 0}};
    for (size_t i = 0; i < z.size(); ++i) {
        EXPECT_EQ(z[i].pos, e[i].pos) << i;
        EXPECT_DOUBLE_EQ(z[i].ergebnis1, e[i].e1) << i;
        EXPECT_DOUBLE_EQ(z[i].ergebnis2, e[i].e2) << i;
    }
}

TEST(Zeilenregeln, GoaeResultsAreRoundedAsStored) {
    // 1 x 4.66 x 2.3 = 10.718; 1.07 x 2.5 = 2.675 rounds half away from zero; 10.72 x 0.9 = 9.648
    std::vector<positionszeile> z = {zeile(1, "1", 1, 4.66, 2.3, -10), zeile(2, "5", 1, 1.07, 2.5)};
    zeilenregeln(z, gebuehrenordnung::goae, nullptr);
    EXPECT_DOUBLE_EQ(z[0].ergebnis1, 10.72);
    EXPECT_DOUBLE_EQ(z[0].ergebnis2, 9.65);
    EXPECT_DOUBLE_EQ(z[1].ergebnis1, 2.68);
}

TEST(Zeilenregeln, InsurerMultiplier) {
    struct Fall {
        const char* name;
        double zeilenfaktor;
        // First the new insurer's multiplier, then the previous one. A row takes the new value if
        // it stands at 2.3 or at the previous value; any other multiplier counts as chosen for
        // that row and stays.
        faktorwechsel wechsel;
        double erwartet;
    };
    const Fall faelle[] = {
        {"standard row takes the insurer's", 2.3, {1.8, 2.3}, 1.8},
        {"other multiplier stays", 3.5, {1.8, 2.3}, 3.5},
        {"standard insurer changes nothing", 2.3, {2.3, 2.3}, 2.3},
        {"other multiplier stays at standard insurer", 1.15, {2.3, 2.3}, 1.15},
        // a wrongly picked insurer corrected: the rows follow the new one, back to the standard too
        {"previous insurer's follows the new", 2.2, {1.9, 2.2}, 1.9},
        {"previous insurer's back to standard", 2.2, {2.3, 2.2}, 2.3},
        {"standard row after a correction", 2.3, {1.9, 2.2}, 1.9},
        {"unrelated multiplier after a correction", 1.8, {1.9, 2.2}, 1.8},
    };
    for (const auto& f : faelle) {
        std::vector<positionszeile> z = {zeile(1, "1", 2, 4.66, f.zeilenfaktor)};
        zeilenregeln(z, gebuehrenordnung::goae, &f.wechsel);
        EXPECT_DOUBLE_EQ(z[0].faktor, f.erwartet) << f.name;
        // The result has to follow the changed multiplier in the same call: 2 x 4.66 x 1.8 =
        // 16.776, stored as 16.78.
        EXPECT_DOUBLE_EQ(z[0].ergebnis1, text::roundHalfAway(2 * 4.66 * f.erwartet, 2)) << f.name;
    }
}

TEST(Zeilenregeln, ExpensesRowsKeepTheirMultiplier) {
    const faktorwechsel w{1.0, 2.3};
    std::vector<positionszeile> z = {zeile(1, "_1", 1, 0, 1.0, 0, 0, 3.5)};
    zeilenregeln(z, gebuehrenordnung::goae, &w);
    EXPECT_DOUBLE_EQ(z[0].faktor, 1.0);
    // This direction is the telling one: an ordinary row at 1.0 would match the previous
    // multiplier and go to 2.3, but the row with the key "_1" must stay.
    const faktorwechsel zurueck{2.3, 1.0};
    zeilenregeln(z, gebuehrenordnung::goae, &zurueck);
    EXPECT_DOUBLE_EQ(z[0].faktor, 1.0);
}

TEST(Zeilenregeln, PrintingUsesTheStoredMultiplier) {
    std::vector<positionszeile> z = {zeile(1, "1", 1, 4.66, 2.3)};
    zeilenregeln(z, gebuehrenordnung::goae, nullptr);
    EXPECT_DOUBLE_EQ(z[0].faktor, 2.3);
}

TEST(Summen, OfTheRows) {
    std::vector<positionszeile> z = {zeile(1, "1", 2, 4.66, 2.3, 0, 80, 1.25),
                                     zeile(2, "_a", 3, 0, 1, 0, 0, 0.5)};
    zeilenregeln(z, gebuehrenordnung::goae, nullptr);
    const positionssummen s = summieren(z);
    // Counts rows, not the quantities 2 and 3. The amount is 2 x 4.66 x 2.3 = 21.436, rounded to
    // 21.44; points and expenses are multiplied by the quantity.
    EXPECT_EQ(s.anzahl, 2);
    EXPECT_DOUBLE_EQ(s.ergebnis1, 21.44);
    EXPECT_DOUBLE_EQ(s.auslagen, 2 * 1.25 + 3 * 0.5);
    EXPECT_DOUBLE_EQ(s.punkte, 160);

    const positionssummen leer = summieren({});
    EXPECT_EQ(leer.anzahl, 0);
    EXPECT_EQ(summentext(leer.ergebnis1), QStringLiteral("0,00"));
}

TEST(Summen, Text) {
    // A tiny negative amount must not print as "-0,00", 2.675 has no exact binary form and still
    // rounds up, and thousands get no separator.
    const std::pair<double, const char*> faelle[] = {{0, "0,00"},       {-0.001, "0,00"},
                                                     {2.675, "2,68"},   {1234.5, "1234,50"},
                                                     {-12.3, "-12,30"}, {165.852, "165,85"}};
    for (const auto& [v, t] : faelle) EXPECT_EQ(summentext(v), QString::fromUtf8(t)) << v;
}

TEST(Kkfaktor, TextWithDecimalComma) {
    EXPECT_DOUBLE_EQ(*kkfaktorwert("2,3"), 2.3);
    EXPECT_DOUBLE_EQ(*kkfaktorwert("2,300"), 2.3);
    EXPECT_DOUBLE_EQ(*kkfaktorwert("1,800"), 1.8);
    EXPECT_DOUBLE_EQ(*kkfaktorwert("10,50"), 10.5);
    // Unreadable text gives no value instead of 0, so a caller can tell it from a real multiplier.
    EXPECT_FALSE(kkfaktorwert("").has_value());
    EXPECT_FALSE(kkfaktorwert("x").has_value());
}

TEST(Druckrechnung, ByKind) {
    wegegeldsaetze s;
    s.wg25nacht = 10.23;
    s.wg25tag = 6.65;
    // Hour, distance and number of patients. Hour 21 selects the night rate, hour 10 further down
    // the day rate.
    const druckkontakt nachts{21, 3.0, 2};
    // Each kind gets fresh rows, since druckrechnung may change them. They start at number 4 to
    // show whether renumbering took place.
    auto zeilen = [] { return std::vector<positionszeile>{zeile(4, "1", 2, 4.66, 2.3, 0, 80, 1.25)}; };

    auto goae = zeilen();
    const drucksummen g = druckrechnung(goae, 3, s, nachts);
    EXPECT_EQ(goae[0].pos, 1);
    EXPECT_EQ(g.pos, 1);
    EXPECT_DOUBLE_EQ(g.ergebnis1, 21.44);
    EXPECT_DOUBLE_EQ(g.auslagen, 2.5);
    EXPECT_DOUBLE_EQ(g.punkte, 160);
    EXPECT_DOUBLE_EQ(g.wegegeld, 10.23 / 2);

    auto ebm = zeilen();
    // Kind 2 leaves the multiplier out (2 x 4.66 = 9.32) and has neither expenses nor travel fee,
    // but keeps the points.
    const drucksummen e = druckrechnung(ebm, 2, s, nachts);
    EXPECT_DOUBLE_EQ(e.ergebnis1, 9.32);
    EXPECT_DOUBLE_EQ(e.punkte, 160);
    EXPECT_DOUBLE_EQ(e.auslagen, 0);
    EXPECT_DOUBLE_EQ(e.wegegeld, 0);

    auto andere = zeilen();
    // Kind 1 calculates nothing: the totals stay 0 and the row keeps its number 4.
    const drucksummen a = druckrechnung(andere, 1, s, nachts);
    EXPECT_EQ(a.pos, 0);
    EXPECT_DOUBLE_EQ(a.ergebnis1, 0);
    EXPECT_EQ(andere[0].pos, 4);

    // A stored contact without patients is printed with the fee undivided.
    auto ohne = zeilen();
    EXPECT_DOUBLE_EQ(druckrechnung(ohne, 3, s, {10, 3.0, 0}).wegegeld, 6.65);
}

}  // namespace
}  // namespace kalvera
