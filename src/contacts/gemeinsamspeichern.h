#pragma once
// Stores the buffered changes of several aliases of one database, in the order given; the first failure
// stops it and is answered (the failing alias and those after it keep their buffers).

#include <vector>

#include "platform/result.h"

namespace kalvera {

namespace tables {
class Cursor;
}

Status gemeinsamspeichern(const std::vector<tables::Cursor*>& cursors);

}  // namespace kalvera
