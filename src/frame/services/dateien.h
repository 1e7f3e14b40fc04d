#pragma once
// Copying and moving files, and the parts of a path.

#include <QString>

#include "platform/result.h"

namespace kalvera {

struct globale;

// Copies a file; both names lose their leading and trailing blanks. An existing target is replaced, and only
// once the copy is complete.
Status filecopy(const QString& quelle, const QString& ziel);

// Copies in blocks of 1000 bytes and shows before each block how many bytes are still to copy. Nothing is
// copied when the source cannot be opened.
Status hfilecopy(globale& g, const QString& quelle, const QString& ziel);

// Moves a file; true when the target holds it and the source is gone. The source is never lost: it is
// deleted only after the target is complete.
bool filemove(const QString& quelle, const QString& ziel);

// The text after the last "/" of a path or web address, trailing blanks removed.
QString filename(const QString& pfad);

// The file name without its folder and without its extension (cut at its first "."): "a/b.c.doc" -> "b".
QString dateinamen(const QString& pfad);

// The file of the folder whose name equals `name` whatever the case of its letters (an invoice written as
// "R12_2019.DOC" is found as "r12_2019.doc"): its path as it stands, the exact name first. None is there: the
// path of `name` in the folder as given, so that a new file gets the name asked for.
QString dateiImOrdner(const QString& ordner, const QString& name);

}  // namespace kalvera
