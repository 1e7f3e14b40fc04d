#pragma once
// The FTP procedures: one-call operations over FTP_SERVICE for the program's callers. Reachability of a
// server, fetching, sending and deleting one remote file given by its path, listing a remote folder into a
// table (filtered by type, and thinned), and the Unix listing of a folder of the maker's server.
//
// Each procedure chooses its access data by a server kind: "U" (either case) for the maker's server,
// any other kind for the practice's own server.

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/net/ftptransport.h"
#include "platform/result.h"
#include "platform/text/date.h"

namespace kalvera {

class FTP_SERVICE;
namespace net {
class ConnectionState;
}
namespace tables {
class Cursor;
class Workspace;
}  // namespace tables
namespace ui {
class Dialogs;
}

// Access data of one server. The password comes from the encrypted settings and goes only to the log-in.
struct ftpzugang {
    QString user;
    QString passwort;
    QString server;
    QString port = QStringLiteral("21");
    net::FtpTls tls = net::FtpTls::WhenOffered;
    QString zertifikate;  // further trusted certificates (PEM file), e.g. of the practice's own server
};

// Where the procedures take their access data from: the installation's settings and the user object.
class ftpzugaenge {
  public:
    virtual ~ftpzugaenge() = default;
    virtual ftpzugang hersteller() const = 0;  // kind "U": the maker's FTP server
    virtual ftpzugang praxis() const = 0;      // other kinds: the practice's own server
    virtual ftpzugang webzugang() const = 0;   // the user's web access data at the maker's server
};

// What the procedures work with.
struct ftpumgebung {
    const ftpzugaenge& zugaenge;
    const net::ConnectionState& zustand;
    ui::Dialogs& dialoge;
    tables::Workspace& ws;
    std::filesystem::path ordner;  // where the listing tables lie (the program folder in normal work)
    // A new transport for each connection; empty: libcurl.
    std::function<std::unique_ptr<net::FtpTransport>()> transport;
    // The table browse window for a listing; empty: the listing is not shown.
    std::function<void(tables::Cursor&)> tabelle_zeigen;
};

// The access data by server kind.
ftpzugang ftp_zugang(const ftpumgebung& u, const QString& art);
void ftp_parameter(const ftpumgebung& u, const QString& art, QString& user, QString& passwort,
                   QString& server);
// An FTP_SERVICE for the access data (not yet connected).
std::unique_ptr<FTP_SERVICE> ftp_dienst(const ftpumgebung& u, const ftpzugang& z);

void pvinetclose(ftpumgebung& u);
bool pvping(ftpumgebung& u, const QString& user, const QString& passwort, const QString& server);
bool altpvping(ftpumgebung& u);
bool ftp_open(ftpumgebung& u, const QString& art, const QString& user, const QString& passwort,
              const QString& server);
QString ftp_verzeichnisnamen(ftpumgebung& u, const QString& art);

// Fills the listing table `tabelle` with the entries of the remote folder whose type is in `typen`
// ("*.*": all). The table is emptied first, so a failed listing never leaves earlier rows; false and a
// message when the server or the folder cannot be reached.
bool ftp_verzeichnis(ftpumgebung& u, const QString& art, const QString& ordner, const QString& suchdatei,
                     const QString& typen, const QString& tabelle, bool ueberarbeitstabelle);
// Thins out the listing table open under the alias ftpdir: no folders, no helper pages, only the types
// of the web pages.
Status ftp_verzeichnisreduktion(ftpumgebung& u, const QString& art);

bool ftp_getfile(ftpumgebung& u, const QString& art, const QString& pfad, const QString& lokal,
                 bool keinemeldung);
bool ftp_putfile(ftpumgebung& u, const QString& art, const QString& pfad, const QString& lokal);
// True when the file was deleted or was not there (reply 550).
bool ftp_deletefile(ftpumgebung& u, const QString& art, const QString& pfad);

// The Unix listing of a folder of the maker's server into the table ftpdir, shown in a table window;
// with a search name the first row whose name contains it is current.
bool unixdir_shell_run(ftpumgebung& u, const QString& ordner, const QString& suchdatei);

// --- rules
struct ftppfad {
    QString ordner;  // up to and including the last "/", "/" when the path has none
    QString datei;   // trimmed, at most 64 characters
};
ftppfad ftp_pfadteilen(const QString& pfad);
struct ftptyp {
    QString f1;  // the name before its first point (at most 64 characters)
    QString f2;  // up to three characters after it, lower case; empty without a point
};
ftptyp ftp_typteilen(const QString& name);
// Whether the type is one of the list's types (whole types, compared in their first three characters).
bool ftp_typpasst(const QString& typ, const QString& typliste);
// The date-time of a listing line's month, day and time-or-year; `jetzt` is the present (local time).
text::DateTime unixzeit(const QString& monat, const QString& tag, const QString& zeit);
text::DateTime unixzeit(const QString& monat, const QString& tag, const QString& zeit,
                        const text::DateTime& jetzt);
// rwxr-xr-x gives 755: the octal permission digits read as a decimal number.
int unixattribut(const QString& rechte);

}  // namespace kalvera
