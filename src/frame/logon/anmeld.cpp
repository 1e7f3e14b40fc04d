/*
 * Runs the log-on without a window of its own. Load takes the start lock, the key and the language
 * and must come first; Init cleans and upgrades the tables and proposes a name; Start1 tests name
 * and password and sets the user up. Table access goes through daten_, while zeilen_ holds the
 * users table as last read and is read again after writes that matter. Failed table steps are
 * mostly reported and noted in anmeldefehler, and the start carries on. Two timers close the form
 * or press start unattended; Start1, Abbruch1 and the time-out all end in schliessen.
 */
#include "frame/logon/anmeld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "frame/context/arbeitsordner.h"
#include "frame/context/erweiterungen.h"
#include "frame/context/globale.h"
#include "frame/logon/rechfiles.h"
#include "frame/logon/textverarbeitung.h"
#include "frame/services/nutzerlisten.h"
#include "frame/services/rechnername.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/fehlerbehandlung.h"
#include "frame/texts/meldungstitel.h"
#include "frame/texts/pv_ww.h"
#include "frame/texts/texte.h"
#include "platform/os/paths.h"
#include "platform/tables/database.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

ui::Answer meldung(globale& g, const QString& text, const QString& titel, ui::Buttons knoepfe, ui::Icon icon,
                   int zeitMs = 0, bool erklaert = false) {
    // Without a dialog service the answer is Cancel, so a yes-or-no question counts as not agreed:
    // Start1 then gives up beside running sessions, and nutzercheck clears no row.
    if (!g.dialoge) return ui::Answer::Cancel;
    ui::Message m;
    m.text = text;
    m.title = titel;
    m.buttons = knoepfe;
    m.icon = icon;
    m.timeoutMs = zeitMs;
    m.explains = erklaert;
    return g.dialoge->messageBox(m);
}

QDateTime jetzt(globale& g) { return g.uhr ? g.uhr->now() : QDateTime::currentDateTime(); }

QString datumstext(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yy")); }

}  // namespace

// The timers are only prepared here: Load starts the time-out, and Init starts the auto-start when
// the company record asks for it. Their handlers capture this, so the timers must end with the
// object.
anmeld::anmeld(globale& g, nutzer& n, tables::Workspace& ws, anmeldumgebung& u)
    : g_(g), n_(n), u_(u), daten_(g, ws, g.sys2008) {
    ui::SystemClock systemuhr;
    ui::Clock& uhr = g.uhr ? *g.uhr : systemuhr;
    wecker_ = uhr.makeTimer();
    automat_ = uhr.makeTimer();
    wecker_->setInterval(1000);
    automat_->setInterval(1000);
    wecker_->setHandler([this] { wecker_Timer(); });
    automat_->setHandler([this] { automat_Timer(); });
}

// Covers a form destroyed without being closed; after schliessen Unload runs a second time, so its
// steps must bear repetition. beimSchliessen is not called on this path.
anmeld::~anmeld() { Unload(); }

void anmeld::Load() {
    programmrahmen rahmen(g_, QStringLiteral("anmeld.load"));
    wartezeit = 0;
    zoz_nam.clear();
    zoz_dat.clear();
    anmeldefehler = false;
    nutzerli.clear();
    if (u_.zugang) n_.zugangsvorgabe(*u_.zugang);

    if (auto s = startsperre::anlegen(g_.sys2008, jetzt(g_)); s.isOk())
        sperre_ = std::move(s.value());
    else
        meldung(g_, QStringLiteral("pvsperre.dbf: ") + QString::fromStdString(s.status().message),
                QStringLiteral("Kalvera -Startproblem!"), ui::Buttons::Ok, ui::Icon::Exclamation, 0, true);

    // Without a key schluessel_ stays empty: encrypted secrets then read as empty text, and
    // tabellenaktualisieren leaves unencrypted ones as they are. A loaded key may still bring a
    // hint for the user.
    if (auto k = geheimschluessel::laden(u_.konfigordner); k.isOk()) {
        schluessel_ = k.value();
        if (!k->hinweis().isEmpty())
            meldung(g_, k->hinweis(), QStringLiteral("Schlüsseldatei"), ui::Buttons::Ok,
                    ui::Icon::Exclamation, 0, true);
    }
    if (auto f = daten_.firma(schluessel_ ? &*schluessel_ : nullptr); f.isOk())
        if (const auto s = erste_sprache(f->pv)) g_.aplsprache = *s;

    caption = ct(g_, QStringLiteral("298"));
    wecker_->start();
}

// Replaces the whole of zeilen_, so pointers and references into it are dead after a successful
// call. On failure the rows of the previous read stay in place.
Status anmeld::nutzerzeilenLesen() {
    auto z = daten_.nutzerzeilen();
    if (!z) return z.status();
    zeilen_ = std::move(z.value());
    return Status::ok();
}

// Asks for the session lock as well as the mark, because a crashed program leaves its mark behind:
// three marked rows with one living session give 1. It counts zeilen_ as last read, so callers
// refresh it first.
int anmeld::angemeldeteZahl() {
    int n = 0;
    for (const auto& z : zeilen_)
        if (z.angemeldet && sitzungssperre::lebt(daten_.datenordner(), z.nutzer)) ++n;
    return n;
}

// Works in two passes with a fresh read between them: the first clears the mark and the log-off
// time of stale rows, the second clears log-off times that have passed. A failed write sets
// anmeldefehler and the loop goes on with the next row.
void anmeld::altdatenbereinigen() {
    // Stale login data: a row whose program is still running keeps its data, also when its log-in lies on
    // another day (a session running over midnight).
    const QDateTime t = jetzt(g_);
    if (!nutzerzeilenLesen()) {
        anmeldefehler = true;
        return;
    }
    // every error of this step is only noted: a row locked elsewhere shows no box at start
    struct still {
        // While it lives, schreiben runs its replace directly instead of through
        // mitfehlerbehandlung. The destructor restores normal reporting whichever way the method
        // is left.
        anmeldedaten& d;
        explicit still(anmeldedaten& x) : d(x) { d.fehlerstill = true; }
        ~still() { d.fehlerstill = false; }
    } ruhe(daten_);
    for (const auto& z : zeilen_) {
        const bool anderertag = !z.an_ab_zeit || z.an_ab_zeit->date().day() != t.date().day();
        if (anderertag && !sitzungssperre::lebt(daten_.datenordner(), z.nutzer)) {
            if (!daten_.abmeldzeit_setzen(z.satz, std::nullopt)) anmeldefehler = true;
            if (!daten_.angemeldet_setzen(z.satz, false)) anmeldefehler = true;
        }
    }
    gemeldet(nutzerzeilenLesen(), QStringLiteral("nutzerzeilenLesen"));
    // This pass looks at the time alone, so it also reaches rows of living sessions; a log-off
    // time still ahead is kept.
    for (const auto& z : zeilen_)
        if (z.abmeldzeit && *z.abmeldzeit < t)
            if (!daten_.abmeldzeit_setzen(z.satz, std::nullopt)) anmeldefehler = true;
    gemeldet(nutzerzeilenLesen(), QStringLiteral("nutzerzeilenLesen"));
}

// The callers here ignore the answer and carry on, so a failed step marks the form as troubled
// without ending the start.
bool anmeld::gemeldet(const Status& s, const QString& schritt) {
    if (s) return true;
    anmeldefehler = true;
    (void)fehlermelden(g_, QStringLiteral("anmeld"), schritt, s);
    return false;
}

std::vector<nutzerzeile> anmeld::listenzeilen() const {
    std::vector<nutzerzeile> z;
    for (const auto& s : zeilen_)
        z.push_back({s.nutzer, s.angemeldet, s.an_ab_zeit.value_or(QDateTime()), s.kurz});
    return z;
}

// The namespace prefix is needed: inside the class the bare name finds this member, which takes no
// arguments.
bool anmeld::datumtest() { return kalvera::datumtest(g_, listenzeilen(), jetzt(g_).date()); }

// The order matters: stale rows are cleaned before the user list is built, the tables are upgraded
// before nutzercheck writes to them, and the rows are read again before a name is proposed.
void anmeld::Init() {
    programmrahmen rahmen(g_, QStringLiteral("anmeld.init"));
    const QDateTime t = jetzt(g_);
    if (g_.bildschirm) g_.bildschirm->setControlBoxVisible(false);

    altdatenbereinigen();

    firmensatz firma;
    if (auto f = daten_.firma(schluessel_ ? &*schluessel_ : nullptr); f.isOk()) firma = f.value();
    if (firma.autostart) {
        automat_->setInterval(1000);
        automat_->start();
    } else {
        automat_->stop();
    }

    nutzerli = nutzerliste(listenzeilen(), t, true);

    if (!datumtest()) {
        pv_ww(g_, fehlertext(g_, QStringLiteral("451anmeld")), 2);
        pv_ww(g_, fehlertext(g_, QStringLiteral("452anmeld")), 2);
    }
    pvconsta_erstellen();

    tabellenaktualisieren();

    nutzercheck();
    gemeldet(nutzerzeilenLesen(), QStringLiteral("nutzerzeilenLesen"));
    // Counts the marks alone, without asking for living sessions as angemeldeteZahl does, because
    // the proposal goes by the marks too.
    int angemeldete = 0;
    for (const auto& z : zeilen_)
        if (z.angemeldet) ++angemeldete;

    const nutzersatz* frei = nullptr;
    for (const auto& z : zeilen_)
        if (!z.angemeldet) {
            frei = &z;
            break;
        }
    if (frei) {
        NUTZER1 = frei->nutzer.trimmed();
        fokus = feld::KENNWORT1;
    } else {
        NUTZER1 = anmname();
        fokus = feld::NUTZER1;
    }
    // With no mark at all, Administrator replaces the free row found above. With A marked and B
    // free the form proposes B; with both free it proposes Administrator and puts the focus on the
    // name.
    if (angemeldete == 0) {
        NUTZER1 = Administrator;
        fokus = feld::NUTZER1;
    }
    NUTZER1 = NUTZER1.left(5);

    nutzl = nutzerli;
    nutzl_sichtbar = !nutzerli.isEmpty();

    const QFileInfo programm(u_.programmdatei);
    if (!u_.programmdatei.isEmpty() && programm.exists()) {
        zoz_nam = programm.fileName();
        zoz_dat = datumstext(programm.lastModified().date());
    } else {
        zoz_nam.clear();
        zoz_dat = datumstext(t.date());
    }
    Text1 = zoz_dat;
    Text2 = zoz_nam;

    if (!u_.webhost.isEmpty())
        gemeldet(daten_.firma_schreiben(QStringLiteral("pv_host"), u_.webhost),
                 QStringLiteral("firma_schreiben"));

    caption = ct(g_, QStringLiteral("298")) + QStringLiteral(" ") + aplname();
    Start1_caption = ct(g_, QStringLiteral("208"));
    Abbruch1_caption = ct(g_, QStringLiteral("274"));
}

void anmeld::adressenerstellung() {
    if (!QDir(daten_.datenordner()).exists()) {
        meldung(g_, QStringLiteral("\\Verzeichnis Daten fehlt!"), QStringLiteral("Dateierstellungsfehler"),
                ui::Buttons::Ok, ui::Icon::None);
        return;
    }
    gemeldet(daten_.adressen_anlegen(), QStringLiteral("adressen_anlegen"));
}

void anmeld::kkassenerstellung() {
    if (!QDir(daten_.datenordner()).exists()) {
        meldung(g_, QStringLiteral("\\Verzeichnis Daten für KKassen.dbf fehlt!"),
                QStringLiteral("Dateierstellungsfehler"), ui::Buttons::Ok, ui::Icon::None);
        return;
    }
    gemeldet(daten_.kkassen_anlegen(), QStringLiteral("kkassen_anlegen"));
}

// Runs at each start and must be repeatable: tables are created when absent, and spalte_ergaenzen
// answers true just when it has added a column, so the update messages appear in the run that
// changes something.
void anmeld::tabellenaktualisieren() {
    if (auto n = daten_.feldzahl(QStringLiteral("parameter")); n.isOk() && n.value() < 29)
        meldung(g_, QStringLiteral("daten\\parameter.dbf ist nicht aktualisiert!"),
                QStringLiteral("Parameterdateiprüfung"), ui::Buttons::Ok, ui::Icon::None);

    if (!daten_.tabelle_existiert(QStringLiteral("adressen"))) adressenerstellung();
    if (!daten_.tabelle_existiert(QStringLiteral("kkassen"))) kkassenerstellung();

    const QString firmatext = QStringLiteral("daten\\pvxfirma.dbf wird aktualisiert!");
    if (auto r = daten_.spalte_ergaenzen({QStringLiteral("pvxfirma"), QStringLiteral("aplpfad"),
                                          QStringLiteral("C"), 64, daten_.programmordner()});
        r.isOk() && r.value())
        meldung(g_, firmatext, QStringLiteral("Feld aplpfad "), ui::Buttons::Ok, ui::Icon::None, 1);
    if (auto r = daten_.spalte_ergaenzen(
            {QStringLiteral("pvxfirma"), QStringLiteral("aplname"), QStringLiteral("C"), 64, aplname()});
        r.isOk() && r.value())
        meldung(g_, firmatext, QStringLiteral("Feld aplname"), ui::Buttons::Ok, ui::Icon::None, 1);

    // The copy is tried when the catalogue could be read and has no 32033. Without the model 32030
    // the second message follows, and the next start tries again.
    if (auto hat = daten_.ebm_hat(QStringLiteral("32033")); hat.isOk() && !hat.value()) {
        meldung(g_, QStringLiteral("32033"), QStringLiteral("Neuaufnahme EBM "), ui::Buttons::Ok,
                ui::Icon::None);
        auto k = daten_.ebm_kopieren(QStringLiteral("32030"), QStringLiteral("32033"));
        if (k.isOk() && !k.value())
            meldung(g_, QStringLiteral("32030 nicht vorhanden"), QStringLiteral("Neue EBM 32033 gescheitert"),
                    ui::Buttons::Ok, ui::Icon::None);
    }

    // The practice's bank data and the address that receives integrated-care invoices: values of the
    // installation, filled in when the columns are added.
    const spaltenzusatz parameterspalten[] = {
        {"parameter", "bic", "C", 11, QStringLiteral("DEMODEFFXXX")},
        {"parameter", "iban", "C", 27, QStringLiteral("DE00000000000000000000")},
        {"parameter", "ivad1", "C", 40, QStringLiteral("Klinikverbund Demo")},
        {"parameter", "ivad2", "C", 40, QStringLiteral("Kreiskrankenhaus Demo")},
        {"parameter", "ivad3", "C", 40, QStringLiteral("Frau Muster")},
        {"parameter", "ivad4", "C", 40, QStringLiteral("Klinikstraße 1")},
        {"parameter", "ivad5", "C", 2, QStringLiteral("D")},
        {"parameter", "ivad6", "C", 5, QStringLiteral("00000")},
        {"parameter", "ivad7", "C", 30, QStringLiteral("Musterstadt")},
    };
    for (const auto& z : parameterspalten)
        if (auto r = daten_.spalte_ergaenzen(z); r.isOk() && r.value() && z.spalte == QLatin1String("bic"))
            meldung(g_, QStringLiteral("daten\\parameter.dbf wird aktualisiert!"),
                    QStringLiteral("Feld bic "), ui::Buttons::Ok, ui::Icon::None, 5);

    for (const char* tabelle : {"kontakte", "kontakte1"}) {
        if (!daten_.tabelle_existiert(QString::fromLatin1(tabelle))) continue;
        gemeldet(daten_.spalte_ergaenzen({tabelle, "kkasse", "C", 20, std::nullopt}),
                 QStringLiteral("spalte_ergaenzen"));
        gemeldet(daten_.spalte_ergaenzen({tabelle, "versnr", "C", 16, std::nullopt}),
                 QStringLiteral("spalte_ergaenzen"));
        gemeldet(daten_.spalte_ergaenzen({tabelle, "telefon", "C", 16, std::nullopt}),
                 QStringLiteral("spalte_ergaenzen"));
        gemeldet(daten_.spalte_ergaenzen({tabelle, "rdatei", "C", 16, std::nullopt}),
                 QStringLiteral("spalte_ergaenzen"));
    }

    daten_.nutzer_schliessen();
    gemeldet(daten_.spalte_ergaenzen({"nutzer", "pid", "I", 4, std::nullopt}),
             QStringLiteral("spalte_ergaenzen"));
    gemeldet(daten_.spalte_ergaenzen({"nutzer", "abmeldzeit", "T", 8, std::nullopt}),
             QStringLiteral("spalte_ergaenzen"));
    gemeldet(daten_.spalte_ergaenzen({"nutzer", "kwhash", "C", 128, std::nullopt}),
             QStringLiteral("spalte_ergaenzen"));
    if (schluessel_)
        gemeldet(daten_.geheimnisse_verschluesseln(*schluessel_),
                 QStringLiteral("geheimnisse_verschluesseln"));
    gemeldet(nutzerzeilenLesen(), QStringLiteral("nutzerzeilenLesen"));
}

// Asks about one crashed session per call at most: the first fitting row brings the question, and
// the loop ends whatever the answer. No leaves the mark, which Start1 still clears when that user
// logs in.
void anmeld::nutzercheck() {
    gemeldet(nutzerzeilenLesen(), QStringLiteral("nutzerzeilenLesen"));
    for (const auto& z : zeilen_) {
        // Offered only for a session that has ended: a user working elsewhere holds its liveness lock.
        if (!z.angemeldet || z.abmeldzeit || sitzungssperre::lebt(daten_.datenordner(), z.nutzer)) continue;
        const auto a = meldung(
            g_,
            QStringLiteral("Kalvera-Absturz bereinigen ? ") + chr13 + QStringLiteral("Nutzer: ") + z.nutzer,
            QStringLiteral("Nutzercheck"), ui::Buttons::YesNo, ui::Icon::Question);
        if (a == ui::Answer::Yes)
            gemeldet(daten_.angemeldet_setzen(z.satz, false), QStringLiteral("angemeldet_setzen"));
        return;
    }
}

void anmeld::Command1() {
    // A missing connection checker gives -1. That value is handled apart because all its bits are
    // set, and the loop below would take it for seven states at once.
    const int zustand =
        u_.verbindung ? u_.verbindung->GetConnectedState(n_.pv_user, n_.pv_pass, n_.pv_host) : -1;
    auto text = [&](const char* schluessel) {
        return fehlertext(g_, QString::fromLatin1(schluessel)).mid(4).left(128);
    };
    QString t;
    if (zustand == -1) {
        t = text("738ftp");
    } else {
        static const char* const bits[] = {"740ftp", "741ftp", "742ftp", "743ftp",
                                           "744ftp", "745ftp", "746ftp"};
        // Later bits overwrite earlier ones, so the highest set bit names the state: 18 is 16 + 2,
        // bits 4 and 1, and shows 744ftp. With 0 the status number stands alone.
        for (int b = 0; b < 7; ++b)
            if (zustand & (1 << b)) t = text(bits[b]);
    }
    t += g_.aplsprache == QLatin1String("deu") ? QStringLiteral(". Status: ") : QStringLiteral(". State:");
    t += QString::number(zustand);
    Text3 = t;
    Text3_sichtbar = true;
}

// Tests in a fixed order: other sessions, name, password, fitness of the name for files, and after
// these the steps that change tables. A failed test closes the form, so each form allows one
// attempt.
void anmeld::Start1() {
    programmrahmen rahmen(g_, QStringLiteral("anmeld.start1"));
    if (geschlossen_) return;
    gemeldet(nutzerzeilenLesen(), QStringLiteral("nutzerzeilenLesen"));
    const int n = angemeldeteZahl();
    const QString name = NUTZER1.trimmed();
    if (n > 0) {
        const auto a = meldung(
            g_,
            QString::number(n) + QStringLiteral(" Nutzer ") +
                (n == 1 ? QStringLiteral("ist") : QStringLiteral("sind")) + QStringLiteral(" angemeldet.") +
                chr13 + QStringLiteral("Kalvera trotzdem ausführen?") + chr13 +
                QStringLiteral("Ja führt Kalvera mehrfach aus!"),
            QStringLiteral("Kalvera - Mehrfachnutzung"), ui::Buttons::YesNo, ui::Icon::Question);
        if (a != ui::Answer::Yes) {
            Abbruch1();
            return;
        }
        meldung(g_,
                name + QStringLiteral(" wird als Nutzer angemeldet!") + chr13 +
                    QStringLiteral("Die ggf. Bereinigung der Anmeldeinformationen ") + chr13 +
                    QStringLiteral("erfolgt beim Beenden des Programms!"),
                mb_titel, ui::Buttons::Ok, ui::Icon::Information);
    }

    const nutzersatz* zeile = nullptr;
    for (const auto& z : zeilen_)
        if (!name.isEmpty() && z.nutzer.trimmed() == name) {
            zeile = &z;
            break;
        }
    if (!zeile) {
        meldung(g_, QStringLiteral("Anmeldename ist falsch!"), mb_titel, ui::Buttons::Ok,
                ui::Icon::Exclamation, 0, true);
        schliessen();
        return;
    }
    // Both stored forms are handed over, since a row not yet converted may still hold its password
    // in kennwort.
    if (!kennwort_passt(KENNWORT1, zeile->kwhash, zeile->kennwort)) {
        meldung(g_, QStringLiteral("Kennwort") + QStringLiteral(" ") + QStringLiteral("ist falsch!"),
                mb_titel, ui::Buttons::Ok, ui::Icon::Exclamation, 0, true);
        schliessen();
        return;
    }
    // The name becomes a folder and a part of file names in einrichten, so it must pass the
    // system's rule for names too.
    if (const Status s = os::checkName(name.toStdString()); !s) {
        meldung(g_, QStringLiteral("Anmeldename ist falsch!"), mb_titel, ui::Buttons::Ok,
                ui::Icon::Exclamation, 0, true);
        schliessen();
        return;
    }
    // Copied, because the next successful read of the rows replaces zeilen_ and leaves zeile
    // dangling.
    const QString mark = zeile->nutzer;

    // The working tables are emptied and the users table packed only by a user who passed the test, and
    // only while no other session is alive.
    if (n == 0) {
        gemeldet(daten_.positionen_leeren(), QStringLiteral("positionen_leeren"));
        gemeldet(daten_.nutzer_packen(), QStringLiteral("nutzer_packen"));
    } else {
        meldung(g_, QStringLiteral("Das Pogramm wurde mehrfach gestartet!"),
                QStringLiteral("Hinweis bei ") + QString::number(n + 1) + QStringLiteral(" Nutzern"),
                ui::Buttons::Ok, ui::Icon::None, 2);
    }
    // Packing renumbers the records, so a satz read before it may name another row; hence the new
    // read and the second search.
    gemeldet(nutzerzeilenLesen(), QStringLiteral("nutzerzeilenLesen"));
    const nutzersatz* eigene = nullptr;
    for (const auto& z : zeilen_)
        if (z.nutzer.trimmed() == name) {
            eigene = &z;
            break;
        }
    if (!eigene) {
        meldung(g_, QStringLiteral("Anmeldename ist falsch!"), mb_titel, ui::Buttons::Ok,
                ui::Icon::Exclamation, 0, true);
        schliessen();
        return;
    }
    // A row left marked by a program that has ended may log in again.
    if (eigene->angemeldet && !sitzungssperre::lebt(daten_.datenordner(), mark))
        gemeldet(daten_.angemeldet_setzen(eigene->satz, false), QStringLiteral("angemeldet_setzen"));
    // Here the typed password is known and proved, so an outdated stored form can be renewed with
    // the configured cost. An empty hash is not written, and the old form stays in use.
    if (kennwort_veraltet(eigene->kwhash)) {
        const QString h = kennwort_hash(KENNWORT1, u_.kosten);
        if (!h.isEmpty())
            gemeldet(daten_.kennwort_umstellen(eigene->satz, h), QStringLiteral("kennwort_umstellen"));
    }

    n_.kennzeichen = eigene->nutzer;
    n_.rechte = eigene->rechte;
    n_.angemeldet = true;

    // The old file goes first so that makeverzfile builds the table anew. If it can't be removed,
    // the second existence test skips the building and the old file stays.
    const QString rechfilesdatei = QDir(arbeitsordner(g_)).filePath(QStringLiteral("rechfiles.dbf"));
    if (QFile::exists(rechfilesdatei))
        gemeldet(tables::Database::removeTableFile(pfad(rechfilesdatei)), QStringLiteral("removeTableFile"));
    if (!QFile::exists(rechfilesdatei))
        makeverzfile(g_, daten_.arbeitsbereich(), QStringLiteral("rechnungen"), QStringLiteral("rechfiles"),
                     QStringLiteral("rechfiles"), QStringLiteral("*.doc"));

    einrichten(*eigene);
    schliessen();
}

bool anmeld::einrichten(const nutzersatz& zeile) {
    programmrahmen rahmen(g_, QStringLiteral("anmeld.einrichten"));
    // Written before the record is read, so that firma already holds the new date.
    if (n_.waehrdate)
        gemeldet(daten_.firma_schreiben(QStringLiteral("waehrdate"), *n_.waehrdate),
                 QStringLiteral("firma_schreiben"));

    firmensatz firma;
    if (auto f = daten_.firma(schluessel_ ? &*schluessel_ : nullptr); f.isOk()) firma = f.value();
    const QString programmordner = daten_.programmordner();
    gemeldet(daten_.firma_schreiben(QStringLiteral("progpfad"), programmordner),
             QStringLiteral("firma_schreiben"));
    gemeldet(daten_.firma_schreiben(QStringLiteral("beisppfad"), programmordner),
             QStringLiteral("firma_schreiben"));
    firma_uebernehmen(n_, firma, g_.aplsprache, jetzt(g_).date(), programmordner);

    // The temporary folder: the row's drive letter picks a folder below the workstation's local folder.
    const QString mark = n_.kennzeichen.trimmed();
    // A templw of "d:\tmp" gives the letter D, the drive text "D:" and, for the mark AB, the
    // folder D/temp/AB/ below lokalordner. An entry that is empty or doesn't start with a letter
    // gives C.
    QString laufwerk = zeile.templw.trimmed().left(1).toUpper();
    if (laufwerk.isEmpty() || !laufwerk.at(0).isLetter()) laufwerk = QStringLiteral("C");
    n_.templw = laufwerk + QStringLiteral(":");
    const QString temp = QDir(u_.lokalordner).filePath(laufwerk + QStringLiteral("/temp"));
    const QString eigen = QDir(temp).filePath(mark);
    QDir().mkpath(eigen);
    n_.tempverz = eigen + QLatin1Char('/');

    // The mark in each name keeps the files of several users apart. urlhistdn has no extension,
    // because extensions are appended to it later.
    n_.pv_savedn = n_.tempverz + QStringLiteral("pv_save_") + mark + QStringLiteral(".dbf");
    n_.resultatedn = n_.tempverz + QStringLiteral("resultate_") + mark + QStringLiteral(".dbf");
    n_.pv_resdn = n_.tempverz + QStringLiteral("pv_res_") + mark + QStringLiteral(".dbf");
    n_.urlhistdn = n_.tempverz + QStringLiteral("urlhist_") + mark;
    for (const QString& d : {n_.pv_savedn, n_.resultatedn, n_.pv_resdn})
        if (QFile::exists(d))
            gemeldet(tables::Database::removeTableFile(pfad(d)), QStringLiteral("removeTableFile"));
    if (g_.dialoge) g_.dialoge->clearWaitWindow();
    if (u_.rechenwerk) {
        u_.rechenwerk->crea_excl(g_, daten_.arbeitsbereich(), QStringLiteral("pv_save"), n_.pv_savedn);
        u_.rechenwerk->crea_excl(g_, daten_.arbeitsbereich(), QStringLiteral("pv_res"), n_.pv_resdn);
        u_.rechenwerk->crea_excl(g_, daten_.arbeitsbereich(), QStringLiteral("resultate"), n_.resultatedn);
    }
    g_.resdn = n_.resultatedn;

    const auto programm = textverarbeitung_suchen();
    n_.wordexis = programm.has_value();
    n_.wordversion = programm ? textverarbeitung_version(*programm) : 0;

    if (!firma.pingadresse.trimmed().isEmpty())
        for (const char* endung : {".dbf", ".cdx", ".ftp"})
            QFile::remove(n_.urlhistdn + QLatin1String(endung));
    return true;
}

// Cancelling is plain closing: n_.angemeldet stays as it was, since Start1 is the method that sets
// it here.
void anmeld::Abbruch1() { schliessen(); }

// Ticks 1 to 30 just count; the 31st warns and closes the form. In this class Load alone resets
// the count, so nothing done in Start1's message boxes extends the wait.
void anmeld::wecker_Timer() {
    ++wartezeit;
    if (wartezeit <= 30) return;
    wecker_->stop();
    pv_ww(g_, fehlertext(g_, QStringLiteral("454anmeld"), QStringLiteral("%1").arg(30 - wartezeit, 3)), 1);
    schliessen();
}

// Each tick looks at the name anew. A name of one character starts at once, Administrator starts
// when no session is alive, and anything else, an empty field included, stretches the interval
// tenfold and is looked at again.
void anmeld::automat_Timer() {
    if (g_.dialoge) g_.dialoge->showWaitWindow(QStringLiteral("Auto-Start!"));
    const QString name = NUTZER1.trimmed();
    if (name == Administrator) {
        // Stopped before Start1, whose message boxes could otherwise let a second tick in. If
        // another session is alive the timer stays off, and the user must start by hand.
        automat_->stop();
        gemeldet(nutzerzeilenLesen(), QStringLiteral("nutzerzeilenLesen"));
        if (angemeldeteZahl() == 0) {
            Command1();
            Start1();
        }
    } else if (name.size() == 1) {
        automat_->stop();
        Command1();
        Start1();
    } else {
        automat_->setInterval(10000);
    }
}

// The flag makes closing happen once, although the user, the time-out and Start1 can all ask for
// it. The callback comes last, after the timers and the lock are released, because the view lets
// go of its window there.
void anmeld::schliessen() {
    if (geschlossen_) return;
    geschlossen_ = true;
    wecker_->stop();
    automat_->stop();
    Unload();
    if (beimSchliessen) beimSchliessen();
}

// Gives back what Load and Init took outside the form. It leaves geschlossen_ alone, so a direct
// call doesn't count as closing and calls no callback.
void anmeld::Unload() {
    wecker_->stop();
    automat_->stop();
    if (g_.bildschirm) g_.bildschirm->setControlBoxVisible(true);
    sperre_.freigeben();
}

}  // namespace kalvera
