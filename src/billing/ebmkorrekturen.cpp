/*
 * Picks the points of 01210 by character position; an unreadable year turns into 0 and so gives
 * 127.
 */
#include "billing/ebmkorrekturen.h"

namespace kalvera {

int punkte1210(const QString& datumstext) {
    const int jahr = datumstext.mid(6, 4).trimmed().toInt();
    const int monat = datumstext.mid(3, 2).trimmed().toInt();
    const bool abapril2016 = jahr > 2016 || (jahr == 2016 && monat > 3);
    return abapril2016 ? 120 : 127;
}

}  // namespace kalvera
