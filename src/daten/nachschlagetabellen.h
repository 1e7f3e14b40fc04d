#pragma once
// The catalogues of the contacts window's look-ups (streets, insurers, places, doctors, ICD diagnoses,
// emergency-fee reasons) and the two working tables of the place look-up, which belong to one running
// program and live in its working folder.

#include <vector>

#include "platform/tables/tabledef.h"

namespace kalvera::daten {

tables::TableDef strassen();
tables::TableDef kassen();
tables::TableDef orte();
tables::TableDef aerzte();
tables::TableDef icd();
tables::TableDef gebuehren();
// The shared catalogues above.
std::vector<tables::TableDef> nachschlagetabellen();

// Working tables of the place look-up (free tables of the running program).
tables::TableDef ortsliste();
tables::TableDef ortcursor();

}  // namespace kalvera::daten
