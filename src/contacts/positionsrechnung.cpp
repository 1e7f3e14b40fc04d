/*
 * Computes a contact's position rows and their totals. zeilenregeln() has to run before
 * summieren(), which adds up the results stored in the rows and recalculates none of them;
 * druckrechnung() does both in that order and adds the travel fee for GOÄ.
 */
#include "contacts/positionsrechnung.h"

#include <cmath>

#include "daten/positionsfelder.h"
#include "platform/text/rounding.h"

namespace kalvera {

namespace {

// Compares after rounding to the stored decimals, so that tiny binary differences between a stored
// and a computed multiplier do not count.
bool gleicherfaktor(double a, double b) {
    return text::roundHalfAway(a, positionsfelder::faktorstellen) ==
           text::roundHalfAway(b, positionsfelder::faktorstellen);
}

}  // namespace

std::optional<double> kkfaktorwert(const QString& ckkfaktor) {
    QString t = ckkfaktor.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return text::roundHalfAway(v, positionsfelder::faktorstellen);
}

QString zeilenregeln(std::vector<positionszeile>& zeilen, gebuehrenordnung ordnung,
                     const faktorwechsel* wechsel) {
    using text::roundHalfAway;
    QString letzterschluessel;
    int zaehler = 0;
    for (auto& z : zeilen) {
        // The number follows the place in the vector and overwrites the old one, so the rows must
        // arrive sorted.
        z.pos = ++zaehler;
        letzterschluessel = z.ckey;
        // With `bisher` 1.8 and `neu` 2.0, rows at 2.3 or 1.8 go to 2.0, while a row set to 3.5 by
        // hand stays.
        if (ordnung == gebuehrenordnung::goae && wechsel && !z.auslagenzeile() &&
            (gleicherfaktor(z.faktor, standardfaktor) || gleicherfaktor(z.faktor, wechsel->bisher))) {
            z.faktor = roundHalfAway(wechsel->neu, positionsfelder::faktorstellen);
        }
        const double e1 = ordnung == gebuehrenordnung::ebm ? z.anz * z.betrag : z.anz * z.betrag * z.faktor;
        z.ergebnis1 = roundHalfAway(e1, positionsfelder::betragsstellen);
        // Works on the rounded first result: 2 x 10.72 x 2.3 = 49.312 becomes 49.31, and with -15
        // percent 41.9135 becomes 41.91.
        z.ergebnis2 = roundHalfAway(z.ergebnis1 * (100 + z.abzugproz) / 100, positionsfelder::betragsstellen);
    }
    return letzterschluessel;
}

positionssummen summieren(const std::vector<positionszeile>& zeilen) {
    positionssummen s;
    for (const auto& z : zeilen) {
        ++s.anzahl;
        s.ergebnis1 += z.ergebnis1;
        s.ergebnis2 += z.ergebnis2;
        s.auslagen += z.anz * z.auslagen;
        s.punkte += z.anz * z.pkt;
    }
    return s;
}

drucksummen druckrechnung(std::vector<positionszeile>& zeilen, int art, const wegegeldsaetze& saetze,
                          const druckkontakt& kontakt) {
    drucksummen d;
    if (art != 2 && art != 3) return d;
    const auto ordnung = art == 2 ? gebuehrenordnung::ebm : gebuehrenordnung::goae;
    zeilenregeln(zeilen, ordnung, nullptr);
    const positionssummen s = summieren(zeilen);
    d.pos = s.anzahl;
    d.ergebnis1 = s.ergebnis1;
    d.ergebnis2 = s.ergebnis2;
    d.punkte = s.punkte;
    if (art == 3) {
        d.auslagen = s.auslagen;
        d.wegegeld = wegegeld(saetze, kontakt.stunde, kontakt.km_haus, kontakt.patienten);
    }
    return d;
}

QString summentext(double betrag) {
    double r = text::roundHalfAway(betrag, 2);
    if (r == 0) r = 0;  // no "-0,00"
    return QString::number(r, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace kalvera
