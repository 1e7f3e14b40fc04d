/*
 * Runs FTP operations over an exchangeable transport. OpenInternet must come first: it stores the
 * access data and tries a connection; CloseInternet ends the session. Transfers and folder
 * operations run alike: a Before hook, checks, verbinden to connect if needed, the transport call,
 * erfassen to record its status, nachher to close the connection unless lmultioperations holds it,
 * and an After hook with the outcome. Downloads to disk go through teildatei and replace the local
 * file only when complete. The last result is kept in nresult_code, nextended_result and
 * cextended_message, which GetErrorCode reads.
 */
#include "ftp/ftp_service.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QRegularExpression>
#include <cstdio>

#include "ftp/ftptabellen.h"
#include "platform/net/connectionstate.h"
#include "platform/net/curlftp.h"
#include "platform/net/ftplisting.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace fs = std::filesystem;
namespace fe = net::ftperr;

namespace {

std::string u8(const QString& s) { return s.toStdString(); }

// A download's target: a temporary file beside the local file that takes the local file's place only
// when the transfer is complete; dropped otherwise, so that no truncated file is ever left behind.
class teildatei {
  public:
    explicit teildatei(const fs::path& ziel) : ziel_(ziel) {
        // The temporary file lies in the target's own folder, because rename can replace a file
        // only within one file system.
        std::string muster = ziel.string() + ".teil-XXXXXX";
        // mkstemp writes the chosen name into muster. When it fails, name_ stays empty and fd_
        // negative, and verwerfen has nothing to remove.
        fd_ = mkstemp(muster.data());
        if (fd_ >= 0) name_ = muster;
    }
    ~teildatei() { verwerfen(); }
    bool offen() const { return fd_ >= 0; }
    bool schreiben(const char* p, std::size_t n) {
        while (n > 0) {
            // write may take fewer bytes than asked, so the loop goes on with the rest until n is
            // 0; a call broken off by a signal is simply repeated.
            const ssize_t w = ::write(fd_, p, n);
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            p += w;
            n -= static_cast<std::size_t>(w);
        }
        return true;
    }
    // The first `n` bytes of an existing file (all of it when shorter; none when missing).
    bool anfangKopieren(const fs::path& quelle, qint64 n) {
        if (n <= 0) return true;
        const int in = ::open(quelle.c_str(), O_RDONLY | O_CLOEXEC);
        // No local file yet means there is nothing to keep, which is a success; any other open
        // error is not.
        if (in < 0) return errno == ENOENT;
        std::vector<char> puffer(1 << 16);
        bool ok = true;
        while (n > 0 && ok) {
            const ssize_t r = ::read(in, puffer.data(), std::min<std::size_t>(puffer.size(), n));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                ok = r == 0;
                break;
            }
            ok = schreiben(puffer.data(), static_cast<std::size_t>(r));
            n -= r;
        }
        ::close(in);
        return ok;
    }
    // Makes the finished temporary file the local file. To be called once, after the last
    // schreiben; whatever the outcome, the object then holds neither descriptor nor name, so the
    // destructor has nothing left to do.
    bool uebernehmen() {
        if (fd_ < 0) return false;
        // mkstemp makes the file private; a fetched file gets the usual rights of a new file.
        const mode_t maske = ::umask(0);
        ::umask(maske);
        // With a umask of 022 the file gets 0644. The result of close counts too, since some file
        // systems report a failed write only then.
        const bool ok = ::fchmod(fd_, 0666 & ~maske) == 0 && ::close(fd_) == 0;
        fd_ = -1;
        // rename replaces an existing target in one step, so a reader finds either the old file or
        // the complete new one.
        if (!ok || std::rename(name_.c_str(), ziel_.c_str()) != 0) {
            ::unlink(name_.c_str());
            name_.clear();
            return false;
        }
        name_.clear();
        return true;
    }
    void verwerfen() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (!name_.empty()) ::unlink(name_.c_str());
        name_.clear();
    }

  private:
    fs::path ziel_;
    std::string name_;
    int fd_ = -1;
};

// A local file read piecewise for an upload.
class lesedatei {
  public:
    explicit lesedatei(const fs::path& p) : fd_(::open(p.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~lesedatei() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool offen() const { return fd_ >= 0; }
    bool setzen(qint64 position) { return position <= 0 || ::lseek(fd_, position, SEEK_SET) == position; }
    // Bytes read, 0 at the end, net::kFtpAbort on a read error.
    std::size_t lesen(char* p, std::size_t n) {
        for (;;) {
            const ssize_t r = ::read(fd_, p, n);
            if (r >= 0) return static_cast<std::size_t>(r);
            // The abort value keeps a read error from being taken for the end of the file, which
            // would leave a shortened upload looking complete.
            if (errno != EINTR) return net::kFtpAbort;
        }
    }

  private:
    int fd_;
};

}  // namespace

text::DateTime ftp_ortszeit(const text::DateTime& utc) {
    // An empty time becomes 01.01.1901 00:00:01, so callers get a filled value in every case.
    if (utc.empty()) return {text::Date{1901, 1, 1}, 1};
    const QDateTime t(QDate(utc.date.year, utc.date.month, utc.date.day), QTime(0, 0).addSecs(utc.seconds),
                      Qt::UTC);
    const QDateTime l = t.toLocalTime();
    return {text::Date{l.date().year(), l.date().month(), l.date().day()},
            l.time().msecsSinceStartOfDay() / 1000};
}

namespace {

bool braucht_datenverbindung(const QString& befehl) {
    static const QStringList mit = {"RETR", "STOR", "STOU", "APPE", "LIST", "NLST", "MLSD"};
    // "retr a.txt" is judged by its first word in capitals, RETR. These commands move their
    // content over a second connection, which a bare command does not set up.
    return mit.contains(befehl.trimmed().section(' ', 0, 0).toUpper());
}

}  // namespace

// Zero and negative sizes become 512. ReadFTPFile steps through its data by this number, so it
// must stay above 0 or its loop would never end.
int ftp_stueckgroesse(int verlangt) { return verlangt > 0 ? verlangt : 512; }

QString ftp_attribute(char art) {
    switch (art) {
        case 'd':
            return QStringLiteral("D");
        case 'l':
            return QStringLiteral("L");
        default:
            return QStringLiteral("A");
    }
}

bool ftp_maske(const QString& name, const QString& maske) {
    const QString m = maske.trimmed();
    // "*.*" counts as everything here, names without a dot included.
    if (m.isEmpty() || m == QLatin1String("*") || m == QLatin1String("*.*")) return true;
    const QRegularExpression re(
        QRegularExpression::wildcardToRegularExpression(m, QRegularExpression::UnanchoredWildcardConversion),
        QRegularExpression::CaseInsensitiveOption);
    const auto treffer = re.match(name);
    // The expression is unanchored, so the match has to cover the whole name: "*.txt" finds only
    // "a.txt" in "a.txt.bak", 5 of 9 characters, and the name is refused.
    return treffer.hasMatch() && treffer.capturedStart() == 0 && treffer.capturedLength() == name.size();
}

// The three texts are not used; the access data come with OpenInternet. Without a transport handed
// over, the curl one is made, so transport_ is set from here on and the methods use it without a
// check.
FTP_SERVICE::FTP_SERVICE(const QString&, const QString&, const QString&, const net::ConnectionState& zustand,
                         std::unique_ptr<net::FtpTransport> transport)
    : zustand_(zustand), transport_(std::move(transport)) {
    if (!transport_) transport_ = std::make_unique<net::CurlFtpTransport>();
}

FTP_SERVICE::~FTP_SERVICE() { CloseInternet(); }

// --- connection state and dial-up

int FTP_SERVICE::GetConnectedState() const {
    BeforeGetConnectedState();
    const int s = zustand_.state();
    const int ergebnis = s < 0 ? net::kNotConnected : s;
    AfterGetConnectedState(ergebnis >= 0, ergebnis);
    return ergebnis;
}

int FTP_SERVICE::IsGlobalOffline() const {
    const int s = zustand_.state();
    // Answers 0 only when the state is not negative and has the offline bit; without the sign test
    // a negative number could show that bit by chance.
    return s >= 0 && (s & net::connection::Offline) ? 0 : 1;
}

bool FTP_SERVICE::AutoDialInternet(int wahlart) {
    BeforeAutoDialInternet(wahlart);
    // Dial-up is always refused: fehler records NotImplemented and answers false, but both hooks
    // still run. The other dial-up methods and GoOnline work alike.
    const bool r =
        fehler(fe::NotImplemented, QStringLiteral("Wählverbindungen gibt es auf diesem System nicht"));
    AfterAutoDialInternet(wahlart, r);
    return r;
}

bool FTP_SERVICE::AutoDialHangUp() {
    BeforeAutoDialHangUp();
    const bool r =
        fehler(fe::NotImplemented, QStringLiteral("Wählverbindungen gibt es auf diesem System nicht"));
    AfterAutoDialHangUp(r);
    return r;
}

bool FTP_SERVICE::DialInternet(const QString& eintrag, int flag, qint64& verbindung) {
    QString e = eintrag;
    BeforeDialInternet(e, flag);
    verbindung = 0;
    const bool r =
        fehler(fe::NotImplemented, QStringLiteral("Wählverbindungen gibt es auf diesem System nicht"));
    AfterDialInternet(e, flag, verbindung, r);
    return r;
}

bool FTP_SERVICE::DialHangUp(qint64 verbindung) {
    BeforeDialHangUp(verbindung);
    const bool r =
        fehler(fe::NotImplemented, QStringLiteral("Wählverbindungen gibt es auf diesem System nicht"));
    AfterDialHangUp(verbindung, r);
    return r;
}

bool FTP_SERVICE::GoOnline(const QString& adresse) {
    QString a = adresse;
    BeforeGoOnline(a);
    const bool r =
        fehler(fe::NotImplemented, QStringLiteral("Wählverbindungen gibt es auf diesem System nicht"));
    AfterGoOnline(a, r);
    return r;
}

// --- connection

bool FTP_SERVICE::OpenInternet(const QString&, const QString&, const QString&) {
    nresult_code = fe::BadArgument;
    return false;
}

bool FTP_SERVICE::OpenInternet(const QString& user, const QString& passwort, const QString& server,
                               const QString& port, int) {
    // Whatever was held belongs to the earlier server: never go on with it.
    CloseInternet();
    if (user.isEmpty() || passwort.isEmpty() || server.isEmpty()) {
        nresult_code = fe::BadArgument;
        return false;
    }
    bool zahl = false;
    const int p = port.trimmed().toInt(&zahl);
    // "21" passes; "21x", an empty text, 0 and 65536 are refused.
    if (!zahl || p < 1 || p > 65535) {
        nresult_code = fe::InvalidParameter;
        return false;
    }
    ldll_loaded = true;
    cusername = user;
    cpassword = passwort;
    cipaddress = server;
    cport = port;
    luseproxy = !cproxyhost.trimmed().isEmpty();
    // Must be set before the call below, since OpenFTPConnection refuses to connect without it; a
    // failure takes it back.
    ninet_handle = true;
    const bool ok = OpenFTPConnection(cstartupfolder);
    if (!ok) {
        ninet_handle = false;
    } else if (!lmultioperations) {
        // Without lmultioperations the connection served only to test the access data; each
        // operation then connects again with the stored fields.
        CloseFTPConnection();
    }
    return ok;
}

// From here on each operation that needs the server fails with NotConnected until OpenInternet is
// called again.
void FTP_SERVICE::CloseInternet() {
    CloseFTPConnection();
    ninet_handle = false;
    cpassword.fill(QChar(' '));
    cpassword.clear();
}

bool FTP_SERVICE::OpenFTPConnection(const QString& ordner) {
    // An open connection is used as it stands; ordner is then ignored and the current folder kept.
    if (transport_->isOpen()) return true;
    if (!ninet_handle) return fehler(fe::NotConnected, QStringLiteral("keine Verbindung geöffnet"));
    net::FtpEndpoint e;
    e.host = u8(cipaddress);
    e.port = cport.trimmed().toInt();
    e.user = u8(cusername);
    e.password = u8(cpassword);
    e.passive = (nflags & INTERNET_FLAG_PASSIVE) != 0;
    e.tls = ntls;
    e.caFile = u8(czertifikate);
    if (luseproxy) {
        QString art = cproxyprotocol.trimmed().toLower();
        if (art.isEmpty() || art == QLatin1String("ftp")) art = QStringLiteral("http");
        e.proxy = u8(art + "://" + cproxyhost.trimmed() + ":" + cproxyport.trimmed());
    }
    Status s = transport_->open(e);
    std::fill(e.password.begin(), e.password.end(), '\0');
    if (!erfassen(s)) return false;
    if (ordner.isEmpty()) {
        // No start folder: the server is asked where the login has led. Without an answer the
        // connection is given up, since ccurrentdir would not be known.
        auto pwd = transport_->currentDirectory();
        if (!erfassen(pwd.status())) {
            transport_->close();
            return false;
        }
        ccurrentdir = QString::fromStdString(*pwd);
        return true;
    }
    if (!erfassen(transport_->changeDirectory(u8(ordner)))) {
        // Closed again, because a connection left open would make the next verbinden succeed in
        // the wrong folder.
        transport_->close();
        return false;
    }
    auto pwd = transport_->currentDirectory();
    // The change itself has worked, so a failed query is no error here; the requested name is
    // taken instead.
    ccurrentdir = pwd ? QString::fromStdString(*pwd) : ordner;
    return true;
}

void FTP_SERVICE::CloseFTPConnection() {
    transport_->close();
    // The folder belongs to the connection: the next one starts in cstartupfolder again.
    ccurrentdir.clear();
}

bool FTP_SERVICE::verbinden() { return OpenFTPConnection(cstartupfolder); }

void FTP_SERVICE::nachher() {
    if (!lmultioperations) CloseFTPConnection();
}

bool FTP_SERVICE::erfassen(const Status& s) {
    nresult_code = s.number;
    const net::FtpReply& r = transport_->lastReply();
    // Only a failure writes the extended fields, with the server's own words where there are any
    // and the status message otherwise.
    if (!s) {
        nextended_result = r.code;
        cextended_message = QString::fromStdString(r.text.empty() ? s.message : r.text);
    }
    return s.isOk();
}

// For failures found on this side, hence no server reply code. The fixed false lets callers return
// it directly or write it as the last operand of ||.
bool FTP_SERVICE::fehler(int code, const QString& text) {
    nresult_code = code;
    nextended_result = 0;
    cextended_message = text;
    return false;
}

// --- transfers

bool FTP_SERVICE::GetFTPFile(const QString& remote, const QString& lokal, bool failIfExists, int flags) {
    QString r = remote, l = lokal;
    BeforeGetFTPFile(r, l, failIfExists, flags);
    bool ok = false;
    if (r.isEmpty() || l.isEmpty()) {
        fehler(fe::InvalidParameter, QStringLiteral("Dateiname fehlt"));
    } else if (failIfExists && fs::exists(fs::path(u8(l)))) {
        fehler(fe::FileExists, QStringLiteral("die lokale Datei gibt es schon"));
    } else if (verbinden()) {
        // Created only once connected; from here on, leaving the block without uebernehmen deletes
        // the temporary file.
        teildatei ziel{fs::path(u8(l))};
        if (!ziel.offen()) {
            fehler(fe::LocalFile, QStringLiteral("die lokale Datei kann nicht angelegt werden"));
        } else {
            bool schreibfehler = false;
            Status s = transport_->retrieve(u8(r), 0, [&](const char* d, std::size_t n) {
                // Returning false asks the transport to break off; the flag remembers that the
                // cause lay in the local file.
                schreibfehler = !ziel.schreiben(d, n);
                return !schreibfehler;
            });
            if (schreibfehler)
                s = Status::fail(fe::LocalFile, "die lokale Datei kann nicht geschrieben werden");
            // The order matters: the local file is replaced only after erfassen has reported a
            // complete transfer, and a failed replacement turns the success into a LocalFile
            // error.
            ok = erfassen(s) &&
                 (ziel.uebernehmen() ||
                  fehler(fe::LocalFile, QStringLiteral("die lokale Datei kann nicht ersetzt werden")));
        }
        nachher();
    }
    AfterGetFTPFile(r, l, failIfExists, flags, ok);
    return ok;
}

bool FTP_SERVICE::PutFTPFile(const QString& remote, const QString& lokal, int flags) {
    QString r = remote, l = lokal;
    BeforePutFTPFile(r, l, flags);
    bool ok = false;
    // Opened before connecting, so that a missing local file costs no login.
    lesedatei quelle{fs::path(u8(l))};
    if (r.isEmpty() || l.isEmpty()) {
        fehler(fe::InvalidParameter, QStringLiteral("Dateiname fehlt"));
    } else if (!quelle.offen()) {
        fehler(fe::LocalFile, QStringLiteral("die lokale Datei kann nicht gelesen werden"));
    } else if (verbinden()) {
        ok = erfassen(
            transport_->store(u8(r), false, [&](char* p, std::size_t n) { return quelle.lesen(p, n); }));
        nachher();
    }
    AfterPutFTPFile(r, l, flags, ok);
    return ok;
}

bool FTP_SERVICE::WriteFTPFile(const QString& remote, const QByteArray& daten, int stueck, qint64 start,
                               int modus, int flags) {
    QString r = remote;
    BeforeWriteFTPFile(r, daten, stueck, start, modus, flags);
    stueck = ftp_stueckgroesse(stueck);
    if (start < 0) start = 0;
    // With bit 1 of modus daten is the content itself; without it daten is the path of a local
    // file, and only then is a file opened.
    const bool inhalt = (modus & 1) != 0;
    bool ok = false;
    std::optional<lesedatei> datei;
    if (!inhalt) datei.emplace(fs::path(daten.toStdString()));
    if (r.isEmpty()) {
        fehler(fe::InvalidParameter, QStringLiteral("Dateiname fehlt"));
    } else if (datei && (!datei->offen() || !datei->setzen(start))) {
        fehler(fe::LocalFile, QStringLiteral("die lokale Datei kann nicht gelesen werden"));
    } else if (verbinden()) {
        qint64 position = start;
        bool leerGemeldet = false;
        // Hands out one piece per call, no larger than stueck or the room offered. With enough
        // room, 1300 bytes in pieces of 512 go out as 512, 512 and 276, and the following 0 marks
        // the end.
        auto quelle = [&](char* p, std::size_t platz) -> std::size_t {
            const std::size_t n = std::min<std::size_t>(platz, static_cast<std::size_t>(stueck));
            std::size_t gelesen = 0;
            if (datei) {
                gelesen = datei->lesen(p, n);
                if (gelesen == net::kFtpAbort) return gelesen;
            } else {
                const qint64 rest = std::max<qint64>(0, daten.size() - position);
                gelesen = std::min<std::size_t>(n, static_cast<std::size_t>(rest));
                std::copy_n(daten.constData() + position, gelesen, p);
            }
            // Empty content is one empty write.
            if (gelesen > 0 || (position == start && !leerGemeldet)) {
                leerGemeldet = true;
                AtWriteFTPFile(r, daten, stueck, start, modus, flags, position, static_cast<qint64>(gelesen),
                               true);
            }
            position += static_cast<qint64>(gelesen);
            return gelesen;
        };
        // A start above 0 appends to the remote file, which continues an earlier upload: the bytes
        // before start are taken to be there already.
        ok = erfassen(transport_->store(u8(r), start > 0, quelle));
        nachher();
    }
    AfterWriteFTPFile(r, daten, stueck, start, modus, flags, ok);
    return ok;
}

bool FTP_SERVICE::ReadFTPFile(const QString& remote, QByteArray& daten, int stueck, qint64 remoteStart,
                              qint64 lokalStart, int modus, int flags) {
    QString r = remote;
    BeforeReadFTPFile(r, daten, stueck, remoteStart, lokalStart, modus, flags);
    stueck = ftp_stueckgroesse(stueck);
    remoteStart = std::max<qint64>(0, remoteStart);
    lokalStart = std::max<qint64>(0, lokalStart);
    // How many bytes of the local content stay in front of the received ones: lokalStart with bit
    // 2 of modus, otherwise remoteStart. With remoteStart 1000 and no bit 2, the first 1000 local
    // bytes are kept and the server sends from byte 1000 on.
    const qint64 behalten = (modus & 2) ? lokalStart : remoteStart;
    const bool inhalt = (modus & 1) != 0;
    bool ok = false;
    if (r.isEmpty()) {
        fehler(fe::InvalidParameter, QStringLiteral("Dateiname fehlt"));
    } else if (verbinden()) {
        const fs::path lokal = inhalt ? fs::path() : fs::path(daten.toStdString());
        std::optional<teildatei> ziel;
        QByteArray gelesen;
        bool lokalOk = true;
        if (!inhalt) {
            ziel.emplace(lokal);
            // The kept part goes into the temporary file first, so the received bytes follow it
            // directly and the old file stays whole until the end.
            lokalOk = ziel->offen() && ziel->anfangKopieren(lokal, behalten);
        }
        if (!lokalOk) {
            fehler(fe::LocalFile, QStringLiteral("die lokale Datei kann nicht geschrieben werden"));
        } else {
            bool schreibfehler = false;
            Status s = transport_->retrieve(
                u8(r), static_cast<std::uint64_t>(remoteStart), [&](const char* d, std::size_t n) {
                    // Cuts what the transport delivers into pieces of at most stueck: 1200 bytes
                    // with 512 give 512, 512 and 176. A write failure stops the loop.
                    for (std::size_t i = 0; i < n && !schreibfehler; i += stueck) {
                        const std::size_t k = std::min<std::size_t>(stueck, n - i);
                        if (ziel) {
                            schreibfehler = !ziel->schreiben(d + i, k);
                        } else {
                            gelesen.append(d + i, static_cast<qsizetype>(k));
                        }
                        // The piece is not copied but points into the transport's buffer; a hook
                        // that wants to keep it beyond the call must make its own copy.
                        AtReadFTPFile(r, daten, stueck, remoteStart, lokalStart, modus, flags,
                                      QByteArray::fromRawData(d + i, static_cast<qsizetype>(k)),
                                      !schreibfehler);
                    }
                    return !schreibfehler;
                });
            if (schreibfehler)
                s = Status::fail(fe::LocalFile, "die lokale Datei kann nicht geschrieben werden");
            ok = erfassen(s);
            if (ok && ziel) {
                ok = ziel->uebernehmen() ||
                     fehler(fe::LocalFile, QStringLiteral("die lokale Datei kann nicht ersetzt werden"));
            } else if (ok) {
                // Content in memory changes only after success. When daten is shorter than
                // behalten, all of it is kept and the received bytes follow without a gap being
                // filled.
                daten =
                    daten.left(static_cast<qsizetype>(std::min<qint64>(behalten, daten.size()))) + gelesen;
            }
        }
        nachher();
    }
    AfterReadFTPFile(r, daten, stueck, remoteStart, lokalStart, modus, flags, ok);
    return ok;
}

bool FTP_SERVICE::FTPCommand(const QString& befehl, int flags, int kontext) {
    QString b = befehl;
    BeforeFTPCommand(b, flags, kontext);
    bool ok = false;
    if (b.trimmed().isEmpty() || braucht_datenverbindung(b)) {
        fehler(fe::InvalidParameter, QStringLiteral("Befehl ohne Datenverbindung erwartet"));
    } else if (verbinden()) {
        ok = erfassen(transport_->command(u8(b)));
        // erfassen keeps a reply only on failure, but the answer to a raw command is wanted on
        // success too. Read before nachher, which may close the connection.
        nextended_result = transport_->lastReply().code;
        cextended_message = QString::fromStdString(transport_->lastReply().text);
        nachher();
    }
    AfterFTPCommand(b, flags, kontext, ok);
    return ok;
}

// --- files and folders on the server

bool FTP_SERVICE::DeleteFTPFile(const QString& remote) {
    QString r = remote;
    BeforeDeleteFTPFile(r);
    bool ok = false;
    // When verbinden fails, it has recorded the reason itself; the After hook still runs, with ok
    // false. The rename and folder methods below follow the same course.
    if (verbinden()) {
        ok = erfassen(transport_->remove(u8(r)));
        nachher();
    }
    AfterDeleteFTPFile(r, ok);
    return ok;
}

bool FTP_SERVICE::RenameFTPFile(const QString& alt, const QString& neu) {
    QString a = alt, n = neu;
    BeforeRenameFTPFile(a, n);
    bool ok = false;
    if (verbinden()) {
        ok = erfassen(transport_->rename(u8(a), u8(n)));
        nachher();
    }
    AfterRenameFTPFile(a, n, ok);
    return ok;
}

bool FTP_SERVICE::CreateFTPDirectory(const QString& ordner) {
    QString o = ordner;
    BeforeCreateFTPDirectory(o);
    bool ok = false;
    if (verbinden()) {
        ok = erfassen(transport_->makeDirectory(u8(o)));
        nachher();
    }
    AfterCreateFTPDirectory(o, ok);
    return ok;
}

bool FTP_SERVICE::RemoveFTPDirectory(const QString& ordner) {
    QString o = ordner;
    BeforeRemoveFTPDirectory(o);
    bool ok = false;
    if (verbinden()) {
        ok = erfassen(transport_->removeDirectory(u8(o)));
        nachher();
    }
    AfterRemoveFTPDirectory(o, ok);
    return ok;
}

bool FTP_SERVICE::ChangeFTPDirectory(const QString& ordner) {
    QString o = ordner;
    BeforeChangeFTPDirectory(o);
    bool ok = false;
    if (verbinden()) {
        ok = erfassen(transport_->changeDirectory(u8(o)));
        if (ok) {
            // The server is asked for the folder because the name given may be relative, such as
            // ".."; a failed query makes the whole call fail.
            auto pwd = transport_->currentDirectory();
            ok = erfassen(pwd.status());
            if (ok) ccurrentdir = QString::fromStdString(*pwd);
        }
        // Without lmultioperations this closes the connection and the change is gone with it; the
        // next operation begins in cstartupfolder.
        nachher();
    }
    AfterChangeFTPDirectory(o, ok);
    return ok;
}

bool FTP_SERVICE::GetFTPDirectory(QString& ordner) {
    BeforeGetFTPDirectory(ordner);
    bool ok = false;
    if (verbinden()) {
        auto pwd = transport_->currentDirectory();
        ok = erfassen(pwd.status());
        if (ok) ordner = QString::fromStdString(*pwd);
        nachher();
    }
    AfterGetFTPDirectory(ordner, ok);
    return ok;
}

bool FTP_SERVICE::GetFTPDirectoryArray(std::vector<ftpeintrag>& eintraege, const QString& maske) {
    QString m = maske;
    BeforeGetFTPDirectoryArray(eintraege, m);
    // Emptied even if connecting fails, so old entries are not taken for a new listing.
    eintraege.clear();
    bool ok = false;
    if (verbinden()) {
        auto text = transport_->list(u8(ccurrentdir.isEmpty() ? QStringLiteral("/") : ccurrentdir));
        ok = erfassen(text.status());
        if (ok) {
            for (const auto& e : net::parseListing(*text, net::utcNow())) {
                const QString name = QString::fromStdString(e.name).trimmed();
                if (!ftp_maske(name, m)) continue;
                ftpeintrag f;
                f.cfilename = name;
                f.nfilesize = static_cast<qint64>(e.size);
                f.twrite = ftp_ortszeit(e.time);
                f.tcreate = f.taccess = f.twrite;  // a listing tells only the time of the last change
                f.catt = ftp_attribute(e.kind);
                eintraege.push_back(std::move(f));
            }
            // An empty listing is no failure: the code becomes NoMoreFiles, but the answer depends
            // only on filling the table.
            if (eintraege.empty()) nresult_code = fe::NoMoreFiles;
            ok = crackstring_fuellen(eintraege);
        }
        // A listing never holds the connection; the next operation connects again.
        CloseFTPConnection();
    }
    AfterGetFTPDirectoryArray(eintraege, m, ok);
    return ok;
}

bool FTP_SERVICE::crackstring_fuellen(const std::vector<ftpeintrag>& eintraege) {
    if (!arbeitsbereich) return true;
    auto tabelle = ftptabelle_leer(*arbeitsbereich, cordner, ftptabellen::crackstring());
    if (!tabelle) return fehler(fe::LocalFile, QString::fromStdString(tabelle.status().message));
    tables::Cursor& c = **tabelle;
    for (const auto& e : eintraege) {
        Status s = c.appendBlank();
        if (s) {
            // nfilesize takes no more than 2147483647, so a file of 3000000000 bytes is stored
            // with that number; catt takes a single character.
            s = c.replace({{"cfilename", tables::Value(u8(e.cfilename))},
                           {"caltername", tables::Value(u8(e.caltername))},
                           {"nfilesize",
                            tables::Value(static_cast<long long>(std::min<qint64>(e.nfilesize, 2147483647)))},
                           {"tcreate", tables::Value(e.tcreate)},
                           {"taccess", tables::Value(e.taccess)},
                           {"twrite", tables::Value(e.twrite)},
                           {"catt", tables::Value(u8(e.catt.left(1)))}});
        }
        if (!s) return fehler(fe::LocalFile, QString::fromStdString(s.message));
    }
    // A buffered table needs the commit to write its new rows, and a failure there counts like
    // that of a single row.
    if (c.buffered()) {
        if (Status s = c.commit(); !s) return fehler(fe::LocalFile, QString::fromStdString(s.message));
    }
    return true;
}

// --- errors

QString FTP_SERVICE::GetErrorText(int code) {
    switch (code) {
        case 0:
            return QStringLiteral("Kein Fehler");
        case fe::NoMoreFiles:
            return QStringLiteral("Keine weiteren Dateien");
        case fe::FileExists:
            return QStringLiteral("Die Datei existiert bereits");
        case fe::InvalidParameter:
            return QStringLiteral("Ungültiger Parameter");
        case fe::NotImplemented:
            return QStringLiteral("Auf diesem System nicht verfügbar");
        case fe::LocalFile:
            return QStringLiteral("Die lokale Datei kann nicht gelesen oder geschrieben werden");
        case fe::Timeout:
            return QStringLiteral("Zeitüberschreitung: der Server antwortet nicht");
        case fe::ServerError:
            return QStringLiteral("Der Server hat den Befehl abgelehnt");
        case fe::HostNotFound:
            return QStringLiteral("Der Servername ist unbekannt");
        case fe::BadArgument:
            return QStringLiteral("Unvollständige Zugangsdaten");
        case fe::LoginRefused:
            return QStringLiteral("Benutzername oder Kennwort falsch");
        case fe::Aborted:
            return QStringLiteral("Übertragung abgebrochen");
        case fe::NotConnected:
            return QStringLiteral("Keine Verbindung zum Server");
        case fe::CannotConnect:
            return QStringLiteral("Keine Verbindung zum Server möglich");
        case fe::ConnectionLost:
            return QStringLiteral("Die Verbindung zum Server ist abgebrochen");
        case fe::SecureChannel:
            return QStringLiteral("Keine sichere Verbindung möglich (TLS oder Zertifikat)");
        default:
            return QStringLiteral("Unbekannter Fehler");
    }
}

int FTP_SERVICE::GetErrorCode(bool zeigen) {
    if (zeigen && dialoge) {
        QString text = QStringLiteral("Error (%1)  -  %2").arg(nresult_code).arg(GetErrorText(nresult_code));
        // cextended_message goes in as the last argument, so a percent sign with a digit in the
        // server's text is not replaced.
        if (!cextended_message.isEmpty())
            text += QStringLiteral("\n\nExtended Error Info - (%1) - %2")
                        .arg(nextended_result)
                        .arg(cextended_message);
        ui::Message m;
        m.text = text;
        m.title = QStringLiteral("FTP Error Message");
        m.icon = ui::Icon::Exclamation;
        m.explains = true;
        (void)dialoge->messageBox(m);
    }
    return nresult_code;
}

QVariant FTP_SERVICE::GetSystemOption(int option) const {
    // Numbers outside this list, 7 among them, give an invalid QVariant, which callers must
    // expect.
    switch (option) {
        case 1:
            return ccurrentdir;
        case 2:
            return ldll_loaded;
        case 3:
            return ninet_handle;
        case 4:
            return transport_->isOpen();
        case 5:
            return cipaddress;
        case 6:
            return cusername;
        case 8:
            return cport;
        case 9:
            return luseproxy;
        default:
            return {};
    }
}

int ftpverbindungspruefung::GetConnectedState(const QString& user, const QString& passwort,
                                              const QString& host) {
    // A short-lived service that opens no connection: only the connection state is asked, so user,
    // passwort and host have no influence on the answer.
    const FTP_SERVICE ftp(user, passwort, host, zustand_);
    return ftp.GetConnectedState();
}

}  // namespace kalvera
