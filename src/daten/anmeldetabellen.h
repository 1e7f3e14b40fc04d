#pragma once
// The users table `nutzer` and the company record `pvxfirma`.

#include <vector>

#include "platform/tables/tabledef.h"

namespace kalvera::daten {

tables::TableDef nutzer();
tables::TableDef pvxfirma();
std::vector<tables::TableDef> anmeldetabellen();

}  // namespace kalvera::daten
