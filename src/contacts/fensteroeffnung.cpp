/*
 * Derives the values and texts shown at opening from the arguments alone, with the quarter notice
 * taking its digit from quartalvon.
 */
#include "contacts/fensteroeffnung.h"

#include <cmath>

namespace kalvera {

// Needs a valid date, because the month less 1 is the index into the string: August reads index 7,
// which is 3.
int quartalvon(const QDate& heute) {
    static const QString quartale = QStringLiteral("111222333444");
    return quartale.at(heute.month() - 1).digitValue();
}

int jahrvon(const QDate& heute) { return heute.year() - 2000; }

std::optional<QString> quartalswechselhinweis(const QDate& heute) {
    const int m = heute.month();
    if ((m == 1 || m == 4 || m == 7 || m == 10) && heute.day() <= 4)
        return QStringLiteral("Beachten Sie das neue %1.Quartal!").arg(quartalvon(heute));
    return std::nullopt;
}

QString fenstertitel(const QString& kennzeichen, long long pidna) {
    QString mark = kennzeichen;
    mark.remove(QLatin1Char(' '));
    return QStringLiteral("Kalvera (%1) PID: %2").arg(mark).arg(pidna);
}

oeffnungszeitanzeige oeffnungszeit(double initms) {
    const long long ms = std::llround(initms);
    // The unrounded value decides, so 200.4 is shown as 200 ms but already in red.
    if (initms > 200)
        return {QStringLiteral("%1 ms  Virenschutz deakt.!").arg(ms), QStringLiteral("#ff0000"), 318};
    return {QStringLiteral("%1 ms ").arg(ms), QStringLiteral("#808080"), 532};
}

}  // namespace kalvera
