#pragma once
// The date texts of the date picker: completion and check of a typed date, the day cells of a month
// sheet and its title. Dates are written day.month.year with two-digit day and month and a four-digit
// year, the form the rest of the program reads at fixed character positions.

#include <QDate>
#include <QString>
#include <array>

namespace kalvera {

// Outcome of the check of a typed date.
struct datumpruefung {
    bool gueltig = false;
    QString text;     // the field's text afterwards
    QDate datum;      // the date read, when gueltig
    QString hinweis;  // the note shown when the date is refused
};

// Completes a short year of "day.month.year" (none: `aktuellesjahr`; 1 digit: 200x; 2 digits: 20xx below
// 50, else 19xx; 3 digits: 0xxx) and reads the date. An accepted date comes back as dd.mm.yyyy.
datumpruefung datumvervollstaendigen(const QString& eingabe, int aktuellesjahr);

// dd.mm.yyyy
QString datumstext(const QDate& d);

// Day cells of the month sheet: six week rows of seven weekdays, Monday first; a cell holds the day
// right-aligned in two characters (" 1" ... "31") or is empty.
using monatsblatt = std::array<std::array<QString, 7>, 6>;
monatsblatt tagestexte(int jahr, int monat);

enum class tagesfarbe { schwarz, blau, rot };
using monatsfarben = std::array<std::array<tagesfarbe, 7>, 6>;
// The cell of `datum` blue, the other Sundays from the first of the month on red, the rest black.
monatsfarben tagesfarben(const QDate& datum);

// German month name, a blank and the four-digit year ("März 2024", "Januar 0100"); empty for no date.
QString monatstitel(const QDate& d);

}  // namespace kalvera
