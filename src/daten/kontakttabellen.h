#pragma once
// The contact tables `kontakte` and the history `kontakte1` (the same fields in the same order), the
// positions `positionen` (the working rows of the running program) and `lfdposit` (the stored rows of
// every contact), the settings record `parameter`, and the postcode table `plz_orte` the checks read.

#include <string>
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

// The keys of the contact search, which search tags of `kontakte` keep: names, first names, street, place
// and the digits of the postcode, joined by `kontaktsuchtrenner` so that no hit spans two fields, as
// stored (`gross` false) or upper-cased; and the upper-cased diagnosis.
inline constexpr char kontaktsuchtrenner = '\x01';
std::string kontaktsuchschluessel(bool gross);
std::string diagnosesuchschluessel();

}  // namespace daten
}  // namespace kalvera
