#pragma once
// The program kalvera as one object graph: the platform services, the frame, the contacts window and its
// billing members, wired together and run. main() calls it with the real services; a test calls it with
// scripted ones and drives the running program through its windows.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "billing/webabfrage.h"
#include "frame/logon/kennwort.h"
#include "platform/ui/htmlview.h"

namespace kalvera {

struct globale;
struct kommandozeile;

namespace net {
class ConnectionState;
}
namespace ui {
class Clock;
class Dialogs;
class MainWindow;
}  // namespace ui

struct programmstart {
    QStringList argumente;  // the command line without the program's name
    QString programmdatei;  // the running program's file
    QString konfigordner;   // the settings and stored secrets of the user's account
    QString lokalordner;    // the local folders of the user's account

    // The services that a test scripts; left empty, the program uses the real ones.
    ui::Dialogs* dialoge = nullptr;
    ui::Clock* uhr = nullptr;
    const net::ConnectionState* verbindungszustand = nullptr;
    browserstart::starter browser;
    std::optional<kennwortkosten> kosten;  // of the password hashes that the log-on writes
    ui::HtmlViewFactory htmlansicht;        // the HTML panels' view (the web engine when left empty)

    // Called once the main window shows, before the main program runs; a test starts driving here.
    std::function<void(ui::MainWindow&, globale&)> gestartet;
};

// The display language the command line asks for ("deu" without a language switch).
QString startsprache(const kommandozeile& k);

// Runs the program to its end and answers its exit code. Needs a QApplication.
int programmausfuehren(const programmstart& start);

}  // namespace kalvera
