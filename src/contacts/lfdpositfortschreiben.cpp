#include "contacts/lfdpositfortschreiben.h"

#include "contacts/arbeitspositionen.h"
#include "platform/tables/cursor.h"

namespace kalvera {

Status lfdpositfortschreiben(tables::Cursor& lfdposit, const std::vector<positionszeile>& zeilen,
                             long long lfdnrx) {
    if (auto alt = lfdposit.deleteWhere("lfdnr = ?1", {tables::Value(lfdnrx)}); !alt) return alt.status();
    for (positionszeile z : zeilen) {
        z.lfdnr = lfdnrx;  // every stored row carries the contact's number, whatever the working row held
        if (Status s = lfdposit.appendBlank(); !s) return s;
        if (Status s = lfdposit.replace(feldwerte(z)); !s) return s;
    }
    return Status::ok();
}

}  // namespace kalvera
