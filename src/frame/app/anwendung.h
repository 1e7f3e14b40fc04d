#pragma once
// The application object: saves the caller's environment and sets the program's, installs the error
// handler, logs the user in, opens the shared database, shows the navigation toolbar and the main menu,
// opens the contacts window, runs the main event loop, and owns the orderly quit.

#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "frame/context/globale.h"
#include "frame/context/programmsteuerung.h"
#include "platform/result.h"
#include "platform/ui/mainwindow.h"

namespace kalvera {

class anmeldung;
class navigationsleiste;

// What the application object calls outside the frame's own code. The program wires them in main; a test
// records them. An empty hook is skipped.
struct anwendungshaken {
    // The login form (run by nutzer::anmelden).
    anmeldung* anmeldeform = nullptr;
    // DoForm(name, parameters...).
    std::function<void(globale&, const QString& name, const QStringList& parameter)> DoForm;
    // Whether the program holds a form of that name; a menu choice without one has no action.
    std::function<bool(const QString& name)> formVorhanden;
    // Opens the database file shared and makes it current (g.datenbank); closes all tables and databases
    // of the main workspace.
    std::function<Status(globale&, const QString& datei)> datenbankOeffnen;
    std::function<void(globale&)> datenbankSchliessen;
    // Whether the start lock file is held by a running start (a file left by a crash is not).
    std::function<bool(const QString& datei)> sperreBelegt;
    // The log-off bookkeeping in table nutzer.
    std::function<void(globale&)> notabmeld;
    // The number of logged-in users; the emptying of the calculation engine's tables va and co.
    std::function<int(globale&)> nutzerzahl;
    std::function<void(globale&)> rechentabellenLeeren;
    // The navigation toolbar.
    std::function<std::unique_ptr<navigationsleiste>(globale&)> symbolleisteErzeugen;
    // Removes the working folders that programs no longer running left in the program folder's temp folder.
    std::function<void(globale&)> verwaisteArbeitsordnerEntfernen;
    // The program's own process id and the workstation's identification "<machine>#<log-on name>".
    std::function<long long()> eigenePid;
    std::function<QString()> rechnerkennung;
    // Ends the process with the exit code.
    std::function<void(int)> prozessende;
};

// The caller's settings, taken before anything changes and restored at the end.
struct umgebung {
    QString titel;
    QString verzeichnis;
    QStringList suchpfad;
    bool geloeschteausblenden = false;
    beendenhandler beimbeenden;
};

class anwendung : public programmsteuerung {
  public:
    anwendung(globale& g, anwendungshaken haken, umgebung aufrufer);
    ~anwendung();  // Destroy: the quit unless it has run

    // The environment.
    void saveumgebung();
    void setumgebung();
    void resetumgebung();

    // False refuses the application object.
    bool Init();
    void start(const QString& sprache);
    // The orderly quit; false when a window refuses to close. On success the process ends.
    bool beenden(bool ende = true) override;
    // The quit without ending the process: ends the main event loop instead.
    bool neustart() override;
    navigationsleiste* leiste() const override { return symbolleiste.get(); }
    void setonerror();
    // The toolbars of a development environment; this program has none.
    void releasetoolbars() {}
    void showtoolbars() {}
    void hidetoolbars() {}

    // The main menu definition `haupt`.
    void hauptmenue();
    // Ends the main event loop (the signal that the program is to end).
    void schleifeBeenden();

    QString datenbank = QStringLiteral("pvdaten.db");
    QString hauptmenü = QStringLiteral("haupt");
    std::unique_ptr<navigationsleiste> symbolleiste;
    bool istbeendet = false;

    const umgebung& alteumgebung() const { return alt_; }
    anwendungshaken& haken() { return haken_; }

  private:
    bool fensterSchliessen(bool nurFormulare);
    void symbolleisteFreigeben();
    void menueZurueck();

    globale& g_;
    anwendungshaken haken_;
    umgebung aufrufer_;  // as the main program took it
    umgebung alt_;       // as saveumgebung stored it
    QEventLoop schleife_;
    std::optional<ui::MainWindow::SavedMenu> menue_;  // the menu bar as Init found it
    bool schleifeLaeuft_ = false;
    bool schleifeEnde_ = false;
};

// The handler of the shut-down request, SIGTERM and the main window's close: presses the navigation
// toolbar's close button; does nothing while there is no navigation toolbar.
void BeimBeendenFox(globale& g);

}  // namespace kalvera
