/*
 * Turns field values into corrected values or display text without any state of its own; today's
 * date comes in as an argument, and only letztediagnose builds on another function here,
 * alterstext.
 */
#include "contacts/ebmseitenregeln.h"

namespace kalvera {

uhrzeit minutenueberlauf(uhrzeit z) {
    // The excess is dropped, not carried: 23:60 and 23:75 both give 0:00, and 0:-5 gives 23:55.
    if (z.minute >= 60) {
        z.minute = 0;
        z.stunde = z.stunde >= 23 ? 0 : z.stunde + 1;
    } else if (z.minute < 0) {
        z.minute = 55;
        z.stunde = z.stunde <= 0 ? 23 : z.stunde - 1;
    }
    return z;
}

QDate geburtsdatumkorrigiert(const QDate& gebdat, const QDate& heute) {
    if (!gebdat.isValid() || gebdat.year() <= heute.year()) return gebdat;
    // 29 February of a year whose century year is no leap year has no counterpart; the day before then.
    QDate d(gebdat.year() - 100, gebdat.month(), 1);
    return d.addDays(std::min(gebdat.day(), d.daysInMonth()) - 1);
}

// Both tests are made before either copy, so two filled or two empty names stay as they are.
aerztenamen namensgleichsetzung(aerztenamen a) {
    const bool w = !a.weiterarzt.trimmed().isEmpty();
    const bool v = !a.vertragsarzt.trimmed().isEmpty();
    if (v && !w) a.weiterarzt = a.vertragsarzt;
    if (w && !v) a.vertragsarzt = a.weiterarzt;
    return a;
}

bool plzvorgabenoetig(const QString& plztext) {
    const QString t = plztext.trimmed();
    return t.isEmpty() || t == QStringLiteral("0");
}

// The number is the plain difference of the years, hence the age reached this year. Born
// 10.05.1960, the text on 09.05.2024 is " wird 64 Jahre alt", a day later " wird heute 64 Jahre
// alt", then " ist 64 Jahre alt".
QString alterstext(const QDate& gebdat, const QDate& heute) {
    QString art;
    if (heute.month() < gebdat.month() || (heute.month() == gebdat.month() && heute.day() < gebdat.day()))
        art = QStringLiteral(" wird ");
    else if (heute.month() == gebdat.month() && heute.day() == gebdat.day())
        art = QStringLiteral(" wird heute ");
    else
        art = QStringLiteral(" ist ");
    return art + QString::number(heute.year() - gebdat.year()) + QStringLiteral(" Jahre alt");
}

QString letztediagnose(const QDateTime& historienzeitpunkt, const QString& historiendiagnose,
                       const QDate& gebdat, const QString& bisherigediagnose, const QDate& heute) {
    return QStringLiteral("letzter Kontakt: ") +
           historienzeitpunkt.toString(QStringLiteral("dd.MM.yy hh:mm:ss")) + alterstext(gebdat, heute) +
           QLatin1Char('\n') + historiendiagnose + QLatin1Char('\n') + QStringLiteral("---------") +
           QLatin1Char('\n') + bisherigediagnose.trimmed();
}

}  // namespace kalvera
