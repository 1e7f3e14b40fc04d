#pragma once
// The access data of the FTP procedures as the user object holds them after the log-on: the maker's
// server with the user's web access data, the practice's own server from the company record. The
// passwords were decrypted from the settings at the log-on and stay in memory only.

#include "ftp/ftppalvendo.h"

namespace kalvera {

class nutzer;

class nutzerftpzugaenge : public ftpzugaenge {
  public:
    // `tls`: how the connections use TLS (a setting of the installation).
    explicit nutzerftpzugaenge(const nutzer& n, net::FtpTls tls = net::FtpTls::WhenOffered)
        : n_(n), tls_(tls) {}
    ftpzugang hersteller() const override;
    // Empty before the log-on: a connection then fails with an argument error.
    ftpzugang praxis() const override;
    ftpzugang webzugang() const override;

  private:
    const nutzer& n_;
    net::FtpTls tls_;
};

}  // namespace kalvera
