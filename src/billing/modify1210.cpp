/*
 * Turns the date text into points through punkte1210; text that is no real date, such as a 31st of
 * February, counts as today.
 */
#include "billing/modify1210.h"

#include <QDate>

#include "billing/ebmkorrekturen.h"
#include "frame/texts/kalenderblatt.h"
#include "platform/uicore/clock.h"

namespace kalvera {

int modify1210(const QString& kontaktdatumstext, const ui::Clock& uhr) {
    QDate d = QDate::fromString(kontaktdatumstext.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid()) d = uhr.today();
    return punkte1210(datumstext(d));
}

}  // namespace kalvera
