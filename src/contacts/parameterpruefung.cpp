/*
 * Checks one settings record and answers with the first message that refuses it. The twelve amount
 * fields come first, in the order of the list, then the browser path. It reads the cursor's
 * current row and changes nothing, so the caller decides whether to store.
 */
#include "contacts/parameterpruefung.h"

#include <QDir>

#include "frame/services/tabellenwerte.h"

namespace kalvera {

std::optional<QString> parameterfehler(const tables::Cursor& p) {
    struct betrag {
        const char* feld;
        const char* text;
        bool nullerlaubt;
    };
    static const betrag betraege[] = {
        {"ct_punkt", "Punktbewertung", false},
        {"wg2tag", "Wegegeld 0 bis 2 km Tag", false},
        {"wg2nacht", "Wegegeld 0 bis 2 km Nacht", false},
        {"wg25tag", "Wegegeld 2 bis 5 km Tag", false},
        {"wg25nacht", "Wegegeld 2 bis 5 km Nacht", false},
        {"wg510tag", "Wegegeld 5 bis 10 km Tag", false},
        {"wg510nacht", "Wegegeld 5 bis 10 km Nacht", false},
        {"wg1025tag", "Wegegeld 10 bis 25 km Tag", false},
        {"wg1025nach", "Wegegeld 10 bis 25 km Nacht", false},
        {"wg26", "Reiseentschädigung Euro/km", false},
        {"abw_bis8", "Abwesenheit bis 8h", true},
        {"abw_ab8", "Abwesenheit über 8h", true},
    };
    // With several wrong amounts the first in the list is named. A value of 0 is refused for
    // `wg26` but passes for `abw_bis8`; -1 is refused for both.
    for (const auto& b : betraege) {
        const double v = zahlvon(p, b.feld);
        if (v < 0 || (!b.nullerlaubt && v == 0))
            return QStringLiteral("%1: der Betrag muss größer als 0 sein!").arg(QString::fromUtf8(b.text));
    }
    // A blank path passes; whether the program exists is not checked.
    const QString browser = textvon(p, "browserexe").trimmed();
    if (!browser.isEmpty() && !QDir::isAbsolutePath(browser))
        return QStringLiteral("Browser.exe: bitte den vollständigen Pfad des Browserprogramms eintragen!");
    return std::nullopt;
}

}  // namespace kalvera
