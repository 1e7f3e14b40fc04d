#include "ftp/ftp_service.h"

#include "platform/net/connectionstate.h"

namespace kalvera {

FTP_SERVICE::FTP_SERVICE(const QString&, const QString&, const QString&, const net::ConnectionState& zustand)
    : zustand_(zustand) {}

int FTP_SERVICE::GetConnectedState() const {
    const int s = zustand_.state();
    return s < 0 ? net::kNotConnected : s;
}

int ftpverbindungspruefung::GetConnectedState(const QString& user, const QString& passwort,
                                              const QString& host) {
    const FTP_SERVICE ftp(user, passwort, host, zustand_);
    return ftp.GetConnectedState();
}

}  // namespace kalvera
