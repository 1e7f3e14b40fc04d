// The program kalvera: wires the platform services into the frame and runs the main program.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include "billing/kontaktfensterabrechnung.h"
#include "contacts/pv_run_eintrag.h"
#include "daten/texttabellen.h"
#include "evaluation/nutzertabellen.h"
#include "frame/logon/anmeldfenster.h"
#include "frame/logon/einstellungen.h"
#include "frame/forms/formen.h"
#include "frame/context/globale.h"
#include "frame/app/haupt.h"
#include "frame/forms/leistenbefehle.h"
#include "frame/context/navigationsleiste.h"
#include "frame/logon/notabmeld.h"
#include "frame/forms/toolbarzrk.h"
#include "frame/app/signalwaechter.h"
#include "frame/app/startsperre.h"
#include "frame/services/tabellentexte.h"
#include "ftp/ftp_service.h"
#include "platform/net/connectionstate.h"
#include "platform/os/machine.h"
#include "platform/os/processtable.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/clock.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/qtdialogs.h"

using namespace kalvera;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const kommandozeile k = kommandozeileLesen(app.arguments().mid(1));

    ui::MainWindow fenster;
    ui::QtDialogs dialoge(&fenster);
    ui::SystemClock uhr;
    ui::FormRegistry formulare;
    tabellentexte texte;
    tables::Workspace hauptarbeitsbereich(tables::Settings::form(), "haupt");
    formverzeichnis verzeichnis;
    // The log-on: the connection state of the server file exchange, the per-user tables of the
    // calculation engine, and the settings and local folders of the user's own account.
    net::SystemConnectionState verbindungszustand;
    ftpverbindungspruefung verbindung(verbindungszustand);
    engine_nutzertabellen rechentabellen;
    anmeldumgebung umgebung;
    umgebung.verbindung = &verbindung;
    umgebung.nutzertabellen = &rechentabellen;
    umgebung.konfigordner = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    umgebung.lokalordner =
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("laufwerke"));
    umgebung.programmdatei = QCoreApplication::applicationFilePath();
    const anmeldeeinstellungen einstellungen = einstellungen_lesen(umgebung.konfigordner);
    umgebung.zugang = einstellungen.zugang;
    umgebung.webhost = einstellungen.webhost;
    anmeldeformular anmeldeform(umgebung);

    globale g;
    kontaktfensterabrechnung abrechnung(g);
    pv_run_eintragen(verzeichnis, abrechnung);
    g.bildschirm = &fenster;
    g.dialoge = &dialoge;
    g.uhr = &uhr;
    g.formulare = &formulare;
    g.textquelle = &texte;
    g.hauptarbeitsbereich = &hauptarbeitsbereich;

    // The shut-down request and the window's close go to the handler the environment installs; before the
    // environment is set and after it is restored they end the program at once.
    auto beimBeenden = [&g] {
        if (g.beimbeenden)
            g.beimbeenden(g);
        else
            QCoreApplication::exit(0);
    };
    fenster.setCloseHandler(beimBeenden);
    signalwaechter sigterm(beimBeenden);

    anwendungshaken h;
    h.anmeldeform = &anmeldeform;
    h.notabmeld = [](globale& g) { notabmeld(g); };
    h.DoForm = [&verzeichnis](globale& g, const QString& name, const QStringList& parameter) {
        QVariantList p;
        for (const QString& s : parameter) p << s;
        DoForm(g, verzeichnis, name, p);
    };
    h.formVorhanden = [&verzeichnis](const QString& name) { return verzeichnis.suchen(name) != nullptr; };
    h.symbolleisteErzeugen = [&verzeichnis](globale& g) {
        auto leiste = std::make_unique<toolbarzrk>(g);
        leiste->termineBefehl = [&g] { termine(g); };
        leiste->berichteBefehl = [&g, &verzeichnis] { berichte(g, verzeichnis); };
        return leiste;
    };
    h.eigenePid = [] { return (long long)os::ownPid(); };
    h.rechnerkennung = [] { return QString::fromStdString(os::machineIdentity()); };
    h.datenbankOeffnen = [](globale& g, const QString& datei) -> Status {
        auto db = tables::Database::open(datei.toStdString(), tables::Database::Mode::Shared);
        if (!db) return db.status();
        // the text tables and their rows come with the program
        if (Status s = textzeilenErgaenzen(*db); !s) return s;
        g.datenbank = *db;
        return Status::ok();
    };
    h.datenbankSchliessen = [](globale& g) {
        if (g.hauptarbeitsbereich) g.hauptarbeitsbereich->closeAll();
        g.datenbank.reset();
    };
    h.sperreBelegt = startsperreBelegt;
    h.prozessende = [](int code) { QCoreApplication::exit(code); };

    fenster.resize(1024, 700);
    fenster.show();
    return haupt(g, k, std::move(h), QCoreApplication::applicationFilePath());
}
