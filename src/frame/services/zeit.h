#pragma once
// The current time as the program's texts and tables use it.

#include <QDateTime>
#include <QString>

namespace kalvera {

struct globale;

// The current date and time with whole seconds.
QDateTime zeitpunkt(const globale& g);

// Whole minutes from a time of day "hh:mm" to the current time of day; the date is not considered, so a
// time later than now gives a negative number.
int diffminuten(const globale& g, const QString& uhrzeit);

}  // namespace kalvera
