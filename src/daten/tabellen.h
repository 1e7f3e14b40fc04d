#pragma once
// The definitions of the application's tables and their index tags. Each group of tables has a file of its
// own with a function answering its definitions; tabellendefinitionen() joins them.

#include <vector>

#include "platform/tables/tabledef.h"

namespace kalvera {

std::vector<tables::TableDef> tabellendefinitionen();

}  // namespace kalvera
