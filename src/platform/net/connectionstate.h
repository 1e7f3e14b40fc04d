#pragma once
// Whether the machine is connected to a network, and how, told from its network interfaces: connected
// when an interface other than loopback is up and has an address. The answer is a flag word, or
// kNotConnected.

#include <string>
#include <vector>

namespace kalvera::net {

inline constexpr int kNotConnected = -1;
namespace connection {
inline constexpr int Modem = 0x01;  // a point-to-point (dial-up) link
inline constexpr int Lan = 0x02;    // an Ethernet or wireless interface
inline constexpr int Proxy = 0x04;
inline constexpr int ModemBusy = 0x08;
inline constexpr int RasInstalled = 0x10;
inline constexpr int Offline = 0x20;
inline constexpr int Configured = 0x40;  // connected through another kind of interface (tunnel ...)
}  // namespace connection

struct InterfaceInfo {
    std::string name;
    bool up = false;  // administratively up and running (carrier)
    bool loopback = false;
    bool hasAddress = false;  // an IPv4 or IPv6 address
    int hardwareType = -1;    // ARPHRD_* of the interface; -1 unknown
};

int stateFromInterfaces(const std::vector<InterfaceInfo>& interfaces);

class ConnectionState {
  public:
    virtual ~ConnectionState() = default;
    virtual int state() const = 0;
};

class SystemConnectionState : public ConnectionState {
  public:
    int state() const override;
    static std::vector<InterfaceInfo> interfaces();
};

class FakeConnectionState : public ConnectionState {
  public:
    explicit FakeConnectionState(int state = connection::Lan) : state_(state) {}
    void set(int state) { state_ = state; }
    int state() const override { return state_; }

  private:
    int state_;
};

}  // namespace kalvera::net
