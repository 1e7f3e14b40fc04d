/*
 * Carries out FTP operations over one libcurl handle that open() creates and close() frees. An
 * operation makes its path absolute, resets the handle through prepare(), attaches its sink,
 * source or command list and runs perform(), which turns libcurl's result into a status number.
 * During the transfer libcurl calls back into State, which collects the server's replies and
 * passes file data on. The current folder is kept here and not left to the server, so relative
 * names still resolve after libcurl has had to log in again. Apart from open() and close(),
 * operations need an open connection.
 */
#include "platform/net/curlftp.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/text/urlencode.h"

namespace kalvera::net {

namespace {

// libcurl's global setup belongs to the process, so call_once runs it a single time even when
// transports are created on several threads.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

int statusNumber(CURLcode c) {
    switch (c) {
        case CURLE_LOGIN_DENIED:
            return ftperr::LoginRefused;
        case CURLE_COULDNT_RESOLVE_HOST:
            return ftperr::HostNotFound;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_PORT_FAILED:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_PROXY:
            return ftperr::CannotConnect;
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return ftperr::Timeout;
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return ftperr::SecureChannel;
        case CURLE_QUOTE_ERROR:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_UPLOAD_FAILED:
        case CURLE_FTP_COULDNT_RETR_FILE:
        case CURLE_FTP_COULDNT_SET_TYPE:
        case CURLE_FTP_COULDNT_USE_REST:
        case CURLE_BAD_DOWNLOAD_RESUME:
        case CURLE_REMOTE_DISK_FULL:
        case CURLE_REMOTE_FILE_EXISTS:
            return ftperr::ServerError;
        // These codes arise both when a callback stops the transfer and when local reading or
        // writing fails; perform() separates the two by the aborted flag.
        case CURLE_ABORTED_BY_CALLBACK:
        case CURLE_WRITE_ERROR:
        case CURLE_READ_ERROR:
            return ftperr::Aborted;
        default:
            return ftperr::ConnectionLost;
    }
}

bool digits3(const std::string& s) {
    // The casts matter because isdigit is undefined for negative char values, which bytes from
    // 0x80 up can be.
    return s.size() >= 3 && std::isdigit(static_cast<unsigned char>(s[0])) &&
           std::isdigit(static_cast<unsigned char>(s[1])) && std::isdigit(static_cast<unsigned char>(s[2]));
}

}  // namespace

// Refuses control characters because CR or LF would end the command line and let the rest count as
// another command. Bytes from 0x80 up pass, so UTF-8 names are possible; an empty text is refused.
bool validFtpText(std::string_view text) {
    if (text.empty()) return false;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

// With the current folder "/in", "a" becomes "/in/a", "/x" stays as it is and an empty path gives
// "/in". Parts such as ".." are left for the server to resolve.
std::string ftpAbsolute(const std::string& current, const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    std::string base = current.empty() ? "/" : current;
    if (path.empty()) return base;
    if (base.back() != '/') base += '/';
    return base + path;
}

std::string ftpUrl(const std::string& host, int port, const std::string& absolutePath) {
    std::string url = "ftp://";
    // A colon in the host marks an IPv6 address, which needs brackets to keep it apart from the
    // port.
    url += host.find(':') != std::string::npos ? "[" + host + "]" : host;
    url += ':' + std::to_string(port) + "/%2F";
    std::size_t i = absolutePath.empty() || absolutePath[0] != '/' ? 0 : 1;
    while (i <= absolutePath.size()) {
        const std::size_t slash = absolutePath.find('/', i);
        const std::size_t end = slash == std::string::npos ? absolutePath.size() : slash;
        // Parts are encoded one by one so that the slashes between them remain separators. A final
        // slash is kept, which list() depends on.
        url += text::percentEncode(std::string_view(absolutePath).substr(i, end - i));
        if (slash == std::string::npos) break;
        url += '/';
        i = slash + 1;
    }
    return url;
}

// Takes the folder out of a 257 reply, where a quote inside the name is doubled: "/a""b" gives
// /a"b. Without an opening quote the result is empty.
std::string ftpQuotedPath(const std::string& reply) {
    const std::size_t open = reply.find('"');
    if (open == std::string::npos) return {};
    std::string out;
    for (std::size_t i = open + 1; i < reply.size(); ++i) {
        if (reply[i] != '"') {
            out += reply[i];
        } else if (i + 1 < reply.size() && reply[i + 1] == '"') {
            out += '"';
            ++i;
        } else {
            break;
        }
    }
    return out;
}

// libcurl holds the address of this object for its callbacks and the error buffer, so it must stay
// in place as long as the handle lives; the transport therefore keeps it on the heap.
struct CurlFtpTransport::State {
    CURL* h = nullptr;
    FtpEndpoint ep;
    bool open = false;
    std::string current = "/";
    FtpReply last;
    std::vector<FtpReply> replies;  // of the running operation
    std::string pending;            // lines of a multi-line reply so far
    char errors[CURL_ERROR_SIZE] = {};
    const FtpSink* sink = nullptr;
    const FtpSource* source = nullptr;
    std::string* text = nullptr;
    bool aborted = false;

    static size_t onHeader(char* data, size_t size, size_t n, void* self) {
        auto* s = static_cast<State*>(self);
        std::string line(data, size * n);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        // Three digits followed by a space, or standing alone, complete a reply; other lines wait
        // in pending. "230-Welcome" and then "230 Ok" become one reply with code 230 and both
        // lines as its text.
        if (digits3(line) && (line.size() == 3 || line[3] == ' ')) {
            FtpReply r{std::stoi(line.substr(0, 3)), s->pending + line};
            s->pending.clear();
            // last outlives the operation and answers lastReply(), whereas replies is emptied by
            // the next prepare().
            s->last = r;
            s->replies.push_back(std::move(r));
        } else {
            s->pending += line + "\n";
        }
        // Any other count would make libcurl break off the transfer.
        return size * n;
    }
    static size_t onWrite(char* data, size_t size, size_t n, void* self) {
        auto* s = static_cast<State*>(self);
        // A listing goes into text, a download to the sink. With neither set the data is dropped
        // but reported as taken, so the transfer goes on.
        if (s->text) {
            s->text->append(data, size * n);
        } else if (s->sink && !(*s->sink)(data, size * n)) {
            // Recorded so that perform() can report a stop wanted by the caller and not a local
            // file error.
            s->aborted = true;
            return CURL_WRITEFUNC_ERROR;
        }
        return size * n;
    }
    static size_t onRead(char* buffer, size_t size, size_t n, void* self) {
        auto* s = static_cast<State*>(self);
        // Zero tells libcurl that the upload is complete.
        if (!s->source) return 0;
        const std::size_t got = (*s->source)(buffer, size * n);
        if (got == kFtpAbort) {
            s->aborted = true;
            return CURL_READFUNC_ABORT;
        }
        return got;
    }

    // The password never reaches a message, even where a server or libcurl might repeat it.
    std::string scrub(std::string text) const {
        const std::string& p = ep.password;
        if (p.size() >= 4) {
            // Each replacement shortens the text, since the password has at least four characters
            // here and the mask three. The search therefore ends even for a password made of
            // asterisks.
            for (std::size_t at = text.find(p); at != std::string::npos; at = text.find(p, at)) {
                text.replace(at, p.size(), "***");
            }
        }
        return text;
    }

    Status fail(int number, const std::string& what) const {
        std::string message = "FTP: " + what;
        // The reply is added for server errors only; with other failures it may stem from an
        // earlier command.
        if (!last.text.empty() && number == ftperr::ServerError) message += " (" + last.text + ")";
        return Status::fail(number, scrub(message));
    }

    // Options of one request; the log-in options stay as open() set them.
    void prepare(const std::string& absolutePath) {
        // The handle is reused so that the connection and log-in survive, and with it its options
        // survive too. Whatever a single request changes must be put back here, or it would leak
        // into the next one. Callers set their sink, source or text after this call, because it
        // clears them.
        curl_easy_setopt(h, CURLOPT_URL, ftpUrl(ep.host, ep.port, absolutePath).c_str());
        curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(h, CURLOPT_APPEND, 0L);
        curl_easy_setopt(h, CURLOPT_QUOTE, nullptr);
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(h, CURLOPT_RESUME_FROM_LARGE, curl_off_t{0});
        // -1 means that the length of an upload is not known beforehand.
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t{-1});
        sink = nullptr;
        source = nullptr;
        text = nullptr;
        aborted = false;
        replies.clear();
        pending.clear();
        errors[0] = 0;
    }

    Status perform() {
        const CURLcode c = curl_easy_perform(h);
        if (c == CURLE_OK) return Status::ok();
        int number = statusNumber(c);
        // No callback asked for the stop, so the read or write error is a local one.
        if (number == ftperr::Aborted && !aborted) number = ftperr::LocalFile;
        std::string what = curl_easy_strerror(c);
        // The buffer holds libcurl's more detailed message, if there is one; prepare() emptied it,
        // so it cannot come from an earlier request.
        if (errors[0]) what += std::string(": ") + errors;
        return fail(number, what);
    }

    // Commands without a data connection, sent after the log-in of a request for the root folder.
    Status commands(const std::vector<std::string>& lines) {
        // All lines are checked before the first is sent, so a refused line leaves nothing half
        // done.
        for (const auto& l : lines) {
            if (!validFtpText(l)) return fail(ftperr::InvalidParameter, "unzulässiges Zeichen im Befehl");
        }
        if (!open) return fail(ftperr::NotConnected, "keine Verbindung");
        prepare("/");
        curl_slist* list = nullptr;
        for (const auto& l : lines) list = curl_slist_append(list, l.c_str());
        curl_easy_setopt(h, CURLOPT_QUOTE, list);
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
        // libcurl sends the lines in order and stops at the first one the server refuses, so a
        // later command can rely on the earlier ones.
        Status st = perform();
        // libcurl does not copy the list, so the handle has to let go of it before it is freed.
        curl_easy_setopt(h, CURLOPT_QUOTE, nullptr);
        curl_slist_free_all(list);
        return st;
    }

    Result<std::string> absolute(const std::string& path) const {
        if (!validFtpText(path))
            return Result<std::string>::fail(ftperr::InvalidParameter, "FTP: unzulässiger Name");
        return ftpAbsolute(current, path);
    }
};

CurlFtpTransport::CurlFtpTransport() : s_(std::make_unique<State>()) { globalInit(); }

CurlFtpTransport::~CurlFtpTransport() { close(); }

void CurlFtpTransport::close() {
    // Works on a transport that was never opened as well, where the handle is null. The last reply
    // is kept and can still be read afterwards.
    if (s_->h) curl_easy_cleanup(s_->h);  // sends QUIT on a live connection
    s_->h = nullptr;
    s_->open = false;
    s_->current = "/";
    s_->ep.password.assign(s_->ep.password.size(), '\0');
    s_->ep = {};
}

bool CurlFtpTransport::isOpen() const { return s_->open; }

const FtpReply& CurlFtpTransport::lastReply() const { return s_->last; }

Status CurlFtpTransport::open(const FtpEndpoint& endpoint) {
    // Closing comes first, so that refused arguments also leave the transport closed.
    close();
    s_->last = {};
    if (endpoint.host.empty() || endpoint.user.empty() || endpoint.password.empty())
        return Status::fail(ftperr::BadArgument, "FTP: Server, Benutzer oder Kennwort fehlt");
    if (!validFtpText(endpoint.host) || !validFtpText(endpoint.user) || !validFtpText(endpoint.password) ||
        endpoint.host.find_first_of("/@ ") != std::string::npos || endpoint.port < 1 || endpoint.port > 65535)
        return Status::fail(ftperr::InvalidParameter, "FTP: unzulässiger Server, Benutzer oder Port");
    s_->ep = endpoint;
    s_->h = curl_easy_init();
    if (!s_->h) return Status::fail(ftperr::CannotConnect, "FTP: libcurl nicht verfügbar");
    CURL* h = s_->h;
    State* s = s_.get();
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, s->errors);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &State::onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, s);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &State::onWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, s);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &State::onRead);
    curl_easy_setopt(h, CURLOPT_READDATA, s);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h, CURLOPT_USERNAME, endpoint.user.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, endpoint.password.c_str());
    // Commands carry the full path and libcurl sends no CWD of its own, which fits the absolute
    // paths that ftpUrl() is given.
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, endpoint.connectTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, endpoint.stallTimeoutSeconds);
    // Less than one byte per second over the whole stall time ends the transfer as a timeout,
    // while a slow one may run as long as it needs.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, endpoint.stallTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, 512L * 1024);
    curl_easy_setopt(h, CURLOPT_UPLOAD_BUFFERSIZE, 512L * 1024);
    curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
    // "-" selects active mode with the machine's own address; null selects passive mode.
    curl_easy_setopt(h, CURLOPT_FTPPORT, endpoint.passive ? nullptr : "-");
    // An empty proxy also keeps proxies of the environment out: without a setting the access is direct.
    curl_easy_setopt(h, CURLOPT_PROXY, endpoint.proxy.c_str());
    // An HTTP proxy has to open a tunnel, otherwise libcurl would send it HTTP requests and not
    // FTP commands. SOCKS proxies pass the connection through anyway.
    if (!endpoint.proxy.empty() && endpoint.proxy.rfind("socks", 0) != 0)
        curl_easy_setopt(h, CURLOPT_HTTPPROXYTUNNEL, 1L);
    // Required fails when the server offers no TLS, WhenOffered then goes on without it.
    const long tls = endpoint.tls == FtpTls::Required      ? CURLUSESSL_ALL
                     : endpoint.tls == FtpTls::WhenOffered ? CURLUSESSL_TRY
                                                           : CURLUSESSL_NONE;
    curl_easy_setopt(h, CURLOPT_USE_SSL, tls);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!endpoint.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, endpoint.caFile.c_str());

    s->prepare("/");
    // A request for the root folder without a body is enough to connect and log in.
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    Status st = s->perform();
    if (!st) {
        // close() may send QUIT, and the answer to it could replace the reply that explains the
        // failure.
        const FtpReply reply = s_->last;
        close();
        s_->last = reply;
        return st;
    }
    s->open = true;
    for (const auto& r : s->replies) {
        // libcurl asks for the folder with PWD after logging in, so the 257 reply names the log-in
        // folder. Without a usable absolute path the root is assumed below.
        if (r.code == 257) s->current = ftpQuotedPath(r.text);
    }
    if (s->current.empty() || s->current[0] != '/') s->current = "/";
    return Status::ok();
}

Result<std::string> CurlFtpTransport::currentDirectory() {
    if (Status st = s_->commands({"PWD"}); !st) return st;
    // Searched from the end, because a new log-in within the same request puts a 257 reply of its
    // own before the one to this PWD.
    for (auto it = s_->replies.rbegin(); it != s_->replies.rend(); ++it) {
        if (it->code == 257) return ftpQuotedPath(it->text);
    }
    return Result<std::string>::fail(ftperr::ServerError, "FTP: kein Ordner in der Antwort");
}

Status CurlFtpTransport::changeDirectory(const std::string& folder) {
    auto abs = s_->absolute(folder);
    if (!abs) return abs.status();
    // PWD follows CWD to learn the server's own name for the folder, for example "/in" after a
    // change to "/in/old/..". If either command fails, the current folder stays as it was.
    if (Status st = s_->commands({"CWD " + *abs, "PWD"}); !st) return st;
    std::string now;
    for (const auto& r : s_->replies) {
        if (r.code == 257) now = ftpQuotedPath(r.text);
    }
    // Falls back to the requested path when the reply quotes none.
    s_->current = now.empty() ? *abs : now;
    return Status::ok();
}

// A CWD sent this way does not change the folder kept here; relative names go on resolving against
// the one from changeDirectory().
Status CurlFtpTransport::command(const std::string& line) { return s_->commands({line}); }

Status CurlFtpTransport::retrieve(const std::string& path, std::uint64_t offset, const FtpSink& sink) {
    auto abs = s_->absolute(path);
    if (!abs) return abs.status();
    if (!s_->open) return s_->fail(ftperr::NotConnected, "keine Verbindung");
    s_->prepare(*abs);
    s_->sink = &sink;
    // With an offset of 500 the server is asked to skip the first 500 bytes, and the sink receives
    // the rest.
    curl_easy_setopt(s_->h, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(offset));
    Status st = s_->perform();
    // The sink belongs to the caller and may be gone after the return, so no pointer to it is
    // kept.
    s_->sink = nullptr;
    return st;
}

Status CurlFtpTransport::store(const std::string& path, bool append, const FtpSource& source) {
    auto abs = s_->absolute(path);
    if (!abs) return abs.status();
    if (!s_->open) return s_->fail(ftperr::NotConnected, "keine Verbindung");
    s_->prepare(*abs);
    s_->source = &source;
    curl_easy_setopt(s_->h, CURLOPT_UPLOAD, 1L);
    // Appending adds to the end of the remote file; otherwise the upload replaces it.
    curl_easy_setopt(s_->h, CURLOPT_APPEND, append ? 1L : 0L);
    Status st = s_->perform();
    s_->source = nullptr;
    return st;
}

Result<std::string> CurlFtpTransport::list(const std::string& folder) {
    // An empty folder stands for the current one and is replaced here because absolute() refuses
    // empty names.
    auto abs = s_->absolute(folder.empty() ? s_->current : folder);
    if (!abs) return abs.status();
    if (!s_->open) return s_->fail(ftperr::NotConnected, "keine Verbindung");
    std::string dir = *abs;
    // libcurl lists a folder only when the URL ends in a slash; without it, it would try to fetch
    // a file of that name.
    if (dir.back() != '/') dir += '/';
    s_->prepare(dir);
    std::string out;
    s_->text = &out;
    Status st = s_->perform();
    s_->text = nullptr;
    // A listing broken off midway is dropped, so the caller gets a complete text or an error.
    if (!st) return st;
    return out;
}

Status CurlFtpTransport::remove(const std::string& path) {
    auto abs = s_->absolute(path);
    if (!abs) return abs.status();
    // commands() checks the finished line again and reports a missing connection.
    return s_->commands({"DELE " + *abs});
}

Status CurlFtpTransport::rename(const std::string& from, const std::string& to) {
    auto a = s_->absolute(from);
    if (!a) return a.status();
    auto b = s_->absolute(to);
    if (!b) return b.status();
    // The server expects RNTO directly after RNFR on the same connection, so both go into one
    // request; a refused RNFR keeps RNTO from being sent.
    return s_->commands({"RNFR " + *a, "RNTO " + *b});
}

Status CurlFtpTransport::makeDirectory(const std::string& folder) {
    auto abs = s_->absolute(folder);
    if (!abs) return abs.status();
    return s_->commands({"MKD " + *abs});
}

Status CurlFtpTransport::removeDirectory(const std::string& folder) {
    auto abs = s_->absolute(folder);
    if (!abs) return abs.status();
    return s_->commands({"RMD " + *abs});
}

}  // namespace kalvera::net
