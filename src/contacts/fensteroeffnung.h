#pragma once
// What the opening of the contacts window computes: the billing quarter and year of the day it opens,
// the notice at the start of a quarter, the window's caption and the label with the opening time.

#include <QDate>
#include <QString>
#include <optional>

namespace kalvera {

// The digit at the month's place in "111222333444".
int quartalvon(const QDate& heute);
// The calendar year less 2000.
int jahrvon(const QDate& heute);

// "Beachten Sie das neue <q>.Quartal!" on days 1 to 4 of January, April, July and October.
std::optional<QString> quartalswechselhinweis(const QDate& heute);

// "Kalvera (<mark without blanks>) PID: <pid>"
QString fenstertitel(const QString& kennzeichen, long long pidna);

// The opening time on page 1: above 200 ms in red with the advice, else in grey.
struct oeffnungszeitanzeige {
    QString text;
    QString farbe;  // "#rrggbb"
    int links = 0;
};
oeffnungszeitanzeige oeffnungszeit(double initms);

}  // namespace kalvera
