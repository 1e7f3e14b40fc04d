#pragma once
// Date texts of the shared library: the widened invoice date, the per-language forms of the company
// settings, the visit time and the age at treatment.

#include <QDate>
#include <QDateTime>
#include <QString>

#include "platform/text/germanformat.h"

namespace kalvera {

// The date text as the current date format writes it; a two-digit year ("05.03.24") is widened to
// "20" and those digits. An empty date text stays empty.
QString DTOC2000(const QString& datumstext);

// German, French, Italian and Spanish order: day.month.year. A text in month/day/year order is
// rearranged, a text in day.month.year order is returned unchanged.
QString dd(const QString& datumstext);
QString ddf(const QString& datumstext);
QString ddi(const QString& datumstext);
QString dds(const QString& datumstext);
// English order: month/day/year from either order.
QString dde(const QString& datumstext);

// The same for a date written in the given format; an empty date gives its empty date text.
QString DTOC2000(const text::Date& datum, const text::Formats& format);
QString dd(const text::Date& datum, const text::Formats& format);
QString dde(const text::Date& datum, const text::Formats& format);

// "dd.mm. hh:mm" of a time stamp.
QString besuchszeit(const QDateTime& zeitpunkt);

// Completed years on the treatment date.
int behandlungsalter(const QDate& geburtsdatum, const QDate& behandlungsdatum);
int behandlungsalter(const text::Date& geburtsdatum, const text::Date& behandlungsdatum);

}  // namespace kalvera
