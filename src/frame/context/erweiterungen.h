#pragma once
// What the log-on needs of higher subsystems. The frame links none of them: it owns these interfaces, and
// the program plugs in the implementations of the server file exchange and of the expression evaluation.

#include <QString>

namespace kalvera {

struct globale;
namespace tables {
class Workspace;
}

// The internet connection state, asked of the FTP class with the user's web access data.
class verbindungspruefung {
  public:
    virtual ~verbindungspruefung() = default;
    // -1 when there is no valid connection, else the connection flag word (bit 0 modem, bit 1 LAN ...).
    virtual int GetConnectedState(const QString& user, const QString& passwort, const QString& host) = 0;
};

// The calculation engine's per-user tables.
class rechentabellen {
  public:
    virtual ~rechentabellen() = default;
    // Creates the table of the alias ("pv_save", "pv_res", "resultate") in the file when the file does not
    // exist, and opens it under the alias in the workspace.
    virtual void crea_excl(globale& g, tables::Workspace& ws, const QString& alias, const QString& datei) = 0;
};

}  // namespace kalvera
