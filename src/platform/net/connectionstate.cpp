/*
 * Reads the network interfaces from the system, merges them by name and reduces them to one flag
 * word. The reduction works on a plain list, so it gives the same answer for a list made up by
 * hand.
 */
#include "platform/net/connectionstate.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <sys/socket.h>

#include <fstream>
#include <map>

namespace kalvera::net {

int stateFromInterfaces(const std::vector<InterfaceInfo>& interfaces) {
    int flags = 0;
    bool connected = false;
    for (const auto& i : interfaces) {
        if (!i.up || i.loopback || !i.hasAddress) continue;
        connected = true;
        switch (i.hardwareType) {
            case ARPHRD_ETHER:
            case ARPHRD_IEEE80211:
                flags |= connection::Lan;
                break;
            case ARPHRD_PPP:
                flags |= connection::Modem;
                break;
            default:
                flags |= connection::Configured;
                break;
        }
    }
    // An Ethernet and a PPP link together give 0x02 | 0x01 = 3; loopback alone gives -1.
    return connected ? flags : kNotConnected;
}

std::vector<InterfaceInfo> SystemConnectionState::interfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    std::map<std::string, InterfaceInfo> byName;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        // getifaddrs lists an interface once per address, so entries of one name are merged;
        // hasAddress is set but not cleared by a later entry without an IP address.
        InterfaceInfo& i = byName[a->ifa_name];
        i.name = a->ifa_name;
        i.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        i.loopback = a->ifa_flags & IFF_LOOPBACK;
        if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)) {
            i.hasAddress = true;
        }
    }
    freeifaddrs(list);
    std::vector<InterfaceInfo> out;
    for (auto& [name, i] : byName) {
        std::ifstream type("/sys/class/net/" + name + "/type");
        int t = -1;
        // Without a readable type the number stays -1 and counts as Configured.
        if (type >> t) i.hardwareType = t;
        out.push_back(i);
    }
    return out;
}

int SystemConnectionState::state() const { return stateFromInterfaces(interfaces()); }

}  // namespace kalvera::net
