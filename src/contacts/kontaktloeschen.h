#pragma once
// "Löschen der ausgewählten  APKs": deletes the current contact of the list after the question. Only
// that record goes, also when another contact carries the same running number. Its stored positions in
// `lfdposit` are marked deleted with it, so that a later contact given the freed number never inherits
// them; they stay while another contact still holds the number. The history `kontakte1` keeps its copies.

#include "platform/result.h"

namespace kalvera {

namespace tables {
class Cursor;
}
namespace ui {
class Dialogs;
}

// Without asking; the cursor `kontakte` stands on the contact.
Status kontaktloeschen(tables::Cursor& kontakte, tables::Cursor& lfdposit);

struct loeschergebnis {
    bool geloescht = false;
    Status status;
};
// The question, the delete and its notice; a failure is reported to the user.
loeschergebnis kontaktloeschenfragen(tables::Cursor& kontakte, tables::Cursor& lfdposit,
                                     ui::Dialogs& dialoge);

}  // namespace kalvera
