/*
 * Records the caller's settings before changing any, applies language and start file from the
 * command line, makes the program folder current and runs one application object to its end. The
 * exit code comes back through a wrapper around the prozessende hook.
 */
#include "frame/app/haupt.h"

#include <QDir>
#include <QFileInfo>

#include "frame/context/nutzer.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

QStringList hauptsuchpfad() {
    return {QStringLiteral("api"), QStringLiteral("Daten"), QStringLiteral("Bericht"),
            QStringLiteral("Sonstige"), QStringLiteral("formular")};
}

int haupt(globale& g, const kommandozeile& k, anwendungshaken haken, const QString& programmdatei) {
    umgebung aufrufer;
    aufrufer.titel = g.bildschirm ? g.bildschirm->caption() : g.hauptfenstertitel;
    aufrufer.verzeichnis = QDir::currentPath();
    aufrufer.suchpfad = g.suchpfad;
    aufrufer.geloeschteausblenden = g.geloeschteausblenden;
    aufrufer.beimbeenden = g.beimbeenden;
    g.autostr = false;
    g.aplsprache = QStringLiteral("deu");
    g.apldatei = k.apldatei;

    if (k.parameterzahl > 1) {
        const QString schalter = k.p2.value_or(QString());
        if (g.dialoge)
            g.dialoge->waitWindow(QStringLiteral("Sprachparameter>>>") + schalter + QStringLiteral("<<<"),
                                  1000);
        g.aplsprache = spracheAusSchalter(schalter);
    }

    const QString ordner = k.programmordner ? QFileInfo(*k.programmordner).absoluteFilePath()
                                            : QFileInfo(programmdatei).absolutePath();
    // Init reads the current folder as its program folder, so this must come first; if the change
    // fails, aplpfad keeps its old value.
    if (QDir::setCurrent(ordner)) g.aplpfad = QDir::currentPath();

    g.suchpfad = hauptsuchpfad();

    int exitcode = 0;
    auto ende = haken.prozessende;
    // The wrapper refers to the local exitcode, so the application object must not outlive this
    // function; the inner block destroys it before the return.
    haken.prozessende = [&exitcode, ende](int code) {
        exitcode = code;
        if (ende) ende(code);
    };
    {
        anwendung anw(g, std::move(haken), aufrufer);
        if (anw.Init()) anw.start(g.aplsprache);
    }
    return exitcode;
}

}  // namespace kalvera
