/*
 * Writes a multiplier into a fixed five-character field, giving up decimals before giving up the
 * width.
 */
#include "contacts/kkfaktor.h"

#include "platform/text/rounding.h"

namespace kalvera {

QString kkfaktortext(double faktor) {
    constexpr int breite = 5;
    // Each pass rounds the original value: 10.5 gives "10,500", too long, then "10,50". 123456
    // fits nowhere and becomes asterisks.
    for (int stellen = 3; stellen >= 0; --stellen) {
        const double r = text::roundHalfAway(faktor, stellen);
        QString t = QString::number(r, 'f', stellen).replace(QLatin1Char('.'), QLatin1Char(','));
        if (t.size() <= breite) return t.rightJustified(breite);
    }
    return QString(breite, QLatin1Char('*'));
}

}  // namespace kalvera
