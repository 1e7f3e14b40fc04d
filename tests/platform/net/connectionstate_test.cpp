/*
 * Checks how the connection state is worked out from a list of network interfaces. The first test
 * feeds made-up interfaces to the pure rule; the second reads those of the running machine and
 * checks that both ways agree.
 */
#include "platform/net/connectionstate.h"

#include <gtest/gtest.h>
#include <net/if_arp.h>

#include <algorithm>

using namespace kalvera::net;

TEST(ConnectionState, FromInterfaces) {
    const InterfaceInfo lo{"lo", true, true, true, ARPHRD_LOOPBACK};
    const InterfaceInfo eth{"eth0", true, false, true, ARPHRD_ETHER};
    // The variants are copies that differ in one field, so each shows that this field alone
    // decides.
    InterfaceInfo ethDown = eth;
    ethDown.up = false;
    InterfaceInfo ethNoAddress = eth;
    ethNoAddress.hasAddress = false;
    const InterfaceInfo wlan{"wlan0", true, false, true, ARPHRD_ETHER};
    const InterfaceInfo ppp{"ppp0", true, false, true, ARPHRD_PPP};
    const InterfaceInfo tun{"tun0", true, false, true, ARPHRD_NONE};
    struct Case {
        const char* what;
        std::vector<InterfaceInfo> interfaces;
        int state;
    } cases[] = {
        {"nothing", {}, kNotConnected},
        {"loopback only", {lo}, kNotConnected},
        {"ethernet down", {lo, ethDown}, kNotConnected},
        {"ethernet without address", {lo, ethNoAddress}, kNotConnected},
        {"ethernet", {lo, eth}, connection::Lan},
        {"wireless", {wlan}, connection::Lan},
        {"dial-up", {ppp}, connection::Modem},
        {"tunnel", {tun}, connection::Configured},
        {"ethernet and dial-up", {eth, ppp}, connection::Lan | connection::Modem},
    };
    for (const auto& c : cases) EXPECT_EQ(stateFromInterfaces(c.interfaces), c.state) << c.what;
}

TEST(ConnectionState, SystemSeesLoopback) {
    const auto list = SystemConnectionState::interfaces();
    auto lo = std::find_if(list.begin(), list.end(), [](const InterfaceInfo& i) { return i.loopback; });
    ASSERT_NE(lo, list.end());
    EXPECT_EQ(lo->hardwareType, ARPHRD_LOOPBACK);
    // The state differs between machines, so it is compared with the rule's result and not with a
    // fixed value.
    EXPECT_EQ(SystemConnectionState().state(), stateFromInterfaces(list));
}
