#pragma once
// The test that a new key does not occur yet in the selected table.

#include "platform/tables/value.h"

namespace kalvera {

struct globale;
namespace tables {
class Cursor;
}

// Looks the key up in the current order of the table, deleted rows included. Found and deleted: says so,
// and the first row becomes current; found and not deleted: says so. Answers false when found, else true.
// A failed look-up answers false. The workspace hides deleted rows again afterwards.
bool IndexEindeutig(globale& g, tables::Cursor& tabelle, const tables::Value& schluessel);

}  // namespace kalvera
