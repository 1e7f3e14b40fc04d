#include "program/programm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "billing/kontaktfensterabrechnung.h"
#include "billing/ui/abrechnungsfenster.h"
#include "contacts/parameterpruefung.h"
#include "contacts/ui/pv_run_eintrag.h"
#include "contacts/ui/service.h"
#include "daten/texttabellen.h"
#include "evaluation/rechentabellen.h"
#include "frame/app/haupt.h"
#include "frame/app/signalwaechter.h"
#include "frame/app/startsperre.h"
#include "frame/context/arbeitsordner.h"
#include "frame/context/globale.h"
#include "frame/context/navigationsleiste.h"
#include "frame/forms/formen.h"
#include "frame/forms/leistenbefehle.h"
#include "frame/forms/toolbarzrk.h"
#include "frame/logon/anmeldfenster.h"
#include "frame/logon/einstellungen.h"
#include "frame/logon/geheimnis.h"
#include "frame/logon/info.h"
#include "frame/logon/notabmeld.h"
#include "frame/logon/nutzerformular.h"
#include "frame/logon/sitzung.h"
#include "frame/services/tabellentexte.h"
#include "frame/services/tabellenwerte.h"
#include "ftp/ftp_service.h"
#include "ftp/ui/http_brow.h"
#include "platform/docs/office.h"
#include "platform/net/connectionstate.h"
#include "platform/os/machine.h"
#include "platform/os/processtable.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/programlocale.h"
#include "platform/ui/qtdialogs.h"
#include "platform/uicore/clock.h"
#include "platform/web/webengineview.h"

namespace kalvera {

namespace {
// The settings record's e-mail password, protected with the key of the user's account.
class schluesselschutz : public geheimnisschutz {
  public:
    explicit schluesselschutz(const geheimschluessel* k) : k_(k) {}
    bool da() const { return k_ != nullptr; }
    QString verschluesseln(const QString& klartext) const override { return k_->verschluesseln(klartext); }
    std::optional<QString> entschluesseln(const QString& gespeichert) const override {
        if (!geheimschluessel::verschluesselt(gespeichert)) return gespeichert;
        return k_->entschluesseln(gespeichert);
    }

  private:
    const geheimschluessel* k_;
};
}  // namespace

QString startsprache(const kommandozeile& k) {
    return k.parameterzahl > 1 ? spracheAusSchalter(k.p2.value_or(QString())) : QStringLiteral("deu");
}

int programmausfuehren(const programmstart& start) {
    const kommandozeile k = kommandozeileLesen(start.argumente);
    // Before the first window: a widget keeps the locale it was made with.
    ui::setProgramLocale(startsprache(k));

    ui::MainWindow fenster;
    ui::FormRegistry formulare;
    // Every form belongs to the main window; every dialog to the form that is active.
    formulare.setOwnerWindow(&fenster);
    ui::QtDialogs qtdialoge(&fenster, &formulare);
    ui::Dialogs& dialoge = start.dialoge ? *start.dialoge : qtdialoge;
    ui::SystemClock systemuhr;
    ui::Clock& uhr = start.uhr ? *start.uhr : systemuhr;
    tabellentexte texte;
    tables::Workspace hauptarbeitsbereich(tables::Settings::form(), "haupt");
    formverzeichnis verzeichnis;

    // The context first: every object below may reach the services through it from its construction on.
    globale g;
    g.bildschirm = &fenster;
    g.dialoge = &dialoge;
    g.uhr = &uhr;
    g.formulare = &formulare;
    g.textquelle = &texte;
    g.hauptarbeitsbereich = &hauptarbeitsbereich;

    // The log-on: the connection state of the server file exchange, the per-user tables of the
    // calculation engine, and the settings and local folders of the user's own account.
    net::SystemConnectionState systemverbindung;
    const net::ConnectionState& verbindungszustand =
        start.verbindungszustand ? *start.verbindungszustand : systemverbindung;
    ftpverbindungspruefung verbindung(verbindungszustand);
    engine_rechentabellen rechentabellen;
    anmeldumgebung umgebung;
    umgebung.verbindung = &verbindung;
    umgebung.rechenwerk = &rechentabellen;
    umgebung.konfigordner = start.konfigordner;
    umgebung.lokalordner = start.lokalordner;
    umgebung.programmdatei = start.programmdatei;
    if (start.kosten) umgebung.kosten = *start.kosten;
    const anmeldeeinstellungen einstellungen = einstellungen_lesen(umgebung.konfigordner);
    umgebung.zugang = einstellungen.zugang;
    umgebung.webhost = einstellungen.webhost;
    anmeldeformular anmeldeform(umgebung);

    // The contacts window and its billing members.
    kontaktfensterabrechnung abrechnung(
        g, dialoge, {einstellungen.nachschlagehost, einstellungen.lexikonhost, einstellungen.icdkatalog},
        start.browser);
    abrechnungsfenster belege(g);
    auto schluessel = geheimschluessel::laden(umgebung.konfigordner);
    schluesselschutz schutz(schluessel.isOk() ? &*schluessel : nullptr);
    const ui::HtmlViewFactory htmlansicht =
        start.htmlansicht ? start.htmlansicht : ui::HtmlViewFactory(web::createWebEngineView);
    pv_run_eintragen(verzeichnis, abrechnung, abrechnung, &belege, schutz.da() ? &schutz : nullptr,
                     htmlansicht);
    service_eintragen(verzeichnis);
    http_brow_eintragen(verzeichnis, htmlansicht, umgebung.webhost);
    // The users form and the system information of the main menu; both ignore the parameters of DoForm.
    verzeichnis.eintragen(QStringLiteral("nutzer"), [](globale& g, const QVariantList&) -> ui::Form* {
        auto* f = new nutzerformular(g);
        if (!f->Init()) {
            delete f;
            return nullptr;
        }
        return f;
    });
    verzeichnis.eintragen(
        QStringLiteral("info"),
        [programmdatei = start.programmdatei](globale& g, const QVariantList&) -> ui::Form* {
            std::optional<QString> office;
            if (const auto o = docs::findOffice())
                office = QString::fromStdString(o->version.empty() ? o->program : o->version);
            auto* f = new info(g, systemangabenLesen(programmdatei, office));
            if (!f->Init()) {
                delete f;
                return nullptr;
            }
            return f;
        });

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
    h.verwaisteArbeitsordnerEntfernen = [programmname =
                                             QFileInfo(start.programmdatei).fileName()](globale& g) {
        if (Result<int> r = verwaisteArbeitsordnerEntfernen(g, os::ProcProcessTable(), programmname); !r)
            qWarning("Kalvera: verwaiste Arbeitsordner: %s", r.status().message.c_str());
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
    // The restart's clean-up of the calculation engine's shared tables once nobody is live any more.
    h.nutzerzahl = [](globale& g) {
        const QString datenordner = QDir(g.sys2008).filePath(QStringLiteral("daten"));
        auto db = tables::Database::openProgramFolder(pfad(g.sys2008));
        tables::Workspace ws(tables::Settings::unbuffered());
        // unreadable: count as someone live, so that nothing is emptied
        if (!db || !(*db)->hasTable("nutzer")) return 1;
        auto c = ws.use(*db, "nutzer");
        if (!c) return 1;
        int live = 0;
        for (Status s = (*c)->top(); s && !(*c)->eof(); s = (*c)->skip())
            if (feld(**c, "angemeldet").asLogical() &&
                sitzungssperre::lebt(datenordner, textvon(**c, "nutzer")))
                ++live;
        return live;
    };
    h.rechentabellenLeeren = [](globale& g) {
        auto db = tables::Database::open(pfad(QDir(g.sys2008).filePath(QStringLiteral("daten/pvdaten.db"))),
                                         tables::Database::Mode::Exclusive);
        if (!db) {
            qWarning("Kalvera: va/co: %s", db.status().message.c_str());
            return;
        }
        tables::Workspace ws(tables::Settings::unbuffered());
        for (const char* t : {"va", "co"}) {
            if (!(*db)->hasTable(t)) continue;
            tables::UseOptions o;
            o.exclusive = true;
            auto c = ws.use(*db, t, o);
            if (!c || !(*c)->zap()) qWarning("Kalvera: %s nicht geleert", t);
        }
        ws.closeAll();
    };
    h.sperreBelegt = startsperreBelegt;
    // The process ends when the main program returns with the code that haupt records: the application object
    // has ended its event loops by then, and no quit request stays behind for a later run.
    h.prozessende = [](int) {};

    fenster.resize(1024, 700);
    fenster.show();
    if (start.gestartet) start.gestartet(fenster, g);
    const int ende = haupt(g, k, std::move(h), start.programmdatei);
    // However the program ended, its own working folder goes with it.
    if (!g.sys2008.isEmpty()) {
        if (Status s = eigenenArbeitsordnerEntfernen(g); !s)
            qWarning("Kalvera: Arbeitsordner: %s", s.message.c_str());
    }
    return ende;
}

}  // namespace kalvera
