#include "frame/services/zeit.h"

#include "frame/context/globale.h"
#include "platform/uicore/clock.h"

namespace kalvera {

namespace {
// A number as the program reads one from a text: leading blanks, then digits; 0 when none.
int zahl(const QString& s) {
    int i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
    int n = 0;
    for (; i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i)
        n = n * 10 + (s[i].unicode() - '0');
    return n;
}
}  // namespace

QDateTime zeitpunkt(const globale& g) {
    QDateTime t = g.uhr ? g.uhr->now() : QDateTime::currentDateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

int diffminuten(const globale& g, const QString& uhrzeit) {
    const QTime jetzt = zeitpunkt(g).time();
    return (jetzt.hour() - zahl(uhrzeit.mid(0, 2))) * 60 + jetzt.minute() - zahl(uhrzeit.mid(3, 2));
}

}  // namespace kalvera
