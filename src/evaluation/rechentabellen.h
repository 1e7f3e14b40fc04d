#pragma once
// The calculation engine's tables of one user, in the user's temporary folder: the edit snapshots
// `pv_save`, the result log `pv_res` and the results `resultate`.

#include <QString>

#include "frame/context/erweiterungen.h"
#include "platform/tables/tabledef.h"

namespace kalvera {

namespace rechentabellendef {
tables::TableDef pv_save();
tables::TableDef pv_res();
tables::TableDef resultate();
}  // namespace rechentabellendef

// Creates the table of the alias in the file when the file does not exist, and opens it under the alias,
// leaving the selection as it was (an alias already open is opened anew). Any other alias shows
// "PV-Programmfehler ENTER" and opens nothing.
void crea_excl(globale& g, tables::Workspace& ws, const QString& alias, const QString& datei);

// The log-on's access to the per-user tables; the program plugs it into the frame.
class engine_rechentabellen : public rechentabellen {
  public:
    void crea_excl(globale& g, tables::Workspace& ws, const QString& alias, const QString& datei) override {
        ::kalvera::crea_excl(g, ws, alias, datei);
    }
};

}  // namespace kalvera
