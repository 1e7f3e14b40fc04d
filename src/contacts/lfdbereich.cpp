/*
 * Reads the running numbers of the current, first and last contact by moving the cursor through
 * its order, then returns it to the record it came from.
 */
#include "contacts/lfdbereich.h"

#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"

namespace kalvera {

Result<lfdbereich> bereichoeffnen(tables::Cursor& kontakte, bereichsart art) {
    lfdbereich b;
    if (kontakte.eof()) return Status::fail(err::EndOfFile, "kein Kontakt");
    const std::int64_t satz = kontakte.recno();
    b.lfdvon = ganzzahlvon(kontakte, "lfdnr");
    if (Status s = kontakte.top(); !s) return s;
    b.untergrenze = ganzzahlvon(kontakte, "lfdnr");
    if (Status s = kontakte.bottom(); !s) return s;
    b.obergrenze = ganzzahlvon(kontakte, "lfdnr");
    // Standing on 120 with 300 last, an annex runs from 120 to 300 and the other kind from 120 to
    // 120.
    b.lfdbis = art == bereichsart::anlage ? b.obergrenze : b.lfdvon;
    if (Status s = kontakte.goTo(satz); !s) return s;
    return b;
}

}  // namespace kalvera
