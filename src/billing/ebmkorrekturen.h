#pragma once
// EBM corrections of the contacts window: the points of the on-call first contact 01210 by the contact
// date, and the renaming of 01206 to 01207 in the catalogue.

#include <QString>

namespace kalvera {

// Points of 01210 for a contact date "dd.mm.yyyy" (year in characters 7 to 10, month in 4 to 5): 120 from
// April 2016 on, 127 before (an empty or unreadable text counts as before).
int punkte1210(const QString& datumstext);

inline const QString ebm01207leistung =
    QStringLiteral("01207 - Abkl.-pauschale  nachts, an Wo.-enden u. Feiertagen");

}  // namespace kalvera
