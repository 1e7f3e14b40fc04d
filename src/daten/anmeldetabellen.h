#pragma once
// The users table `nutzer` and the company record `pvxfirma`, and the layout of the user's own address
// history.

#include <vector>

#include "platform/tables/tabledef.h"

namespace kalvera::daten {

tables::TableDef nutzer();
tables::TableDef pvxfirma();
std::vector<tables::TableDef> anmeldetabellen();
// The addresses the user's browser form visited (urlhist_<mark> in the user's temporary folder): the
// address and when it was last visited.
tables::TableDef urlhist();

}  // namespace kalvera::daten
