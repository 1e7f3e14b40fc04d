#include "ftp/ftp_service.h"

#include <gtest/gtest.h>

#include "platform/net/connectionstate.h"

namespace kalvera {
namespace {

TEST(FtpService, GetConnectedStateGivesTheFlagsOrMinusOne) {
    struct Fall {
        std::vector<net::InterfaceInfo> schnittstellen;
        int erwartet;
    };
    const Fall faelle[] = {
        {{}, -1},
        {{{"lo", true, true, true, 772}}, -1},
        {{{"eth0", true, false, true, 1}}, net::connection::Lan},
        {{{"eth0", false, false, true, 1}}, -1},
    };
    for (const auto& f : faelle) {
        net::FakeConnectionState zustand(net::stateFromInterfaces(f.schnittstellen));
        EXPECT_EQ(FTP_SERVICE("u", "p", "h", zustand).GetConnectedState(), f.erwartet);
        ftpverbindungspruefung pruefung(zustand);
        EXPECT_EQ(pruefung.GetConnectedState("u", "p", "h"), f.erwartet);
    }
}

}  // namespace
}  // namespace kalvera
