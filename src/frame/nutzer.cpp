/*
 * Holds a user's access data with the addresses derived from them, answers questions about rights
 * and carries out the log-on. Both constructors run Init, so the derived values exist from the
 * start. anmelden logs the earlier user off, lets the form work on this same object, then reads
 * `angemeldet` and `kennzeichen` from it to take the session lock and enter the log-on.
 */
#include "frame/nutzer.h"

#include <QDir>

#include "frame/anmeldedaten.h"
#include "frame/formen.h"
#include "frame/globale.h"
#include "frame/prozess.h"
#include "frame/rechnername.h"
#include "frame/sitzung.h"
#include "platform/os/processtable.h"
#include "platform/tables/workspace.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

namespace kalvera {

nutzer::nutzer() { Init(); }
nutzer::nutzer(const zugangsdaten& vorgabe) { Init(vorgabe); }
nutzer::~nutzer() = default;

void nutzer::zugangsvorgabe(const zugangsdaten& vorgabe) {
    pv_host = vorgabe.pv_host;
    pv_user = vorgabe.pv_user;
    pv_pass = vorgabe.pv_pass;
    pingadresse = vorgabe.pingadresse;
    // Must follow the assignments above, since the addresses are put together from pv_user and
    // pv_host. A later change of these needs another call, which renews ftpcom and ftpweb but not
    // httpcom.
    zugangsadressen_bilden();
    httpcom = QStringLiteral("HTTP://") + pv_host;
}

void nutzer::Init(const zugangsdaten& vorgabe) {
    zugangsvorgabe(vorgabe);
    tempverz = templw + QStringLiteral("/temp/");
    dezgruqua = dezgru * dezgru;
    dezgroqua = dezgro * dezgro;
    datumstr = QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
}

void nutzer::zugangsadressen_bilden() {
    ftpcom = QStringLiteral("FTP://") + pv_user + QStringLiteral("@") + pv_host + QStringLiteral("/");
    ftpweb = ftpcom + QStringLiteral("web");
}

bool nutzer::autorisiert(int pos) const {
    // Stands before the range check, so the administrator passes for any position, even 0.
    if (kennzeichen.trimmed() == Administrator) return true;
    // Positions count from 1: with the rights "X X", 1 and 3 are granted, 2 is blank and 4 lies
    // beyond the end.
    if (pos < 1 || pos > rechte.size()) return false;
    return rechte.at(pos - 1) != QLatin1Char(' ');
}

bool nutzer::anmelden(globale& g, anmeldung& form) {
    programmrahmen rahmen(g, QStringLiteral("nutzer.anmelden"));
    if (FensterOffen(g)) {
        if (g.dialoge) {
            ui::Message m;
            m.text = QStringLiteral("Zum Wechseln des Nutzers müssen alle Fenster geschlossen sein!");
            m.title = mb_titel;
            m.explains = true;
            g.dialoge->messageBox(m);
        }
        // The earlier log-on is untouched, so this can be true although no change of user took
        // place.
        return angemeldet;
    }
    abmelden();
    form.ausfuehren(g, *this);
    // Also renews g.prozesszahl, and does so even when the log-on was given up.
    g.pidna = pid(g, os::ProcProcessTable(), QStringLiteral("kalvera"));
    if (!angemeldet) return false;

    // The session is alive from here on: the lock comes before the row's flag, so that no other start takes
    // the flag for one left by a crash.
    const QString datenordner = QDir(g.sys2008).filePath(QStringLiteral("daten"));
    if (auto s = sitzungssperre::halten(datenordner, kennzeichen); s.isOk())
        sitzung = std::make_unique<sitzungssperre>(std::move(s.value()));
    // Declared before `daten`, so a workspace made here is destroyed only after the object that
    // uses it.
    std::unique_ptr<tables::Workspace> eigener;
    tables::Workspace* ws = g.hauptarbeitsbereich;
    if (!ws) {
        eigener = std::make_unique<tables::Workspace>(tables::Settings::unbuffered());
        ws = eigener.get();
    }
    anmeldedaten daten(g, *ws, g.sys2008);
    const QDateTime jetzt = g.uhr ? g.uhr->now() : QDateTime::currentDateTime();
    // Needs the process id that was put into g.pidna above.
    daten.eintragen(kennzeichen, jetzt, aplname(), g.pidna);
    return angemeldet;
}

}  // namespace kalvera
