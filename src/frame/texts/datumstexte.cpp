/*
 * Rearranges dates that are already written as text and widens short years, working purely on
 * character positions: separator at 2, second part at 3, year from 6. The overloads for text::Date
 * first write the date in the given format and pass that text on, except for an empty date, whose
 * text goes out untouched. The visit time and the ages are worked out from real date values
 * instead.
 */
#include "frame/texts/datumstexte.h"

namespace kalvera {

namespace {

// The character at position 2 tells the order: a dot means day first, anything else is taken as
// month first.
bool tagZuerst(const QString& text) { return text.size() > 2 && text.at(2) == QLatin1Char('.'); }

QString jahrTeil(const QString& text) {
    QString jahr = text.mid(6);
    while (jahr.endsWith(QLatin1Char(' '))) jahr.chop(1);
    return jahr;
}

}  // namespace

QString DTOC2000(const QString& datumstext) {
    QString text = datumstext.trimmed();
    // "05.03.24" has 8 characters: "05.03." + "20" + "24" gives "05.03.2024"; a text of any other
    // length is only trimmed.
    if (text.size() == 8) text = text.left(6) + QStringLiteral("20") + text.right(2);
    return text;
}

QString dd(const QString& datumstext) {
    if (datumstext.isEmpty() || tagZuerst(datumstext)) return datumstext;
    return datumstext.mid(3, 2) + QLatin1Char('.') + datumstext.left(2) + QLatin1Char('.') +
           jahrTeil(datumstext);
}

QString ddf(const QString& datumstext) { return dd(datumstext); }
QString ddi(const QString& datumstext) { return dd(datumstext); }
QString dds(const QString& datumstext) { return dd(datumstext); }

QString dde(const QString& datumstext) {
    if (datumstext.isEmpty()) return datumstext;
    if (tagZuerst(datumstext))
        return datumstext.mid(3, 2) + QLatin1Char('/') + datumstext.left(2) + QLatin1Char('/') +
               jahrTeil(datumstext);
    return datumstext.left(2) + QLatin1Char('/') + datumstext.mid(3, 2) + QLatin1Char('/') +
           jahrTeil(datumstext);
}

namespace {
QString alsText(const text::Date& datum, const text::Formats& format) {
    return QString::fromStdString(text::dateText(datum, format));
}
}  // namespace

QString DTOC2000(const text::Date& datum, const text::Formats& format) {
    return datum.empty() ? alsText(datum, format) : DTOC2000(alsText(datum, format));
}

QString dd(const text::Date& datum, const text::Formats& format) {
    return datum.empty() ? alsText(datum, format) : dd(alsText(datum, format));
}

QString dde(const text::Date& datum, const text::Formats& format) {
    return datum.empty() ? alsText(datum, format) : dde(alsText(datum, format));
}

QString besuchszeit(const QDateTime& zeitpunkt) {
    const QString text = zeitpunkt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    // "05.03.2024 14:30:00" gives "05.03." and, from position 11, "14:30".
    return text.left(6) + QLatin1Char(' ') + text.mid(11, 5);
}

int behandlungsalter(const QDate& geburtsdatum, const QDate& behandlungsdatum) {
    int alter = behandlungsdatum.year() - geburtsdatum.year();
    // Born 15.08.1980, treated 14.08.2024: 44 years apart, less one because the birthday is still
    // to come, so 43.
    if (behandlungsdatum.month() < geburtsdatum.month() ||
        (behandlungsdatum.month() == geburtsdatum.month() && behandlungsdatum.day() < geburtsdatum.day()))
        --alter;
    return alter;
}

int behandlungsalter(const text::Date& geburtsdatum, const text::Date& behandlungsdatum) {
    int alter = behandlungsdatum.year - geburtsdatum.year;
    if (behandlungsdatum.month < geburtsdatum.month ||
        (behandlungsdatum.month == geburtsdatum.month && behandlungsdatum.day < geburtsdatum.day))
        --alter;
    return alter;
}

}  // namespace kalvera
