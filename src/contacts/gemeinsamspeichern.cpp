#include "contacts/gemeinsamspeichern.h"

#include "platform/tables/cursor.h"

namespace kalvera {

Status gemeinsamspeichern(const std::vector<tables::Cursor*>& cursors) {
    for (auto* c : cursors)
        if (Status s = c->commit(); !s) return s;
    return Status::ok();
}

}  // namespace kalvera
