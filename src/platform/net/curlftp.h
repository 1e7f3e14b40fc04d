#pragma once
// The FTP transport over libcurl. One easy handle per object keeps the control connection open between
// operations. Every path is sent absolute and without CWD of libcurl's own, so the folder the user made
// current (a CWD sent as a command) and the paths libcurl sends can never disagree.

#include <memory>

#include "platform/net/ftptransport.h"

namespace kalvera::net {

class CurlFtpTransport : public FtpTransport {
  public:
    CurlFtpTransport();
    ~CurlFtpTransport() override;
    CurlFtpTransport(const CurlFtpTransport&) = delete;
    CurlFtpTransport& operator=(const CurlFtpTransport&) = delete;

    Status open(const FtpEndpoint& endpoint) override;
    void close() override;
    bool isOpen() const override;

    Result<std::string> currentDirectory() override;
    Status changeDirectory(const std::string& folder) override;
    Status command(const std::string& line) override;

    Status retrieve(const std::string& path, std::uint64_t offset, const FtpSink& sink) override;
    Status store(const std::string& path, bool append, const FtpSource& source) override;
    Result<std::string> list(const std::string& folder) override;

    Status remove(const std::string& path) override;
    Status rename(const std::string& from, const std::string& to) override;
    Status makeDirectory(const std::string& folder) override;
    Status removeDirectory(const std::string& folder) override;

    const FtpReply& lastReply() const override;

  private:
    struct State;
    std::unique_ptr<State> s_;
};

// The address of a remote path: "ftp://host:port/%2F" followed by the absolute path, every segment
// percent-encoded. It never holds user or password.
std::string ftpUrl(const std::string& host, int port, const std::string& absolutePath);
// `path` made absolute against the folder `current` (which is absolute); "" stays `current`.
std::string ftpAbsolute(const std::string& current, const std::string& path);
// The folder of a 257 reply ("257 \"/a \"\"b\"\"\" is current" gives /a "b").
std::string ftpQuotedPath(const std::string& reply);

}  // namespace kalvera::net
