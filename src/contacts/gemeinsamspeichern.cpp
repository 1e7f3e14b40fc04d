#include "contacts/gemeinsamspeichern.h"

#include "platform/tables/cursor.h"

namespace kalvera {

// Every row these changes touch is locked while it is buffered, so a conflict with another workstation
// shows before anything is stored; the engine then writes all aliases in one transaction.
Status gemeinsamspeichern(const std::vector<tables::Cursor*>& cursors) {
    return tables::Cursor::commitTogether(cursors);
}

Result<double> gemeinsamspeichern(const std::vector<tables::Cursor*>& cursors, const tables::Cursor& tabelle,
                                  const std::string& feld, double provisional) {
    return tables::Cursor::commitTogether(cursors, {&tabelle, feld, provisional});
}

}  // namespace kalvera
