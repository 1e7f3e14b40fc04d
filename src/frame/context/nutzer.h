#pragma once
// The user object: the logged-in user and the installation's settings, carried through the whole run.

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

namespace kalvera {

struct globale;
class nutzer;
class sitzungssperre;

// The login form. anwendung::Init runs it through anmelden (the log-on); it fills the user object and sets
// `angemeldet` when the log-on succeeded.
class anmeldung {
  public:
    virtual ~anmeldung() = default;
    virtual void ausfuehren(globale& g, nutzer& n) = 0;
};

// The administrator's mark; compared with trimmed marks.
inline const QString Administrator = QStringLiteral("ADMIN");

// Access data of the maker's web and FTP server and the reachability address: installation settings, read
// from the settings file, never built into the program.
struct zugangsdaten {
    QString pv_host;
    QString pv_user;
    QString pv_pass;
    QString pingadresse;
};

class nutzer {
  public:
    nutzer();
    explicit nutzer(const zugangsdaten& vorgabe);
    ~nutzer();
    nutzer(const nutzer&) = delete;
    nutzer& operator=(const nutzer&) = delete;

    // True for the administrator, or when position `pos` (from 1) of the rights string is not blank.
    bool autorisiert(int pos) const;
    // The log-off bookkeeping is notabmeld's; this does nothing.
    void abmelden() {}
    // The defaults of a user object that has not logged in.
    void Init(const zugangsdaten& vorgabe = {});

    // The installation's access data, as the user object has them before a log-on.
    void zugangsvorgabe(const zugangsdaten& vorgabe);
    // FTP address and web address built from the access data. The password is not part of the address:
    // whoever connects passes it separately.
    void zugangsadressen_bilden();

    QString kennzeichen;  // user mark, key of the user's row in table nutzer
    QString rechte;       // a non-blank character at position n grants right n
    bool angemeldet = false;
    std::optional<QString> apldatei = QString();  // start file; none when the command line gave none
    std::optional<QString> AplSprache;            // language of the company record's flags
    bool neustart = false;

    // the last run-time error
    int aplfehler = -1;
    QString aplprogramm;
    int aplzeile = -1;

    QString aplpfad;  // the program folder

    // temporary folder of the user and the files of the calculation engine's per-user tables
    QString templw = QStringLiteral("C:");
    QString tempverz;
    QString pv_savedn, resultatedn, pv_resdn;
    QString urlhistdn = QStringLiteral("urlhist");
    QString progpfad, progpfadx, beisppfad, beisppfadx;

    // calculator settings of the company record
    double genau = 4;
    bool runden = false;
    double dezgru = 0.01, dezgro = 10000000;
    double dezgruqua = 0, dezgroqua = 0;
    int msglen = 3;  // characters of a message's key shown before ": "
    QString w;       // currency symbol
    std::optional<QDate> waehrdate;
    double debugtime = 0;
    double save_zeit = 30;
    bool protokoll = true;
    QString resultapp = QStringLiteral("_pv");
    double linkerrand = 20;
    bool kommersatz = true;
    bool funcexpo = true;
    bool variexpo = true;
    bool autostern = false;
    bool implivar = false;
    double ruklatime = 1, dimklatime = 1;
    double col_op = 0, col_fu = 0, col_za = 0, col_di = 0, col_ko = 0, col_pv = 0, col_va = 0, col_in = 0;
    QString pvfontname;

    bool pv_deu = false, pv_eng = false, pv_fra = false, pv_ita = false, pv_spa = false;
    // second-language flags: texts add the second language in parentheses
    bool pv_deu2 = false, pv_eng2 = false, pv_fra2 = false, pv_ita2 = false, pv_spa2 = false;
    QString datumstr;  // today's date written in the language of the flags

    // run state of the calculation engine
    bool runmodus = false, editsave = false, grafikmodus = false;
    QString initfunktion;

    // the maker's web and FTP server
    QString pv_host, pv_user, pv_pass;  // pv_pass: held in memory only, never shown or logged
    QString pv_startdir = QStringLiteral("web/palvendo/programme/");
    QString ftpcom, ftpweb, httpcom;
    QString pingadresse;
    double wwwtimeout = 10, wwwversuche = 10;
    // the practice's own FTP server; none until the log-on
    std::optional<QString> locftpdir, locftpuser, locftpserver, locftppass;

    int htmlerrorcounter = 0;
    bool vlcok = false;
    bool wordexis = false;
    int wordversion = 0;

    // The liveness lock of this program's session, held from the log-on to the log-off.
    std::shared_ptr<sitzungssperre> sitzung;
};

}  // namespace kalvera
