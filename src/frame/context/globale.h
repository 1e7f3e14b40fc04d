#pragma once
// The program-wide state of the frame: the globals of the main program, of the application object and of
// the environment, and the services every procedure reaches through them. One instance lives from the start
// of the program to its end; a test makes a fresh one and plugs fakes into the service pointers.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/text/zeichensatz.h"

namespace kalvera {

class programmsteuerung;
class nutzer;
class textquelle;
struct globale;

namespace tables {
class Database;
class Workspace;
}  // namespace tables

namespace ui {
class Dialogs;
class Clock;
class MainWindow;
class FormRegistry;
}  // namespace ui

// Decision of the error handler on one failure: repeat the failing operation, or let the caller go on
// without it (the caller still receives the failure).
enum class fehlerentscheidung { wiederholen, weiter };

// The values of a failing operation, in the order the handler receives them.
struct fehlerfall {
    int nummer = 0;
    QString meldung;
    QString quellzeile;  // text of the failing statement, a single blank when there is none
    QString programm;    // procedure or method in which it failed
    int zeile = 0;
};

using fehlerhandler = std::function<fehlerentscheidung(globale&, const fehlerfall&)>;
using beendenhandler = std::function<void(globale&)>;

struct globale {
    globale();
    ~globale();
    globale(const globale&) = delete;
    globale& operator=(const globale&) = delete;

    // --- objects living from start to quit
    ::kalvera::programmsteuerung* anw =
        nullptr;                                // the application object; null when its creation was refused
    std::unique_ptr<::kalvera::nutzer> nutzer;  // created by anwendung::Init

    // --- services (not owned; set by the program or by a test)
    std::shared_ptr<tables::Database> datenbank;       // the shared database of the data folder, when open
    tables::Workspace* hauptarbeitsbereich = nullptr;  // the main workspace
    ui::Dialogs* dialoge = nullptr;
    ui::Clock* uhr = nullptr;
    ui::MainWindow* bildschirm = nullptr;         // the main window standing for the screen
    ui::FormRegistry* formulare = nullptr;        // the open forms and toolbars
    ::kalvera::textquelle* textquelle = nullptr;  // rows of the text tables pv_ct, pv_tt, pv_me
    std::function<void(int ms)> warten;           // a short pause of the running code; a test records it

    // --- main program
    QString aplsprache = QStringLiteral("deu");  // "deu", "eng", "fra", "ita" or "spa"
    QString aplpfad;                             // program folder for the help files
    bool autostr = false;                        // street completion of the contacts window
    std::optional<QString> apldatei;             // start file of the command line; none when not given

    // --- application object (Init)
    QString sys5;     // drive part of the program folder; empty on Linux
    QString sys2003;  // program folder without the drive
    QString sys2008;  // the program folder, base of every data path
    QString systemp;  // sys2008 + "/temp"

    // --- environment: what the program sets and the caller's values are restored to
    QString hauptfenstertitel;         // caption of the main window
    QStringList suchpfad;              // folders searched for program files, relative to sys2008
    bool geloeschteausblenden = true;  // deleted records hidden in the main workspace
    fehlerhandler fehlerbehandlung;    // the installed run-time error handler, empty when none
    beendenhandler beimbeenden;        // handler of the shut-down request and the window close

    // --- error flags
    std::optional<bool> fehler1429;  // not set until the first automation error
    bool fehler14xx = false;
    bool fehler19xx = false;
    int f1705zaehler = 0;  // repetitions of the current file-access conflict

    // --- processes
    int prozesszahl = 0;  // running instances of the program found at log-on
    long long pidna = 0;  // the program's own process id

    // --- desktop hardcopy and the calculation engine's results
    std::optional<QString> ocaps;  // the image file of the last desktop hardcopy; none until one was taken
    QString resdn;                 // file of the user's results table, set by the log-on

    // --- HTML side panel, form scaling, hardcopy
    bool html_show = false;
    int htmlcounter = 0;
    bool htmltoolbar = false;
    QString lasturl;
    bool maximiert = false;
    double topfaktor = 1;
    double leftfaktor = 1;

    // --- character set of the program's texts: the tables uint and u, chr128 ... chr255
    zeichensatz zeichen;

    // --- names of the procedures running, innermost last; shown in the error report
    std::vector<QString> aufrufkette;
};

// Line breaks of the program's texts.
inline const QString chr10 = QStringLiteral("\n");
inline const QString chr13 = QStringLiteral("\r");
inline const QString chr13chr10 = QStringLiteral("\r\n");
inline const QString chr10chr13 = QStringLiteral("\n\r");

// Keeps a procedure's name on globale::aufrufkette while it runs.
class programmrahmen {
  public:
    programmrahmen(globale& g, QString name) : g_(g) { g_.aufrufkette.push_back(std::move(name)); }
    ~programmrahmen() { g_.aufrufkette.pop_back(); }
    programmrahmen(const programmrahmen&) = delete;
    programmrahmen& operator=(const programmrahmen&) = delete;

  private:
    globale& g_;
};

}  // namespace kalvera
