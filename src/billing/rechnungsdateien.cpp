/*
 * Reads a folder into a list of invoice documents and answers filters and name lookups on such a
 * list. Filtering and lookup work on the list they are given and do not touch the folder again.
 */
#include "billing/rechnungsdateien.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "billing/rechnungsnummer.h"

namespace kalvera {

std::vector<rechnungsdatei> updaterechfiles(const QString& ordner) {
    std::vector<rechnungsdatei> liste;
    const QDir dir(ordner);
    if (!dir.exists()) return liste;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort)) {
        if (f.isHidden() || !f.fileName().endsWith(kDokumentendung, Qt::CaseInsensitive)) continue;
        rechnungsdatei d;
        d.datei = f.fileName();
        // Cut at the first point, not the last: a name beginning "r12.alt." gives "R12".
        d.fn = f.fileName().section(u'.', 0, 0).toUpper();
        d.geaendert = f.lastModified();
        d.fd = d.geaendert.date();
        d.ft = d.geaendert.time().toString(QStringLiteral("hh:mm"));
        d.ftype1 = f.isWritable() ? QStringLiteral(".") : QStringLiteral("R");
        d.fs = f.size();
        liste.push_back(std::move(d));
    }
    // Files changed at the same moment are ordered by fn, so the list does not depend on the order
    // in which the folder names them.
    std::stable_sort(liste.begin(), liste.end(), [](const rechnungsdatei& a, const rechnungsdatei& b) {
        return a.geaendert != b.geaendert ? a.geaendert > b.geaendert : a.fn < b.fn;
    });
    return liste;
}

std::vector<rechnungsdatei> gefiltert(const std::vector<rechnungsdatei>& liste, const QString& enthaelt) {
    std::vector<rechnungsdatei> aus;
    for (const auto& d : liste)
        if (d.fn.contains(enthaelt, Qt::CaseInsensitive)) aus.push_back(d);
    return aus;
}

// The pointer leads into the caller's list and holds only while that list lives unchanged. The
// first match wins, so with several the newest is found in a list from updaterechfiles.
const rechnungsdatei* rechnungsdatei_suchen(const std::vector<rechnungsdatei>& liste, const QString& name) {
    const QString gesucht = name.trimmed();
    for (const auto& d : liste)
        if (d.datei.compare(gesucht, Qt::CaseInsensitive) == 0 ||
            (d.datei.compare(gesucht + kDokumentendung, Qt::CaseInsensitive) == 0))
            return &d;
    return nullptr;
}

}  // namespace kalvera
