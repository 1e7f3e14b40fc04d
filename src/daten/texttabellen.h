#pragma once
// The text tables: pv_ct (numbered interface texts), pv_tt (tool tips by key), pv_me (messages by key),
// each with a German and an English column, and their seed rows.

#include <memory>
#include <vector>

#include "platform/result.h"
#include "platform/tables/tabledef.h"

namespace kalvera {

namespace tables {
class Database;
}

// Width of the key field fehler of pv_me.
inline constexpr int fehlerbreite = 15;

std::vector<tables::TableDef> texttabellen();

// Creates the text tables when missing and adds every seed row whose key is not there yet; rows the
// installation changed stay as they are.
Status textzeilenErgaenzen(const std::shared_ptr<tables::Database>& db);

}  // namespace kalvera
