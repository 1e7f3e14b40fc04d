#pragma once
// The contact tables `kontakte` and the history `kontakte1` (the same fields in the same order), the
// positions `positionen` (the working rows of the running program) and `lfdposit` (the stored rows of
// every contact), the settings record `parameter`, and the postcode table `plz_orte` the checks read.

#include <vector>

#include "daten/positionsfelder.h"
#include "platform/tables/tabledef.h"

namespace kalvera {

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
