#pragma once
// A real FTP server for the tests, on the loopback only: a child process serving one user from a fresh
// temporary folder on a free port, with TLS (a self-signed certificate made here) when asked. It is
// stopped when the object goes, or earlier by stop() (a server going away under a client).

#include <filesystem>
#include <string>

#include "platform/net/ftptransport.h"
#include "platform/os/processes.h"

namespace kalvera::testing {

class LoopbackFtpServer {
  public:
    struct Options {
        bool tls = false;
        std::string user = "praxis";
        std::string password = "Geheim 4711";
    };
    LoopbackFtpServer();
    explicit LoopbackFtpServer(Options options);
    ~LoopbackFtpServer();
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

    // Empty when the server runs, else why it could not start.
    const std::string& error() const { return error_; }
    void stop();

    int port() const { return port_; }
    // The server's folder: what a client stores appears here.
    const std::filesystem::path& root() const { return root_; }
    // A folder of the test beside the server's, for local files.
    const std::filesystem::path& local() const { return local_; }
    const std::filesystem::path& certificate() const { return cert_; }
    const Options& options() const { return options_; }
    // Access to this server; with TLS the certificate is trusted and TLS required.
    net::FtpEndpoint endpoint() const;

  private:
    Options options_;
    std::filesystem::path base_, root_, local_, cert_;
    os::Processes processes_;
    int pid_ = 0;
    int port_ = 0;
    std::string error_;
};

// A file of `size` pseudo-random bytes (the same for the same seed).
void writeRandomFile(const std::filesystem::path& file, std::size_t size, unsigned seed);
bool sameBytes(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace kalvera::testing
