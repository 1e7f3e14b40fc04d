#pragma once
// Reads the EBM catalogue `ebm` for the picker, in code order.

#include "contacts/ebmkatalog.h"
#include "platform/result.h"

namespace kalvera {

namespace tables {
class Cursor;
}

// The visible rows of the alias; its record pointer and order are left as they were.
Result<ebmkatalog> ebmkatalogladen(tables::Cursor& ebm);

}  // namespace kalvera
