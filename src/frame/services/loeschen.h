#pragma once
// Deleting a file that is in the way, with or without asking.

#include <QString>

#include "platform/result.h"

namespace kalvera {

struct globale;

// Deletes the file when it exists; with `fragen` only after Yes to the question showing the file name
// ("vorhandene Datei löschen?"). A missing file or a No changes nothing. A file that exists but cannot be
// deleted is a failure.
Status Loeschen(globale& g, const QString& datei, bool fragen);
// The same before a file is written anew ("vorhandene Datei überschreiben?").
Status ueberschreiben(globale& g, const QString& datei, bool fragen);

}  // namespace kalvera
