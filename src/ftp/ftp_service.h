#pragma once
// The program's class for talking to an FTP server. So far it answers the log-on's one question, the
// state of the workstation's internet connection; it opens no connection for that.

#include <QString>

#include "frame/context/erweiterungen.h"

namespace kalvera {

namespace net {
class ConnectionState;
}

class FTP_SERVICE {
  public:
    // The access data are not kept: connecting takes its own.
    FTP_SERVICE(const QString& user, const QString& passwort, const QString& host,
                const net::ConnectionState& zustand);

    // -1 when there is no valid internet connection, else the connection flag word (bit 0 modem, 1 LAN,
    // 2 proxy, 3 modem busy, 4 remote access installed, 5 offline, 6 connection configured).
    int GetConnectedState() const;

  private:
    const net::ConnectionState& zustand_;
};

// The log-on's connection check over FTP_SERVICE; the program plugs it into the frame.
class ftpverbindungspruefung : public verbindungspruefung {
  public:
    explicit ftpverbindungspruefung(const net::ConnectionState& zustand) : zustand_(zustand) {}
    int GetConnectedState(const QString& user, const QString& passwort, const QString& host) override;

  private:
    const net::ConnectionState& zustand_;
};

}  // namespace kalvera
