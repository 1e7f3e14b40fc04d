#include "contacts/gemeinsamspeichern.h"

#include "platform/tables/cursor.h"

namespace kalvera {

// Every row these changes touch is locked while it is buffered, so a conflict with another workstation
// shows before anything is stored; the engine then writes all aliases in one transaction.
Status gemeinsamspeichern(const std::vector<tables::Cursor*>& cursors) {
    return tables::Cursor::commitTogether(cursors);
}

}  // namespace kalvera
