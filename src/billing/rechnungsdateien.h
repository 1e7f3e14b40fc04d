#pragma once
// The invoice file list: the documents of the invoice folder with name, date, time, attributes and size,
// newest first. The running program reads it from the folder whenever it needs it, so every workstation
// sees the folder as it is and no workstation changes another's list.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace kalvera {

struct rechnungsdatei {
    QString fn;      // file name up to its first point, in capitals
    QString datei;   // the file name as it stands in the folder
    QDate fd;        // date of the last change
    QString ft;      // its time "hh:mm"
    QString ftype1;  // "R" for a read-only file, else "."
    qint64 fs = 0;   // size in bytes
    QDateTime geaendert;
};

// The documents (ending kDokumentendung, letter case ignored) of the folder, newest first; a missing folder
// gives an empty list.
std::vector<rechnungsdatei> updaterechfiles(const QString& ordner);

// The entries whose fn contains the text (letter case ignored); an empty text keeps all.
std::vector<rechnungsdatei> gefiltert(const std::vector<rechnungsdatei>& liste, const QString& enthaelt);

// The entry whose whole file name (with or without ending) is the name, letter case ignored; none when
// there is none.
const rechnungsdatei* rechnungsdatei_suchen(const std::vector<rechnungsdatei>& liste, const QString& name);

}  // namespace kalvera
