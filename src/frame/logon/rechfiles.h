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

}  // namespace kalvera
