/*
 * Decides whether a code may join the working positions. ebmpruefen runs its tests in a fixed
 * order and returns at the first hit, with the message to show. The exclusion comes first, then
 * the travel-fee test, which ends the check for such codes even without a hit, and last the
 * general repeat test.
 */
#include "contacts/ebmpruefung.h"

namespace kalvera {

namespace {

QString ohneblanks(QString s) {
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

ui::Message mehrfachfrage(const QString& vorhanden, const QString& neu) {
    ui::Message m;
    m.text = vorhanden + QStringLiteral(" ist schon vorhanden!\r\n") + neu +
             QStringLiteral(" trotzdem übernehmen?");
    m.title = QStringLiteral("EBM-Mehrfachprüfung");
    m.buttons = ui::Buttons::YesNo;
    m.icon = ui::Icon::Question;
    return m;
}

}  // namespace

// Compares just the first four characters, so 40228 counts as 4022 and blanks at the end of a
// stored key do not matter.
bool wegegeldziffer(const QString& code) {
    const QString k = code.left(4);
    return k == QStringLiteral("4022") || k == QStringLiteral("4023");
}

ebmbefund ebmpruefen(const QString& code, const std::vector<positionszeile>& zeilen) {
    const QString k = ohneblanks(code);
    ebmbefund b;

    const bool notfallpauschale = k == QStringLiteral("01210") || k == QStringLiteral("01212");
    if (notfallpauschale) {
        for (const auto& z : zeilen) {
            const QString c = ohneblanks(z.ckey);
            if (c == QStringLiteral("01210") || c == QStringLiteral("01212")) {
                b.was = ebmbefund::art::ausgeschlossen;
                b.meldung.text = k + QStringLiteral(" ist ausgeschlossen!\r\n");
                b.meldung.title = QStringLiteral("EBM-Abrechnungsausschluss");
                b.meldung.explains = true;
                return b;
            }
        }
    }

    if (wegegeldziffer(k)) {
        // Set before the loop so that both returns of this branch carry it.
        b.schliesst = true;
        for (const auto& z : zeilen) {
            if (wegegeldziffer(z.ckey)) {
                b.was = ebmbefund::art::nachfragen;
                b.meldung = mehrfachfrage(ohneblanks(z.ckey), k);
                return b;
            }
        }
        return b;
    }

    // A prefix match: 01413 also hits a row stored as 01413A or with trailing blanks.
    for (const auto& z : zeilen) {
        if (z.ckey.startsWith(k)) {
            b.was = ebmbefund::art::nachfragen;
            b.meldung = mehrfachfrage(k, k);
            return b;
        }
    }
    return b;
}

}  // namespace kalvera
