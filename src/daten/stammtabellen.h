#pragma once
// Catalogue and seed tables of the start-up: the funeral homes `adressen`, the private insurers `kkassen`
// with their GOÄ multipliers, the EBM catalogue `ebm` and the GOÄ catalogue `goae`.

#include <vector>

#include "platform/tables/tabledef.h"

namespace kalvera::daten {

tables::TableDef adressen();
tables::TableDef kkassen();
tables::TableDef ebm();
// Read in record order, which is the order of the fee schedule.
tables::TableDef goae();
std::vector<tables::TableDef> stammtabellen();
// The imported GOÄ text that the converter goaetextverarbeiten turns into catalogue rows: one line of the
// text per row in `t1` to `t3`, and the catalogue columns of goae that it fills. A free table of its own,
// not part of the data folder.
tables::TableDef goaetext();

struct adresszeile {
    const char* ad1;
    const char* ad2;
    const char* ad3;
    const char* strasse;
    const char* plz_ort;
};
// The seed rows of adressen (demo funeral homes of the region).
const std::vector<adresszeile>& adressen_zeilen();

struct kassenzeile {
    const char* kasse;
    double faktor;
};
// The seed rows of kkassen, in the order they are inserted.
const std::vector<kassenzeile>& kkassen_zeilen();

}  // namespace kalvera::daten
