#pragma once
// The contact tables `kontakte` and the history `kontakte1` (the same fields in the same order), the
// positions `positionen` (the working rows of the running program) and `lfdposit` (the stored rows of
// every contact), the settings record `parameter`, and the postcode table `plz_orte` the checks read.

#include <vector>

#include "platform/tables/tabledef.h"

namespace kalvera {

// Decimals of the position fields, so that code computing a stored value rounds it as the field does.
namespace positionsfelder {
inline constexpr int betragsstellen = 2;  // betrag, ergebnis1, ergebnis2, auslagen
inline constexpr int faktorstellen = 3;   // faktor
inline constexpr int prozentstellen = 2;  // abzugproz
}  // namespace positionsfelder

namespace daten {

tables::TableDef kontakte();
tables::TableDef kontakte1();
tables::TableDef positionen();
tables::TableDef lfdposit();
tables::TableDef parameter();
tables::TableDef plz_orte();
std::vector<tables::TableDef> kontakttabellen();

}  // namespace daten
}  // namespace kalvera
