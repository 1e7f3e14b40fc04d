/*
 * Keeps visited addresses in a table with one time per address. The cursor from urlhistorieoeffnen
 * serves both other functions: one reads the rows into a sorted list, the other updates or adds a
 * row. Both move the cursor's current row.
 */
#include "frame/services/urlhistorie.h"

#include <QFile>
#include <algorithm>
#include <vector>

#include "daten/anmeldetabellen.h"
#include "frame/services/nutzertabelle.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"

namespace kalvera {

Result<tables::Cursor*> urlhistorieoeffnen(tables::Workspace& ws, const QString& urlhistdn) {
    (void)geturlhistory(ws, urlhistdn);
    // What counts is whether the alias is open now; the result of the call before is dropped.
    if (tables::Cursor* c = ws.cursor("urlhistory")) return c;
    const QString datei = urlhistdn + QStringLiteral(".dbf");
    if (!QFile::exists(datei))
        if (Status s = tables::Database::createFreeTable(pfad(datei), daten::urlhist()); !s) return s;
    tables::UseOptions o;
    o.alias = "urlhistory";
    o.noSelect = true;
    return ws.useFile(pfad(datei), o);
}

Result<QStringList> urlhistorie(tables::Cursor& c) {
    std::vector<std::pair<QDateTime, QString>> zeilen;
    if (Status s = c.top(); !s) return s;
    while (!c.eof()) {
        const QString url = textvon(c, "url").trimmed();
        if (!url.isEmpty()) zeilen.emplace_back(zeitpunktvon(c, "zeit"), url);
        if (Status s = c.skip(); !s) return s;
    }
    // Newest first; rows with equal times keep their table order.
    std::stable_sort(zeilen.begin(), zeilen.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Because of the sorting, an address stored twice keeps the place of its latest visit.
    QStringList r;
    for (const auto& z : zeilen)
        if (!r.contains(z.second)) r << z.second;
    return r;
}

Status urlhistorieeintragen(tables::Cursor& c, const QString& adresse, const QDateTime& zeit) {
    const QString url = adresse.trimmed();
    const auto* feld =
        c.fieldIndex("url") >= 0 ? &c.fields()[static_cast<std::size_t>(c.fieldIndex("url"))] : nullptr;
    // An empty address, a table without the field and an address that is too long are passed over
    // as success.
    if (url.isEmpty() || !feld || url.size() > feld->width) return Status::ok();
    // The address goes in as a parameter, so quotation marks in it cannot disturb the expression.
    auto gefunden = c.locate("url = ?1", {wert(url)});
    if (!gefunden) return gefunden.status();
    // A hit leaves the cursor on the stored row, which is then overwritten; otherwise the new
    // blank row is filled.
    if (!*gefunden)
        if (Status s = c.appendBlank(); !s) return s;
    if (Status s = c.replace({{"url", wert(url)}, {"zeit", wert(zeit)}}); !s) return s;
    return c.buffered() ? c.commit() : Status::ok();
}

}  // namespace kalvera
