#pragma once
// The calculation engine's tables of one user, in the user's temporary folder: the edit snapshots
// `pv_save`, the result log `pv_res` and the results `resultate`; and the engine's trace `pv_debug` in the
// data folder, shared by all users. The files come from the user object (`pv_savedn`, `pv_resdn`,
// `resultatedn`), the switches too (`runmodus`, `editsave`, `debugtime`). A failing table operation goes to
// the error handler, which tells the user; nothing here waits for an answer.

#include <QString>
#include <variant>

#include "frame/context/erweiterungen.h"
#include "platform/tables/tabledef.h"

namespace kalvera {

namespace rechentabellendef {
tables::TableDef pv_save();
tables::TableDef pv_res();
tables::TableDef resultate();
}  // namespace rechentabellendef

// The user mark as these tables keep it: without blanks and cut to the five characters of their field,
// when a row is written and when the rows of a user are looked for alike.
QString rechenmarke(const QString& kennzeichen);

// Creates the table of the alias in the file when the file does not exist, and opens it under the alias,
// leaving the selection as it was (an alias already open is opened anew). Any other alias shows
// "PV-Programmfehler ENTER" in a wait window that does not stop the caller, and opens nothing.
void crea_excl(globale& g, tables::Workspace& ws, const QString& alias, const QString& datei);
// Opens the user's file of the alias under the alias when it is not open, leaving the selection; for
// "resultate" the shared `resdn` becomes that file first. Other aliases do nothing.
void usel_excl(globale& g, tables::Workspace& ws, const QString& alias);
// Empties the result log, opening (and when missing creating) it first.
void res_init(globale& g, tables::Workspace& ws);
// Empties the results table, opening (and when missing creating) it first, and orders it by its sort key.
void resultate_anlegen(globale& g, tables::Workspace& ws);

// Appends one row to the user's result log (`pv_resdn`): the mark, now, the sheet line, the name of the
// quantity or constant, the result text and the label.
void pv_res_insert(globale& g, const QString& mark, int znr, const QString& name, const QString& resultat,
                   const QString& kommentar);
// Appends a snapshot of the sheet while a run is in progress and the sheet was edited since the last one;
// `editsave` is false afterwards in any case. The label is the time of day, ": " and the text, in 50
// characters.
void pvsave(globale& g, const QString& text, const QString& inhalt, int ss, int sl);
// Replaces all snapshots by this one, whatever the run state; `editsave` is false afterwards.
void pvsaveinit(globale& g, const QString& text, const QString& inhalt, int ss, int sl);

// A value of the trace, typed as the caller hands it over: nothing, a text, a number or a logical.
using pvwert = std::variant<std::monostate, QString, double, bool>;
// The trace text of a call: the text followed by the value (a number in 20 characters with 14 decimals,
// a text between "<" and ">", a logical as "<.t.>" or "<.f.>", nothing as nothing); a first argument that
// is no text gives "DEBUG-Aufruffehler in PV ENTER".
QString pvdebugtext(const pvwert& text, const pvwert& wert);
// Appends a trace row to `pv_debug` while the user's `debugtime` is above 0; a call whose first argument
// is no text is traced in any case.
void pvdebug(globale& g, const pvwert& text, const pvwert& wert = {});
// Deletes the trace rows of the logged-in user.
void pv_debug_init(globale& g);

// The log-on's access to the per-user tables; the program plugs it into the frame.
class engine_rechentabellen : public rechentabellen {
  public:
    void crea_excl(globale& g, tables::Workspace& ws, const QString& alias, const QString& datei) override {
        ::kalvera::crea_excl(g, ws, alias, datei);
    }
};

}  // namespace kalvera
