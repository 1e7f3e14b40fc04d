/*
 * Loads the current contact into the window's state for correction. The page follows from the
 * billing kind, the stored positions are filled in for the running number, and then the record is
 * copied and the page's own fields are set from it. Any failure up to the return to the record
 * ends the work before korrekturmodus is set here.
 */
#include "contacts/kontaktkorrektur.h"

#include "contacts/abrechnungsanschluss.h"
#include "contacts/kontaktliste.h"
#include "contacts/pv_run_logik.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"

namespace kalvera {

Result<int> kontaktkorrektur(pv_run_logik& logik, tables::Workspace& ws) {
    tables::Cursor& k = logik.kontakte();
    proceedDespite(ws.select("kontakte"),
                   "the work goes through its own cursors; the selection only follows the window");
    if (k.eof() || k.deleted()) return 0;
    const int seite = detailsseite(textvon(k, "abart"));
    // The record number is kept because the cursor is positioned on it again after the positions
    // are filled; everything read below depends on standing on this contact.
    const std::int64_t satznr = k.recno();

    logik.korrekturzustand(seite);
    logik.lastcebmkey.clear();
    logik.lastcgoaekey.clear();
    logik.lastortkorrekt.clear();
    if (abrechnungsanschluss* a = logik.abrechnung()) {
        if (Status s = a->fillpositionen(ws, ganzzahlvon(k, "lfdnr")); !s) return s;
    }
    proceedDespite(ws.select("kontakte"),
                   "the work goes through its own cursors; the selection only follows the window");
    if (Status s = k.goTo(satznr); !s) return s;

    logik.korrekturmodus = true;
    logik.korrektursatznr = satznr;
    // Cleared first, so the copy holds the fields of this record alone, in table order.
    logik.kontaktsatz.clear();
    for (const auto& f : k.fields()) logik.kontaktsatz.emplace_back(f.name, feld(k, f.name));

    // the page's unbound fields from the record
    seitenfelder& f = logik.seite(seite);
    const QString art = textvon(k, "dienstart").toUpper();
    // The length test matters: contains would also accept an empty text or "SF". Lower case "s"
    // passes because the text was raised before.
    f.dienstart = art.size() == 1 && QStringLiteral("SFTP").contains(art) ? art.at(0) : QChar();
    const QString mw = textvon(k, "m_w");
    f.m = mw == QStringLiteral("m");
    f.w = mw == QStringLiteral("w");
    // An empty or invalid time stamp gives an empty date and 00:00 instead of values left from an
    // earlier contact.
    const QDateTime t = zeitpunktvon(k, "zeitpunkt");
    f.cdatum = t.isValid() ? t.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
    f.hh = t.isValid() ? t.time().hour() : 0;
    f.mm = t.isValid() ? t.time().minute() : 0;
    return seite;
}

}  // namespace kalvera
