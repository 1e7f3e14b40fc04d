#pragma once
// The store of a contact's positions in `lfdposit`: its old rows are marked deleted and the working rows
// appended under the contact's own running number. The changes stay in the alias's buffer; the save
// stores them together with the contact record.

#include <vector>

#include "contacts/positionszeile.h"
#include "platform/result.h"

namespace kalvera {

namespace tables {
class Cursor;
}

Status lfdpositfortschreiben(tables::Cursor& lfdposit, const std::vector<positionszeile>& zeilen,
                             long long lfdnrx);

}  // namespace kalvera
