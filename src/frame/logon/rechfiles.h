#pragma once
// The invoice file list `rechfiles`: one row per invoice document of the folder "rechnungen". The list is a
// working table of the running program: each instance keeps its own in its working folder.

#include <QString>

namespace kalvera {

struct globale;
namespace tables {
class Workspace;
}

// Creates the table `dateinamen` (+ ".dbf") in the working folder and fills it with the files of the folder
// `relverz` of the program folder that match `maske` (letter case ignored); answers the number of files.
// The caller deletes an existing table file first. A missing folder gives an empty list and a message.
// `alina` is accepted and not used.
int makeverzfile(globale& g, tables::Workspace& ws, const QString& relverz, const QString& alina,
                 const QString& dateinamen, const QString& maske);

// Lists the folder `relverz` anew into the table open under the alias `alina` in `ws`: the rows of earlier
// refreshes are marked deleted, each file gets a row with its name before the first "." (in capitals).
// Ends on the first row in the table's order; answers the number of files. The table not being open there
// is an error for the error handler, and 0.
int updaterechfiles(globale& g, tables::Workspace& ws, const QString& relverz, const QString& alina,
                    const QString& maske);

// Lists every file of the folder `dirpfad` into the table `alina` (+ ".dbf", "files" when empty) of the
// working folder, with the full time of each file, opens it in `ws` in the order newest first and shows
// it in a data sheet. Answers the number of files.
int anzdir(globale& g, tables::Workspace& ws, const QString& dirpfad, const QString& alina = QString());

}  // namespace kalvera
