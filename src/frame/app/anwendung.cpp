/*
 * Carries the program from a bare start to a logged-in session and back. Init fixes the folders,
 * turns away a double start, exchanges the caller's environment for the program's own, logs the
 * user in and opens the database; start then puts up toolbar and menu, opens the contacts window
 * and waits in the event loop. beenden and neustart take this down again once the open windows
 * have agreed to close. The steps share the global object g_, the saved environment alt_ and the
 * flag istbeendet, which a failed Init or a completed quit sets so that no second quit follows.
 */
#include "frame/app/anwendung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QWidget>

#include "frame/context/navigationsleiste.h"
#include "frame/context/nutzer.h"
#include "frame/logon/nutzeranmeldung.h"
#include "frame/services/platzhalter.h"
#include "frame/texts/fehlerbehandlung.h"
#include "frame/texts/texte.h"
#include "platform/ui/form.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

anwendung::anwendung(globale& g, anwendungshaken haken, umgebung aufrufer)
    : g_(g), haken_(std::move(haken)), aufrufer_(std::move(aufrufer)) {
    // Code that holds nothing but the globals finds the application through this pointer, as
    // BeimBeendenFox does.
    g_.anw = this;
}

anwendung::~anwendung() {
    if (!istbeendet) beenden(true);
    // The pointer is cleared only while it still refers to this object, so another one registered
    // since then stays reachable.
    if (g_.anw == this) g_.anw = nullptr;
}

// Must run before setumgebung overwrites the values read here. Search path and folder come from
// aufrufer_, because haupt has changed both before this object exists; title, deleted-row setting
// and quit handler are read afresh.
void anwendung::saveumgebung() {
    alt_ = aufrufer_;
    alt_.titel = g_.bildschirm ? g_.bildschirm->caption() : g_.hauptfenstertitel;
    alt_.geloeschteausblenden = g_.geloeschteausblenden;
    alt_.beimbeenden = g_.beimbeenden;
}

void anwendung::setumgebung() {
    g_.hauptfenstertitel = QStringLiteral("Kalvera");
    if (g_.bildschirm) {
        g_.bildschirm->setCaption(g_.hauptfenstertitel);
        const QString icon = QDir(g_.sys2008).filePath(QStringLiteral("kalvera.ico"));
        if (QFileInfo::exists(icon)) g_.bildschirm->setWindowIcon(QIcon(icon));
        g_.bildschirm->setWindowState(Qt::WindowNoState);
        // The width at this moment becomes the upper limit: the window can get narrower but no
        // wider.
        g_.bildschirm->setMaximumWidth(g_.bildschirm->width());
    }
    g_.geloeschteausblenden = true;
    // Like the rest of the environment this runs before the error handler is installed; a placeholder
    // that cannot be written shows up where a picture control uses it.
    proceedDespite(pv_leer_bmp_gif(g_.sys2008), "the placeholder pictures only fill empty picture controls");
    registrierung(QStringLiteral("richtx32.ocx"));

    g_.fehler1429.reset();
    g_.fehler14xx = false;
    g_.fehler19xx = false;
    g_.f1705zaehler = 0;
    // start tests for this zero before it fetches the process id and writes it into the window
    // title.
    g_.prozesszahl = 0;
    g_.pidna = 0;

    g_.zeichen = zeichensatz();
    g_.html_show = false;
    g_.htmlcounter = 0;
    g_.htmltoolbar = false;
    g_.lasturl.clear();
    g_.maximiert = false;
    g_.topfaktor = 1;
    g_.leftfaktor = 1;

    g_.beimbeenden = BeimBeendenFox;
}

// Relies on alt_, so Init calls it only on exits that come after saveumgebung. The counters and
// display values set in setumgebung are not put back, and the error handler is cleared, since
// umgebung has no field for an earlier one.
void anwendung::resetumgebung() {
    g_.hauptfenstertitel = alt_.titel;
    if (g_.bildschirm) g_.bildschirm->setCaption(alt_.titel);
    g_.suchpfad = alt_.suchpfad;
    // With no folder saved, the current one stays.
    if (!alt_.verzeichnis.isEmpty()) QDir::setCurrent(alt_.verzeichnis);
    g_.geloeschteausblenden = alt_.geloeschteausblenden;
    g_.beimbeenden = alt_.beimbeenden;
    g_.fehlerbehandlung = nullptr;
}

void anwendung::setonerror() { g_.fehlerbehandlung = Fehlerbehandlung; }

bool anwendung::Init() {
    programmrahmen rahmen(g_, QStringLiteral("anwendung.init"));
    const QString ordner = QDir::currentPath();
    // With sys5 cleared, sys2008 is the current folder itself, which haupt has set to the program
    // folder: started in /srv/kalvera, systemp becomes /srv/kalvera/temp.
    g_.sys5.clear();
    g_.sys2003 = ordner;
    g_.sys2008 = g_.sys5 + g_.sys2003;
    g_.systemp = g_.sys2008 + QStringLiteral("/temp");

    const QString sperre = g_.sys2008 + QStringLiteral("/pvsperre.dbf");
    // Without the sperreBelegt hook the mere presence of the file counts as a running start; with
    // it, a file left over from a crash lets the start go on. This exit lies before saveumgebung,
    // so there is no environment to reset.
    if (QFileInfo::exists(sperre) && (!haken_.sperreBelegt || haken_.sperreBelegt(sperre))) {
        if (g_.dialoge) {
            ui::Message m;
            m.text = QStringLiteral("das Programm wurde doppelt gestartet!") + chr13chr10 +
                     QStringLiteral("ggf. ") + sperre + QStringLiteral(" manuell löschen ");
            m.title = QStringLiteral("Kalvera -Startproblem!");
            g_.dialoge->messageBox(m);
        }
        istbeendet = true;
        if (haken_.prozessende) haken_.prozessende(1);
        return false;
    }

    // Only a start that goes on clears up after programs that crashed.
    if (haken_.verwaisteArbeitsordnerEntfernen) haken_.verwaisteArbeitsordnerEntfernen(g_);

    saveumgebung();
    setumgebung();
    setonerror();

    // A user object that is already there is kept and gets no login form, just a two-second
    // notice; its angemeldet flag then decides below whether the start goes on.
    if (!g_.nutzer) {
        g_.nutzer = std::make_unique<nutzer>();
        g_.nutzer->apldatei = g_.apldatei;
        if (haken_.anmeldeform) anmelden(g_, *g_.nutzer, *haken_.anmeldeform);
    } else if (g_.dialoge) {
        g_.dialoge->waitWindow(QStringLiteral("Nutzer war bereits angemeldet"), 2000);
    }
    if (!g_.nutzer->angemeldet) {
        resetumgebung();
        istbeendet = true;
        return false;
    }

    if (haken_.datenbankSchliessen) haken_.datenbankSchliessen(g_);
    datenbank = g_.sys2008 + QStringLiteral("/daten/pvdaten.db");
    if (haken_.datenbankOeffnen) {
        const Status s =
            mitfehlerbehandlung(g_, QStringLiteral("anwendung.init"), 6, QStringLiteral("open database"),
                                [&] { return haken_.datenbankOeffnen(g_, datenbank); });
        // A hook that reports success but leaves g_.datenbank empty counts as a failure too. The
        // login is already done at this point, so it is taken back before the environment.
        if (!s.isOk() || !g_.datenbank) {
            g_.nutzer->abmelden();
            resetumgebung();
            istbeendet = true;
            return false;
        }
    }
    releasetoolbars();
    // the quit puts back the menu bar as it was before the program's own
    if (g_.bildschirm) menue_ = g_.bildschirm->takeMenu();
    return true;
}

void anwendung::hauptmenue() {
    if (!g_.bildschirm) return;
    ui::MainWindow& w = *g_.bildschirm;
    // Builds the action for one menu entry. The name is captured by value because the action
    // outlives this call, and formVorhanden is asked at the click, not while the menu is being
    // built.
    auto oeffnen = [this](const QString& name) {
        return [this, name] {
            if (haken_.formVorhanden && !haken_.formVorhanden(name)) {
                if (g_.dialoge) {
                    ui::Message m;
                    m.text = QStringLiteral("Diese Funktion ist nicht verfügbar!");
                    m.explains = true;
                    g_.dialoge->messageBox(m);
                }
                return;
            }
            if (haken_.DoForm) haken_.DoForm(g_, name, {});
        };
    };
    // Clearing first keeps a repeated call from adding the pads twice.
    w.clearMenu();
    w.addPad(QStringLiteral("stammdaten"), QStringLiteral("&Datenservice"),
             oeffnen(QStringLiteral("service")), QStringLiteral("Pflege der Stammdaten"));
    w.addPad(QStringLiteral("nutzer"), QStringLiteral("&Nutzer"), oeffnen(QStringLiteral("nutzer")));
    w.addPad(QStringLiteral("kontakte"), QStringLiteral("&Kontakte"), oeffnen(QStringLiteral("pv_run")));
    w.addPopupPad(QStringLiteral("hilfe"), QStringLiteral("&Hilfe"));
    const QString bild = QDir(g_.sys2008).filePath(QStringLiteral("bild/happy.bmp"));
    w.addBar(QStringLiteral("hilfe"), QStringLiteral("system"), QStringLiteral("&System"),
             oeffnen(QStringLiteral("info")), QFileInfo::exists(bild) ? QIcon(bild) : QIcon());
    w.addSeparator(QStringLiteral("hilfe"));
}

// Needs an Init that returned true, since g_.nutzer is used here without a check.
void anwendung::start(const QString& sprache) {
    (void)sprache;
    programmrahmen rahmen(g_, QStringLiteral("anwendung.start"));
    if (haken_.symbolleisteErzeugen) symbolleiste = haken_.symbolleisteErzeugen(g_);
    if (symbolleiste) {
        symbolleiste->zeigen();
        symbolleiste->deaktivieren();
    }

    g_.nutzer->aplpfad = g_.aplpfad;
    g_.aplsprache = QStringLiteral("deu");
    hauptmenü = QStringLiteral("haupt");
    hauptmenue();

    if (g_.prozesszahl == 0) {
        g_.pidna = haken_.eigenePid ? haken_.eigenePid() : QCoreApplication::applicationPid();
        const QString kennung = haken_.rechnerkennung ? haken_.rechnerkennung() : QString();
        g_.hauptfenstertitel =
            QStringLiteral("Kalvera - ") + kennung + QStringLiteral(" PID:") + QString::number(g_.pidna);
        if (g_.bildschirm) g_.bildschirm->setCaption(g_.hauptfenstertitel);
    }

    QString art = QStringLiteral("file");
    // Without a start file the contacts window receives "new" and text 341 instead of "file" and
    // the file name. After this block apldatei holds a value, which the dereference in the DoForm
    // call relies on.
    if (!g_.nutzer->apldatei) {
        art = QStringLiteral("new");
        g_.nutzer->apldatei = ct(g_, QStringLiteral("341"));
    }
    // Until the program holds the contacts window it goes straight into the main event loop.
    const bool kontakte = !haken_.formVorhanden || haken_.formVorhanden(QStringLiteral("pv_run"));
    if (kontakte && haken_.DoForm) haken_.DoForm(g_, QStringLiteral("pv_run"), {art, *g_.nutzer->apldatei});

    // A quit may already have come while DoForm ran. QEventLoop ignores quit() before exec(), so
    // without the remembered schleifeEnde_ the loop would start and miss that request.
    if (!istbeendet && !schleifeEnde_) {
        schleifeLaeuft_ = true;
        schleife_.exec();
        schleifeLaeuft_ = false;
    }
    // Covers a loop ended by schleifeBeenden alone, where the orderly quit is still to be done.
    if (!istbeendet) beenden(true);
}

void anwendung::schleifeBeenden() {
    schleifeEnde_ = true;
    if (schleifeLaeuft_) schleife_.quit();
}

// The first refusal ends the round, and the windows after it are not asked. Without a form list
// there is nothing to close, which counts as consent.
bool anwendung::fensterSchliessen(bool nurFormulare) {
    (void)nurFormulare;  // toolbars are not forms: every registered window is asked
    if (!g_.formulare) return true;
    for (ui::Form* f : g_.formulare->forms()) {
        if (!f->requestClose()) return false;
    }
    return true;
}

// The quit is usually run from the toolbar's own close button: a toolbar that is a window goes once its
// click has returned.
void anwendung::symbolleisteFreigeben() {
    if (auto* q = dynamic_cast<QObject*>(symbolleiste.get())) {
        // Ownership leaves the smart pointer before deleteLater, otherwise the reset below would
        // delete the object at once. Deletion waits for the event loop, hence the hide. A toolbar
        // that is no QObject, or none at all, goes straight to the reset.
        symbolleiste.release();
        if (auto* w = qobject_cast<QWidget*>(q)) w->hide();
        q->deleteLater();
    }
    symbolleiste.reset();
}

// The log-off bookkeeping works on a table, so it comes before the database is closed. A window
// that refuses stops the quit while toolbar, database, menu and environment are still in place.
bool anwendung::beenden(bool ende) {
    (void)ende;
    programmrahmen rahmen(g_, QStringLiteral("anwendung.beenden"));
    if (g_.nutzer && g_.nutzer->angemeldet && haken_.notabmeld) haken_.notabmeld(g_);
    if (!fensterSchliessen(true)) return false;
    symbolleisteFreigeben();
    if (haken_.datenbankSchliessen) haken_.datenbankSchliessen(g_);
    menueZurueck();
    showtoolbars();
    resetumgebung();
    if (g_.nutzer) g_.nutzer->abmelden();
    // Set before the loop is told to end, so that start, on returning from exec, and the
    // destructor do not quit again. The prozessende hook comes last because the process may not
    // survive it.
    istbeendet = true;
    schleifeBeenden();
    if (haken_.prozessende) haken_.prozessende(0);
    return true;
}

// Takes the same path as beenden but leaves out prozessende, so control returns through start to
// the caller.
bool anwendung::neustart() {
    programmrahmen rahmen(g_, QStringLiteral("anwendung.neustart"));
    if (g_.nutzer && g_.nutzer->angemeldet && haken_.notabmeld) haken_.notabmeld(g_);
    if (!fensterSchliessen(false)) return false;
    symbolleisteFreigeben();
    if (haken_.datenbankSchliessen) haken_.datenbankSchliessen(g_);
    // The count is taken after the log-off, and one remaining user is enough to leave the
    // calculation tables alone. The second close deals with whatever the emptying opened.
    if (haken_.nutzerzahl && haken_.nutzerzahl(g_) == 0 && haken_.rechentabellenLeeren) {
        haken_.rechentabellenLeeren(g_);
        if (haken_.datenbankSchliessen) haken_.datenbankSchliessen(g_);
    }
    menueZurueck();
    showtoolbars();
    resetumgebung();
    if (g_.nutzer) g_.nutzer->abmelden();
    istbeendet = true;
    schleifeBeenden();
    return true;
}

// menue_ is empty when Init did not get as far as taking the menu; the program's own pads are then
// just removed. The reset lets a saved menu be restored once at most.
void anwendung::menueZurueck() {
    if (!g_.bildschirm) return;
    if (menue_)
        g_.bildschirm->restoreMenu(*menue_);
    else
        g_.bildschirm->clearMenu();
    menue_.reset();
}

// Going through the button gives a shut-down request the same route as a user's click. A toolbar
// of another name is left alone; upper and lower case do not matter in the comparison.
void BeimBeendenFox(globale& g) {
    navigationsleiste* leiste = g.anw ? g.anw->leiste() : nullptr;
    if (!leiste) return;
    if (leiste->name().toLower() != QLatin1String("toolbarzrk")) return;
    leiste->beendenKlick();
}

}  // namespace kalvera
