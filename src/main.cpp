// The program kalvera: wires the platform services into the frame and runs the main program.
#include <QApplication>

#include "frame/demoanmeldung.h"
#include "frame/formen.h"
#include "frame/globale.h"
#include "frame/haupt.h"
#include "frame/leistenbefehle.h"
#include "frame/navigationsleiste.h"
#include "frame/toolbarzrk.h"
#include "frame/seedtexte.h"
#include "frame/signalwaechter.h"
#include "frame/startsperre.h"
#include "platform/os/machine.h"
#include "platform/os/processtable.h"
#include "platform/ui/clock.h"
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
    seedtexte texte;
    formverzeichnis verzeichnis;
    demoanmeldung anmeldeform(k.demoanmeldung);

    globale g;
    g.bildschirm = &fenster;
    g.dialoge = &dialoge;
    g.uhr = &uhr;
    g.formulare = &formulare;
    g.textquelle = &texte;

    // The shut-down request and the window's close go to the handler the environment installs.
    auto beimBeenden = [&g] {
        if (g.beimbeenden) g.beimbeenden(g);
    };
    fenster.setCloseHandler(beimBeenden);
    signalwaechter sigterm(beimBeenden);

    anwendungshaken h;
    h.anmeldeform = &anmeldeform;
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
    h.sperreBelegt = startsperreBelegt;
    h.prozessende = [](int code) { QCoreApplication::exit(code); };

    fenster.resize(1024, 700);
    fenster.show();
    return haupt(g, k, std::move(h), QCoreApplication::applicationFilePath());
}
