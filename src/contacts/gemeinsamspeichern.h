#pragma once
// Stores the buffered changes of several aliases of one database in one transaction: all or nothing; on a
// failure every alias keeps its buffer.

#include <string>
#include <vector>

#include "platform/result.h"

namespace kalvera {

namespace tables {
class Cursor;
}

Status gemeinsamspeichern(const std::vector<tables::Cursor*>& cursors);
// The same for new rows under a running number: `provisional` in `feld` of every new row becomes the next
// running number of `tabelle`, taken in the same transaction. Answers the number taken.
Result<double> gemeinsamspeichern(const std::vector<tables::Cursor*>& cursors, const tables::Cursor& tabelle,
                                  const std::string& feld, double provisional);

}  // namespace kalvera
