/*
 * Deletes the contact under the cursor and, when no other contact has its number, the positions
 * stored under that number. kontaktloeschenfragen() asks first, lets kontaktloeschen() do the work
 * and shows its outcome.
 */
#include "contacts/kontaktloeschen.h"

#include "contacts/kontaktliste.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

Status kontaktloeschen(tables::Cursor& kontakte, tables::Cursor& lfdposit) {
    // With no record, or one already marked deleted, there is nothing to do, and that counts as
    // success.
    if (kontakte.eof() || kontakte.deleted()) return Status::ok();
    const long long n = ganzzahlvon(kontakte, "lfdnr");
    Status s = kontakte.deleteRecord();
    if (s) s = kontakte.commit();
    if (!s) {
        kontakte.revert();
        return s;
    }
    // Counted after the commit, so the contact just deleted is no longer among the matches. If two
    // contacts share number 17, one is left and the positions stay.
    auto andere = kontakte.count("lfdnr = ?1 AND !DELETED()", {tables::Value(n)});
    if (!andere) return andere.status();
    if (*andere > 0) return Status::ok();
    auto r = lfdposit.deleteWhere("lfdnr = ?1", {tables::Value(n)});
    if (!r) {
        lfdposit.revert();
        return r.status();
    }
    s = lfdposit.commit();
    if (!s) lfdposit.revert();
    return s;
}

loeschergebnis kontaktloeschenfragen(tables::Cursor& kontakte, tables::Cursor& lfdposit,
                                     ui::Dialogs& dialoge) {
    loeschergebnis e;
    if (kontakte.eof()) return e;
    const long long n = ganzzahlvon(kontakte, "lfdnr");
    const ui::Message frage = loeschfrage(n, zeitpunktvon(kontakte, "zeitpunkt"), textvon(kontakte, "namen"),
                                          textvon(kontakte, "vornamen"));
    // Any answer but Yes leaves geloescht false with no failure reported.
    if (dialoge.messageBox(frage) != ui::Answer::Yes) return e;
    e.status = kontaktloeschen(kontakte, lfdposit);
    if (!e.status) {
        ui::Message m;
        m.text = QStringLiteral("lfdnr=") + QString::number(n).rightJustified(10) +
                 QStringLiteral(" wurde nicht gelöscht:\r\n") + QString::fromStdString(e.status.message);
        m.title = frage.title;
        m.icon = ui::Icon::Stop;
        m.explains = true;
        dialoge.messageBox(m);
        return e;
    }
    e.geloescht = true;
    dialoge.messageBox(loeschmeldung(n));
    return e;
}

}  // namespace kalvera
