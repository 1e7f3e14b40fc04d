#include "frame/logon/nutzeranmeldung.h"

#include <QDir>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/forms/formen.h"
#include "frame/logon/anmeldedaten.h"
#include "frame/logon/prozess.h"
#include "frame/logon/sitzung.h"
#include "frame/services/rechnername.h"
#include "frame/texts/fehlerbehandlung.h"
#include "frame/texts/meldungstitel.h"
#include "platform/os/processtable.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

bool anmelden(globale& g, nutzer& n, anmeldung& form) {
    programmrahmen rahmen(g, QStringLiteral("nutzer.anmelden"));
    if (FensterOffen(g)) {
        if (g.dialoge) {
            ui::Message m;
            m.text = QStringLiteral("Zum Wechseln des Nutzers müssen alle Fenster geschlossen sein!");
            m.title = mb_titel;
            m.explains = true;
            g.dialoge->messageBox(m);
        }
        return n.angemeldet;
    }
    n.abmelden();
    form.ausfuehren(g, n);
    g.pidna = pid(g, os::ProcProcessTable(), QStringLiteral("kalvera"));
    if (!n.angemeldet) return false;

    // The session is alive from here on: the lock comes before the row's flag, so that no other start takes
    // the flag for one left by a crash.
    const QString datenordner = QDir(g.sys2008).filePath(QStringLiteral("daten"));
    // Without the lock another start would take this session for one left by a crash: the user hears of it.
    if (auto s = sitzungssperre::halten(datenordner, n.kennzeichen); s.isOk())
        n.sitzung = std::make_shared<sitzungssperre>(std::move(s.value()));
    else
        (void)fehlermelden(g, QStringLiteral("nutzer.anmelden"), QStringLiteral("sitzungssperre"),
                           s.status());
    std::unique_ptr<tables::Workspace> eigener;
    tables::Workspace* ws = g.hauptarbeitsbereich;
    if (!ws) {
        eigener = std::make_unique<tables::Workspace>(tables::Settings::unbuffered());
        ws = eigener.get();
    }
    anmeldedaten daten(g, *ws, g.sys2008);
    const QDateTime jetzt = g.uhr ? g.uhr->now() : QDateTime::currentDateTime();
    if (Status s = daten.eintragen(n.kennzeichen, jetzt, aplname(), g.pidna); !s)
        (void)fehlermelden(g, QStringLiteral("nutzer.anmelden"), QStringLiteral("replace angemeldet"), s);
    return n.angemeldet;
}

}  // namespace kalvera
