#pragma once
// Commands of the navigation toolbar and small notices: calendar, pocket calculator, reports, progress.

#include <QDate>
#include <QString>

#include "platform/result.h"

namespace kalvera {

struct globale;
class formverzeichnis;
namespace os {
class Processes;
}

// The calendar window on today's date, or on the given date; the main workspace writes dates with
// four-digit years from then on.
void termine(globale& g);
void datumzeigen(globale& g, const QDate& datum);

// Starts the pocket calculator "calc.exe" of the program folder and does not wait for it.
Status rechner(globale& g, os::Processes& prozesse);

// The report button: opens the print form with the chosen report for the active form. The program offers
// no report, so nothing is chosen and nothing opens.
void berichte(globale& g, const formverzeichnis& v);

// The note "... nn% ..." that stays while the code goes on.
void fortschritt(globale& g, int prozent);

// Writes the bitmap back from its gzip copy and says whether it worked.
Result<QString> pgz_to_bmp(globale& g, const QString& pgzdatei);

}  // namespace kalvera
