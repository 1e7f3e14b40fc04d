#pragma once
// The range popups of the billing texts: the spinners start at the current contact (`lfdvon`) and, for the
// annex, at the last contact of the table's order (`lfdbis`; the integrated-care popup starts both at the
// current one), and are limited to the first and the last contact's running number. The table stays on
// its contact.

#include "platform/result.h"

namespace kalvera {

namespace tables {
class Cursor;
}

struct lfdbereich {
    long long lfdvon = 0;
    long long lfdbis = 0;
    long long untergrenze = 0;
    long long obergrenze = 0;
};
enum class bereichsart { anlage, iv };
Result<lfdbereich> bereichoeffnen(tables::Cursor& kontakte, bereichsart art);

}  // namespace kalvera
