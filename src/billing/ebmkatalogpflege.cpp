/*
 * Works out two EBM corrections, a renamed row and the points of 01210, and returns them without
 * writing anything.
 */
#include "billing/ebmkatalogpflege.h"

#include "billing/ebmkorrekturen.h"
#include "frame/datumtext.h"
#include "platform/ui/clock.h"

namespace kalvera {

std::optional<ebmzeile> ebmanpassung(const ebmkatalog& katalog, const ui::Clock& uhr) {
    if (uhr.today().year() - 2000 != 17) return std::nullopt;
    const auto i = katalog.erstermitpraefix(QStringLiteral("01206"));
    if (!i) return std::nullopt;
    // Works on a copy: the fields not set below keep the values of the 01206 row.
    ebmzeile z = katalog.zeile(*i);
    z.cebmkey = QStringLiteral("01207");
    z.leistung = ebm01207leistung;
    return z;
}

int modify1210(const QString& kontaktdatumstext, const ui::Clock& uhr) {
    QDate d = QDate::fromString(kontaktdatumstext.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid()) d = uhr.today();
    return punkte1210(datumstext(d));
}

}  // namespace kalvera
