#pragma once
// A catalogue read whole into rows, in the cursor's order; the cursor stands where it stood afterwards.

#include <cstdint>
#include <vector>

#include "platform/result.h"
#include "platform/tables/cursor.h"

namespace kalvera {

template <class Zeile, class Lesen>
Result<std::vector<Zeile>> katalogzeilen(tables::Cursor& c, Lesen zeilelesen) {
    const std::int64_t merken = c.eof() ? 0 : c.recno();
    std::vector<Zeile> zeilen;
    Status s = c.top();
    while (s && !c.eof()) {
        Zeile z = zeilelesen(c);
        z.satznr = c.recno();
        zeilen.push_back(std::move(z));
        s = c.skip(1);
    }
    if (merken > 0) {
        if (Status zurueck = c.goTo(merken); s && !zurueck) return zurueck;
    }
    if (!s) return s;
    return zeilen;
}

}  // namespace kalvera
