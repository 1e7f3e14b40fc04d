#pragma once
// One FTP connection to one server: log in, change and read the remote folder, send single commands,
// fetch and send files as byte streams (with resumption at an offset and appending), list a folder.
// The libcurl implementation is CurlFtpTransport; the FTP class of the program talks to this interface.
//
// Paths are absolute ("/a/b.txt") or relative to the folder the last changeDirectory made current.
// A name holding a control character is refused before any command is sent. The password is used for
// the log-in only: it is never part of an address, a status message or a log line.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/result.h"

namespace kalvera::net {

// Status numbers of the transport. They are the numbers of the Windows internet functions that the
// program's FTP class has always reported, so that its callers and its error texts keep their meaning.
namespace ftperr {
inline constexpr int InvalidParameter = 87;   // an argument the operation cannot use
inline constexpr int FileExists = 80;         // a local file that must not exist does
inline constexpr int NoMoreFiles = 18;        // end of a listing
inline constexpr int NotImplemented = 120;    // an operation this system does not have
inline constexpr int LocalFile = 1104;        // reading or writing the local file failed
inline constexpr int Timeout = 12002;         // the server did not answer in time
inline constexpr int ServerError = 12003;     // the server refused a command (see lastReply)
inline constexpr int HostNotFound = 12007;    // the server's name does not resolve
inline constexpr int BadArgument = 12010;     // an argument is missing or empty
inline constexpr int LoginRefused = 12014;    // wrong user or password
inline constexpr int NotConnected = 12019;    // no connection is open
inline constexpr int CannotConnect = 12029;   // no connection to the server (or the proxy)
inline constexpr int ConnectionLost = 12030;  // the connection broke during the operation
inline constexpr int SecureChannel = 12157;   // TLS could not be set up or the certificate is refused
inline constexpr int Aborted = 12017;         // the caller ended the transfer
}  // namespace ftperr

enum class FtpTls {
    Off,          // plain FTP (older servers)
    WhenOffered,  // AUTH TLS when the server offers it, plain FTP otherwise
    Required,     // AUTH TLS or no connection
};

struct FtpEndpoint {
    std::string host;
    int port = 21;
    std::string user;
    std::string password;
    bool passive = true;  // false: active mode (PORT), the server connects back
    FtpTls tls = FtpTls::WhenOffered;
    std::string caFile;  // further trusted certificates (PEM file); empty: the system's alone
    std::string proxy;   // empty: direct; else "http://host:port" (tunnel) or "socks5h://host:port"
    long connectTimeoutSeconds = 20;
    long stallTimeoutSeconds = 60;  // a transfer that moves no byte for this long fails
};

// The server's last reply: its code and its text (all lines of a multi-line reply).
struct FtpReply {
    int code = 0;
    std::string text;
};

// Receives the bytes of a download; answering false ends the transfer (ftperr::Aborted).
using FtpSink = std::function<bool(const char* data, std::size_t size)>;
// Fills up to `capacity` bytes of an upload and answers how many; 0 ends the file. Answering
// kFtpAbort ends the transfer (ftperr::Aborted).
using FtpSource = std::function<std::size_t(char* buffer, std::size_t capacity)>;
inline constexpr std::size_t kFtpAbort = static_cast<std::size_t>(-1);

class FtpTransport {
  public:
    virtual ~FtpTransport() = default;

    // Logs in; a connection held before is closed first, whatever the outcome.
    virtual Status open(const FtpEndpoint& endpoint) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // The current remote folder as the server reports it (PWD).
    virtual Result<std::string> currentDirectory() = 0;
    // CWD; relative paths of later operations start there.
    virtual Status changeDirectory(const std::string& folder) = 0;
    // One command without a data connection (SITE, NOOP, MDTM ...); lastReply holds the answer.
    virtual Status command(const std::string& line) = 0;

    // RETR from `offset` on (REST when above 0).
    virtual Status retrieve(const std::string& path, std::uint64_t offset, const FtpSink& sink) = 0;
    // STOR, or APPE when `append`.
    virtual Status store(const std::string& path, bool append, const FtpSource& source) = 0;
    // The folder's LIST text as the server sends it.
    virtual Result<std::string> list(const std::string& folder) = 0;

    virtual Status remove(const std::string& path) = 0;
    virtual Status rename(const std::string& from, const std::string& to) = 0;
    virtual Status makeDirectory(const std::string& folder) = 0;
    virtual Status removeDirectory(const std::string& folder) = 0;

    virtual const FtpReply& lastReply() const = 0;
};

// A name or command that may go into an FTP command line: no control characters (CR and LF would
// start a second command), not empty.
bool validFtpText(std::string_view text);

}  // namespace kalvera::net
