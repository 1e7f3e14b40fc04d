/*
 * Sorts the arguments into the program folder option and up to four positional values, and maps
 * the language switch to a language code.
 */
#include "frame/app/kommandozeile.h"

namespace kalvera {

kommandozeile kommandozeileLesen(const QStringList& argumente) {
    kommandozeile k;
    QStringList positional;
    for (int i = 0; i < argumente.size(); ++i) {
        const QString& a = argumente[i];
        // As the last argument, with no folder behind it, the option falls through and counts as
        // positional.
        if (a == QLatin1String("--programmordner") && i + 1 < argumente.size()) {
            k.programmordner = argumente[++i];
        } else if (a.startsWith(QLatin1String("--programmordner="))) {
            // sizeof includes the closing zero byte: 18 - 1 skips the 17 characters of the prefix.
            k.programmordner = a.mid(int(sizeof("--programmordner=") - 1));
        } else {
            positional << a;
        }
    }
    k.parameterzahl = int(positional.size());
    if (positional.size() > 0) k.apldatei = positional[0];
    if (positional.size() > 1) k.p2 = positional[1];
    if (positional.size() > 2) k.p3 = positional[2];
    if (positional.size() > 3) k.p4 = positional[3];
    return k;
}

QString spracheAusSchalter(const QString& schalter) {
    static const struct {
        const char* schalter;
        const char* sprache;
    } reihe[] = {{"L:D", "deu"}, {"L:E", "eng"}, {"L:F", "fra"}, {"L:I", "ita"}, {"L:S", "spa"}};
    const QString gross = schalter.toUpper();
    // Table order decides, not position in the switch: "l:e l:d" gives "deu".
    for (const auto& r : reihe)
        if (gross.contains(QLatin1String(r.schalter))) return QString::fromLatin1(r.sprache);
    return QStringLiteral("deu");
}

}  // namespace kalvera
