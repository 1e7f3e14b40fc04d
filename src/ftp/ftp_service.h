#pragma once
// The program's class for talking to an FTP server: the workstation's connection state, opening and
// closing one connection to one server, whole files and files piecewise with resumption, single
// commands, files and folders on the server, the current folder, and a listing of a folder into an array
// and into the table crackstring. Every failure leaves its code in the result code and the server's last
// reply in the extended error; the operations show nothing themselves (only GetErrorCode, when asked).
//
// Each public operation calls an empty hook before and after its work, so that a derived class can watch
// it; the piecewise transfers also call one after every chunk.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <filesystem>
#include <memory>
#include <vector>

#include "frame/context/erweiterungen.h"
#include "platform/net/ftptransport.h"
#include "platform/text/date.h"

namespace kalvera {

namespace net {
class ConnectionState;
}
namespace tables {
class Workspace;
}
namespace ui {
class Dialogs;
}

// One entry of a folder listing.
struct ftpeintrag {
    QString cfilename;
    QString caltername;  // a short name; FTP servers have none
    qint64 nfilesize = 0;
    text::DateTime tcreate, taccess, twrite;  // local time
    QString catt;                             // "D" folder, "L" link, "A" file
};

class FTP_SERVICE {
  public:
    // Flags of the connection and of the transfers, with the values the class has always used.
    static constexpr int INTERNET_FLAG_PASSIVE = 134217728;
    static constexpr int INTERNET_FLAG_DONT_CACHE = 67108864;
    static constexpr int FTP_TRANSFER_TYPE_BINARY = 2;

    // The access data are not kept: connecting takes its own. Without a transport the libcurl one is used.
    FTP_SERVICE(const QString& user, const QString& passwort, const QString& host,
                const net::ConnectionState& zustand, std::unique_ptr<net::FtpTransport> transport = {});
    virtual ~FTP_SERVICE();
    FTP_SERVICE(const FTP_SERVICE&) = delete;
    FTP_SERVICE& operator=(const FTP_SERVICE&) = delete;

    // --- connection state and dial-up
    // -1 when there is no valid internet connection, else the connection flag word (bit 0 modem, 1 LAN,
    // 2 proxy, 3 modem busy, 4 remote access installed, 5 offline, 6 connection configured).
    int GetConnectedState() const;
    // 0 when the workstation is set offline, 1 when not.
    int IsGlobalOffline() const;
    // Dial-up connections do not exist on this system: each answers false with the code 120 and a text
    // saying so.
    bool AutoDialInternet(int wahlart);
    bool AutoDialHangUp();
    bool DialInternet(const QString& eintrag, int flag, qint64& verbindung);
    bool DialHangUp(qint64 verbindung);
    bool GoOnline(const QString& adresse);

    // --- connection
    // Opens the connection to the server asked for; a connection held before is closed first. Argument
    // errors: 12010 for a missing argument or an empty user, password or server, 87 for a port that is
    // no number from 1 to 65535.
    bool OpenInternet(const QString& user, const QString& passwort, const QString& server,
                      const QString& port, int flags = 0);
    bool OpenInternet(const QString& user, const QString& passwort, const QString& server);
    void CloseInternet();

    void SetCachingMethod(int flags) { ncachingtype = flags; }
    int GetCachingMethod() const { return ncachingtype; }
    void ResetCachingMethod() { ncachingtype = 0; }

    // --- transfers. A download is written to a temporary file beside the local file, which replaces
    // the local file only when the transfer is complete.
    bool GetFTPFile(const QString& remote, const QString& lokal, bool failIfExists = false, int flags = 0);
    bool PutFTPFile(const QString& remote, const QString& lokal, int flags = 0);
    // Piecewise upload of `daten` (mode bit 0: the content itself, else the name of a local file) from
    // `start` on, in chunks of `stueck` bytes (512 when not above 0); above 0 the data are appended
    // to the remote file.
    bool WriteFTPFile(const QString& remote, const QByteArray& daten, int stueck = 0, qint64 start = 0,
                      int modus = 0, int flags = 0);
    // Piecewise download from `remoteStart` on, appended to the first n bytes of the local content, n
    // being `remoteStart` or, with mode bit 1, `lokalStart`. Mode bit 0: `daten` receives the content;
    // else it names the local file.
    bool ReadFTPFile(const QString& remote, QByteArray& daten, int stueck = 0, qint64 remoteStart = 0,
                     qint64 lokalStart = 0, int modus = 0, int flags = 0);
    // One command without a data connection; commands that need one (RETR, STOR, LIST ...) are refused.
    bool FTPCommand(const QString& befehl, int flags = 2, int kontext = 0);

    // --- files and folders on the server
    bool DeleteFTPFile(const QString& remote);
    bool RenameFTPFile(const QString& alt, const QString& neu);
    bool CreateFTPDirectory(const QString& ordner);
    bool RemoveFTPDirectory(const QString& ordner);
    bool ChangeFTPDirectory(const QString& ordner);
    bool GetFTPDirectory(QString& ordner);
    // The entries of the current folder that fit the mask ("*.*" or "*": all); also into crackstring when
    // a workspace is given. An empty folder is an empty listing (true, code 18).
    bool GetFTPDirectoryArray(std::vector<ftpeintrag>& eintraege,
                              const QString& maske = QStringLiteral("*.*"));

    // --- errors
    int GetErrorCode(bool zeigen = false);
    int GetExtendedErrorCode() const { return nextended_result; }
    QString GetExtendedErrorMsg() const { return cextended_message; }
    static QString GetErrorText(int code);
    // 1 ccurrentdir, 2 bound, 3 connection open, 4 FTP connection held, 5 server, 6 user, 8 port,
    // 9 proxy used; 7 (the password) and every other number give null.
    QVariant GetSystemOption(int option) const;

    // --- public settings
    QString cstartupfolder = QStringLiteral("/");
    QString ccurrentdir;
    QString cagent = QStringLiteral("kalvera");
    int nflags = INTERNET_FLAG_PASSIVE;
    bool lmultioperations = true;
    QString cproxyprotocol;  // "http" (the default for a host alone), "socks5"
    QString cproxyhost;
    QString cproxyport;
    net::FtpTls ntls = net::FtpTls::WhenOffered;
    QString czertifikate;  // further trusted certificates (PEM file)
    // Where crackstring is written, and the messages of GetErrorCode; without them neither is done.
    tables::Workspace* arbeitsbereich = nullptr;
    std::filesystem::path cordner = ".";
    ui::Dialogs* dialoge = nullptr;

  protected:
    bool OpenFTPConnection(const QString& ordner);
    void CloseFTPConnection();

    // Hooks; the names arrive as the operation passes them on.
    virtual void BeforeAutoDialInternet(int&) {}
    virtual void AfterAutoDialInternet(int, bool) {}
    virtual void BeforeAutoDialHangUp() {}
    virtual void AfterAutoDialHangUp(bool) {}
    virtual void BeforeDialInternet(QString&, int&) {}
    virtual void AfterDialInternet(const QString&, int, qint64, bool) {}
    virtual void BeforeDialHangUp(qint64&) {}
    virtual void AfterDialHangUp(qint64, bool) {}
    virtual void BeforeGetConnectedState() const {}
    virtual void AfterGetConnectedState(bool, int) const {}
    virtual void BeforeGoOnline(QString&) {}
    virtual void AfterGoOnline(const QString&, bool) {}
    virtual void BeforeGetFTPFile(QString&, QString&, bool&, int&) {}
    virtual void AfterGetFTPFile(const QString&, const QString&, bool, int, bool) {}
    virtual void BeforePutFTPFile(QString&, QString&, int&) {}
    virtual void AfterPutFTPFile(const QString&, const QString&, int, bool) {}
    virtual void BeforeWriteFTPFile(QString&, const QByteArray&, int&, qint64&, int&, int&) {}
    virtual void AfterWriteFTPFile(const QString&, const QByteArray&, int, qint64, int, int, bool) {}
    virtual void AtWriteFTPFile(const QString&, const QByteArray&, int, qint64, int, int, qint64 /*position*/,
                                qint64 /*geschrieben*/, bool) {}
    virtual void BeforeReadFTPFile(QString&, const QByteArray&, int&, qint64&, qint64&, int&, int&) {}
    virtual void AfterReadFTPFile(const QString&, const QByteArray&, int, qint64, qint64, int, int, bool) {}
    virtual void AtReadFTPFile(const QString&, const QByteArray&, int, qint64, qint64, int, int,
                               const QByteArray& /*stueck*/, bool) {}
    virtual void BeforeFTPCommand(QString&, int&, int&) {}
    virtual void AfterFTPCommand(const QString&, int, int, bool) {}
    virtual void BeforeDeleteFTPFile(QString&) {}
    virtual void AfterDeleteFTPFile(const QString&, bool) {}
    virtual void BeforeRenameFTPFile(QString&, QString&) {}
    virtual void AfterRenameFTPFile(const QString&, const QString&, bool) {}
    virtual void BeforeCreateFTPDirectory(QString&) {}
    virtual void AfterCreateFTPDirectory(const QString&, bool) {}
    virtual void BeforeRemoveFTPDirectory(QString&) {}
    virtual void AfterRemoveFTPDirectory(const QString&, bool) {}
    virtual void BeforeChangeFTPDirectory(QString&) {}
    virtual void AfterChangeFTPDirectory(const QString&, bool) {}
    virtual void BeforeGetFTPDirectory(QString&) {}
    virtual void AfterGetFTPDirectory(const QString&, bool) {}
    virtual void BeforeGetFTPDirectoryArray(std::vector<ftpeintrag>&, QString&) {}
    virtual void AfterGetFTPDirectoryArray(const std::vector<ftpeintrag>&, const QString&, bool) {}

  private:
    // Connects when needed (false when that fails), and afterwards closes again unless connections are
    // held between operations.
    bool verbinden();
    void nachher();
    bool erfassen(const Status& s);  // records the outcome; true when it is success
    bool fehler(int code, const QString& text);
    bool crackstring_fuellen(const std::vector<ftpeintrag>& eintraege);

    QString cipaddress;
    QString cusername;
    QString cpassword;
    QString cport = QStringLiteral("21");
    bool ninet_handle = false;
    bool ldll_loaded = false;
    int nresult_code = 0;
    int nextended_result = 0;
    QString cextended_message;
    int ncachingtype = INTERNET_FLAG_DONT_CACHE;
    bool luseproxy = false;

    const net::ConnectionState& zustand_;
    std::unique_ptr<net::FtpTransport> transport_;
};

// The size of a chunk of the piecewise transfers: the size asked for, 512 when it is not above 0.
int ftp_stueckgroesse(int verlangt);
// A listing's time (the server's, in UTC) in local time; an unreadable one gives 01.01.1901 00:00:01.
text::DateTime ftp_ortszeit(const text::DateTime& utc);
// The attribute text of a listed entry: "D" folder, "L" link, "A" file.
QString ftp_attribute(char art);
// Whether a name fits a listing mask of "*" and "?" (case-insensitive; "*.*" and "*" fit every name).
bool ftp_maske(const QString& name, const QString& maske);

// The log-on's connection check over FTP_SERVICE; the program plugs it into the frame.
class ftpverbindungspruefung : public verbindungspruefung {
  public:
    explicit ftpverbindungspruefung(const net::ConnectionState& zustand) : zustand_(zustand) {}
    int GetConnectedState(const QString& user, const QString& passwort, const QString& host) override;

  private:
    const net::ConnectionState& zustand_;
};

}  // namespace kalvera
