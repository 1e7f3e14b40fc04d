#pragma once
// Stores the buffered changes of several aliases of one database as one change: either all of them
// reach the tables, or none does and every buffer stays as it was.

#include <vector>

#include "platform/result.h"

namespace kalvera {

namespace tables {
class Cursor;
}

Status gemeinsamspeichern(const std::vector<tables::Cursor*>& cursors);

}  // namespace kalvera
