/*
 * Runs a Python FTP server as a child process and gives tests the folders, the port and the access
 * data to reach it. The constructor makes the folders, for TLS also a certificate, starts the
 * script and then polls a file in which the server leaves its port. A step that fails puts its
 * reason into the error text, so a test has to look at that before it connects. Two helpers make
 * and compare files for transfers.
 */
#include "platform/net/loopbackftp.h"

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

namespace kalvera::testing {

namespace fs = std::filesystem;

LoopbackFtpServer::LoopbackFtpServer() : LoopbackFtpServer(Options{}) {}

LoopbackFtpServer::LoopbackFtpServer(Options options) : options_(std::move(options)) {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "kalvera-ftp-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error_ = "no temporary folder";
        return;
    }
    base_ = pattern;
    root_ = base_ / "server";
    local_ = base_ / "local";
    fs::create_directories(root_);
    fs::create_directories(local_);
    // The script takes its arguments by position; certificate and key follow at the end only with
    // TLS.
    std::vector<std::string> args = {LOOPBACKFTP_SCRIPT, root_.string(), options_.user, options_.password,
                                     (base_ / "port").string()};
    if (options_.tls) {
        cert_ = base_ / "cert.pem";
        const fs::path key = base_ / "key.pem";
        auto made =
            processes_.run("openssl",
                           {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                            "-nodes", "-keyout", key.string(), "-out", cert_.string(), "-days", "2", "-subj",
                            "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                           30000);
        if (!made || *made != 0 || !fs::exists(cert_)) {
            error_ = "openssl could not make the certificate";
            return;
        }
        args.push_back(cert_.string());
        args.push_back(key.string());
    }
    auto started = processes_.start(LOOPBACKFTP_PYTHON, args);
    if (!started) {
        error_ = "server not started: " + started.status().message;
        return;
    }
    pid_ = *started;
    // Up to 300 rounds of 50 ms, about 15 seconds. Reading fails while the port file is missing or
    // empty; a child that has already ended cuts the wait short.
    for (int i = 0; i < 300; ++i) {
        std::ifstream in(base_ / "port");
        if (in >> port_) return;
        if (!processes_.isRunning(pid_)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    error_ = "the FTP server did not start listening";
    stop();
}

LoopbackFtpServer::~LoopbackFtpServer() {
    // The server goes first, so that it no longer uses the folder while it is deleted.
    stop();
    std::error_code ec;
    if (!base_.empty()) fs::remove_all(base_, ec);
}

void LoopbackFtpServer::stop() {
    // Makes a second call harmless, such as the destructor's after a test has called stop()
    // itself.
    if (pid_ == 0) return;
    if (Status s = processes_.end(pid_, os::Authority::Program, 2000); !s)
        error_ = "not stopped: " + s.message;
    if (auto r = processes_.wait(pid_, 5000); !r) error_ = "not stopped: " + r.status().message;
    pid_ = 0;
}

net::FtpEndpoint LoopbackFtpServer::endpoint() const {
    net::FtpEndpoint e;
    e.host = "127.0.0.1";
    e.port = port_;
    e.user = options_.user;
    e.password = options_.password;
    e.tls = options_.tls ? net::FtpTls::Required : net::FtpTls::WhenOffered;
    e.caFile = cert_.string();
    e.connectTimeoutSeconds = 10;
    e.stallTimeoutSeconds = 10;
    return e;
}

void writeRandomFile(const fs::path& file, std::size_t size, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::vector<char> buffer(1 << 16);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    while (size > 0) {
        const std::size_t n = std::min(size, buffer.size());
        // Each 64-bit number yields eight bytes, lowest first, so the content does not depend on
        // the machine's byte order. For size 10 the second number gives only two bytes.
        for (std::size_t i = 0; i < n; i += 8) {
            const std::uint64_t v = gen();
            for (std::size_t k = 0; k < 8 && i + k < n; ++k) buffer[i + k] = static_cast<char>(v >> (8 * k));
        }
        out.write(buffer.data(), static_cast<std::streamsize>(n));
        size -= n;
    }
}

bool sameBytes(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (!fs::exists(a, ec) || !fs::exists(b, ec) || fs::file_size(a) != fs::file_size(b)) return false;
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    std::vector<char> p(1 << 16), q(1 << 16);
    while (x && y) {
        x.read(p.data(), static_cast<std::streamsize>(p.size()));
        y.read(q.data(), static_cast<std::streamsize>(q.size()));
        // gcount has to be compared as well, since the last block is usually short: 70000 bytes
        // come as 65536 and 4464. That short read ends the loop, but only after its bytes were
        // compared here.
        if (x.gcount() != y.gcount() || !std::equal(p.begin(), p.begin() + x.gcount(), q.begin()))
            return false;
    }
    return true;
}

}  // namespace kalvera::testing
