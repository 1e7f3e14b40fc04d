#pragma once
// The login form's logic, without a window: the start-up housekeeping and table upgrades, the name and
// password test, the set-up after a successful log-on, the time-out and the auto-start. The Qt view
// (anmeldfenster) binds its controls to the members below and forwards its events; tests drive this class.

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "frame/context/nutzer.h"
#include "frame/logon/anmeldedaten.h"
#include "frame/logon/geheimnis.h"
#include "frame/logon/kennwort.h"
#include "frame/logon/sitzung.h"

namespace kalvera {

struct globale;
class verbindungspruefung;
class rechentabellen;
struct nutzerzeile;

namespace os {
class ProcessTable;
}
namespace ui {
class Timer;
}

// What the log-on needs besides the frame's context; the program fills it, a test makes its own.
struct anmeldumgebung {
    verbindungspruefung* verbindung = nullptr;  // internet connection state (server file exchange)
    rechentabellen* rechenwerk = nullptr;       // the calculation engine: its per-user calculation tables
    QString konfigordner;   // the user's own configuration folder: the key of the stored secrets
    QString lokalordner;    // the workstation's local folder that stands for the drives of temporary folders
    QString programmdatei;  // the program file whose name and date the form shows
    QString webhost;        // the maker's web host name, written into the company record at every start
    std::optional<zugangsdaten> zugang;  // the installation's default access data
    kennwortkosten kosten = kennwortkosten::interaktiv();
};

class anmeld {
  public:
    enum class feld { NUTZER1, KENNWORT1 };

    anmeld(globale& g, nutzer& n, tables::Workspace& ws, anmeldumgebung& u);
    ~anmeld();

    // Loading: the start lock file, the program language from the company record, the timers.
    void Load();
    // The start-up: housekeeping, seed tables, table upgrades, pre-fill of the name field.
    void Init();
    // Every activation computes the connection state.
    void Activate() { Command1(); }
    void Command1();
    void Start1();
    void Abbruch1();
    // Unloading: the start lock file goes.
    void Unload();

    void nutzercheck();
    void pvconsta_erstellen() {}
    void adressenerstellung();
    void kkassenerstellung();

    // Ticks of the time-out and auto-start timers (the timers call them; tests may too).
    void wecker_Timer();
    void automat_Timer();

    // --- controls
    QString caption;
    QString Start1_caption, Abbruch1_caption;
    QString NUTZER1;    // five characters
    QString KENNWORT1;  // ten characters, shown as stars
    feld fokus = feld::NUTZER1;
    QString nutzl;
    bool nutzl_sichtbar = false;
    QString Text1, Text2;  // date and name of the program file
    QString Text3;         // the connection state
    bool Text3_sichtbar = false;

    // --- variables of the form
    int wartezeit = 0;
    QString zoz_nam, zoz_dat;
    bool anmeldefehler = false;
    QString nutzerli;

    ui::Timer& wecker() { return *wecker_; }
    ui::Timer& automat() { return *automat_; }

    bool geschlossen() const { return geschlossen_; }
    // Called once when the form closes (the view releases its window).
    std::function<void()> beimSchliessen;

    const anmeldedaten& daten() const { return daten_; }

  private:
    // Hands a failed step to the error handler and marks the log-on as troubled; true when it succeeded.
    bool gemeldet(const Status& s, const QString& schritt);
    template <class T>
    bool gemeldet(const Result<T>& r, const QString& schritt) {
        return gemeldet(r.status(), schritt);
    }
    void schliessen();
    bool einrichten(const nutzersatz& zeile);
    void altdatenbereinigen();
    void tabellenaktualisieren();
    bool datumtest();
    std::vector<nutzerzeile> listenzeilen() const;
    int angemeldeteZahl();  // rows marked logged in whose session is alive
    Status nutzerzeilenLesen();

    globale& g_;
    nutzer& n_;
    anmeldumgebung& u_;
    anmeldedaten daten_;
    std::vector<nutzersatz> zeilen_;
    std::optional<geheimschluessel> schluessel_;
    startsperre sperre_;
    std::unique_ptr<ui::Timer> wecker_;
    std::unique_ptr<ui::Timer> automat_;
    bool geschlossen_ = false;
};

}  // namespace kalvera
