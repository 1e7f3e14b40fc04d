/*
 * Reads three sets of seed rows into hashes once, at construction, and answers each later look-up
 * from memory.
 */
#include "frame/seedtexte.h"

#include "daten/seeddateien.h"

namespace kalvera {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

seedtexte::seedtexte() {
    for (const auto& z : seedLesen(seeddatei("pv_ct")).zeilen)
        ct_.insert(q(z[0]), {q(z[0]), q(z[1]), q(z[2])});
    for (const auto& z : seedLesen(seeddatei("pv_tt")).zeilen)
        tt_.insert(q(z[0]), {q(z[0]), q(z[1]), q(z[2])});
    // The hash key is upper case and unpadded, while the row keeps its own spelling padded to ten
    // characters. Look-ups must therefore pass the key without padding.
    for (const auto& z : seedLesen(seeddatei("pv_me")).zeilen)
        me_.insert(q(z[0]).toUpper(), {q(z[0]).leftJustified(10, QLatin1Char(' ')), q(z[1]), q(z[2]),
                                       z[3] == "1" || z[3] == ".T." || z[3] == "true"});
}

Result<std::optional<textzeile>> seedtexte::suchen(globale&, texttabelle tabelle, const QString& schluessel) {
    const auto& m = tabelle == texttabelle::pv_ct ? ct_ : tabelle == texttabelle::pv_tt ? tt_ : me_;
    auto it = m.constFind(tabelle == texttabelle::pv_me ? schluessel.toUpper() : schluessel);
    // An unknown key is a successful answer without a row, not a failure.
    if (it == m.constEnd()) return std::optional<textzeile>();
    return std::optional<textzeile>(*it);
}

}  // namespace kalvera
