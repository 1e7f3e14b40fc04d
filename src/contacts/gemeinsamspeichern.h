#pragma once
// Stores the buffered changes of several aliases of one database in one transaction: all or nothing; on a
// failure every alias keeps its buffer.

#include <vector>

#include "platform/result.h"

namespace kalvera {

namespace tables {
class Cursor;
}

Status gemeinsamspeichern(const std::vector<tables::Cursor*>& cursors);

}  // namespace kalvera
