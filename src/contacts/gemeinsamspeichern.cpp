#include "contacts/gemeinsamspeichern.h"

#include "platform/tables/cursor.h"

namespace kalvera {

// The engine stores one alias per transaction. Every row these changes touch is locked while it is
// buffered, so a conflict with another workstation shows before anything is stored; what is left is a
// failure of the storage itself. The callers order the aliases so that a change stopped half-way is
// completed by saving again: replacing a contact's stored positions and writing its record repeat
// without harm, and the one change that must not repeat (the history copy) comes last.
Status gemeinsamspeichern(const std::vector<tables::Cursor*>& cursors) {
    for (auto* c : cursors)
        if (Status s = c->commit(); !s) return s;
    return Status::ok();
}

}  // namespace kalvera
