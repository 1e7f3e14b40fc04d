#pragma once
// Where ct, T and fehlertext read their rows: the text tables pv_ct, pv_tt and pv_me of the data folder.

#include <QString>
#include <optional>

#include "platform/result.h"

namespace kalvera {

struct globale;

enum class texttabelle { pv_ct, pv_tt, pv_me };

struct textzeile {
    QString schluessel;  // pv_me: the field fehler as stored, padded to its width
    QString deu;
    QString eng;
    bool zoz = false;  // pv_me only
};

class textquelle {
  public:
    virtual ~textquelle() = default;
    // The row of a key: pv_ct by "CT" + number, pv_tt by the key, pv_me by the upper-cased key. No row is
    // not a failure; a table that cannot be opened is, and has been through the error handler already.
    virtual Result<std::optional<textzeile>> suchen(globale& g, texttabelle tabelle,
                                                    const QString& schluessel) = 0;
};

}  // namespace kalvera
