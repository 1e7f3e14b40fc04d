#pragma once
// The GOÄ catalogue as the picker reads it: the rows of table `goae` in record order, which is the order
// of the fee schedule, with the searches of the picker list.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/result.h"

namespace kalvera {

namespace tables {
class Cursor;
}

// The key of the placeholder row on which a service missing from the catalogue is entered.
inline const QString goaeeinzelschluessel = QStringLiteral("9999");

struct goaezeile {
    std::int64_t satznr = 0;  // record number in `goae`
    QString ckey;
    double punkte = 0;
    double euro1 = 0;   // amount at multiplier 1
    double faktor = 0;  // the key's own multiplier, copied into each new row
    QString gtext;
    QString gmem;

    bool auslagen() const { return ckey.startsWith(QLatin1Char('_')); }
    bool einzelleistung() const { return ckey == goaeeinzelschluessel; }
};

class goaekatalog {
  public:
    goaekatalog() = default;
    // The rows in the order given (record order); keys are kept without trailing blanks.
    explicit goaekatalog(std::vector<goaezeile> zeilen);

    bool leer() const { return zeilen_.empty(); }
    int anzahl() const { return static_cast<int>(zeilen_.size()); }
    const goaezeile& zeile(int index) const { return zeilen_.at(static_cast<size_t>(index)); }

    // The first key whose first characters equal `text` (over the text's length); nothing for an empty
    // text or when there is none.
    std::optional<int> erstermitpraefix(const QString& text) const;
    // The keypad's search of row `reihe`: the first key whose first `reihe` characters, trailing blanks
    // not counting, equal `such`. A search text shorter than the row thus matches only the key that
    // consists of exactly that text.
    std::optional<int> tastensuche(int reihe, const QString& such) const;

  private:
    std::vector<goaezeile> zeilen_;
};

// The visible rows of the alias in record order; its record pointer is left as it was.
Result<goaekatalog> goaekatalogladen(tables::Cursor& goae);

}  // namespace kalvera
