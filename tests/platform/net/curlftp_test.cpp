/*
 * Checks the FTP transport built on libcurl against a small FTP server on the loopback address.
 * The rules for addresses and command texts are tested without a connection. The other tests open
 * the server's endpoint, transfer data through callbacks, and look both at what arrived and at the
 * files under the server's root directory. Refusals are told apart by their error number and by
 * the server's last reply.
 */
#include "platform/net/curlftp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/net/ftplisting.h"
#include "platform/net/loopbackftp.h"

namespace kalvera::net {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackFtpServer;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CurlFtpRules, AddressesHoldTheAbsolutePathEncodedAndNoCredentials) {
    // A path in an FTP URL is relative to the log-on directory. The encoded slash %2F at the start
    // makes it absolute.
    EXPECT_EQ(ftpUrl("127.0.0.1", 2121, "/"), "ftp://127.0.0.1:2121/%2F");
    EXPECT_EQ(ftpUrl("h", 21, "/daten/a b#.xml"), "ftp://h:21/%2Fdaten/a%20b%23.xml");
    EXPECT_EQ(ftpUrl("h", 21, "/d/"), "ftp://h:21/%2Fd/");
    // An IPv6 address needs brackets, or its colons could not be told from the one before the
    // port.
    EXPECT_EQ(ftpUrl("::1", 21, "/x"), "ftp://[::1]:21/%2Fx");
    EXPECT_EQ(ftpAbsolute("/", "a.xml"), "/a.xml");
    EXPECT_EQ(ftpAbsolute("/daten", "a.xml"), "/daten/a.xml");
    // A name that is already absolute wins over the directory.
    EXPECT_EQ(ftpAbsolute("/daten/", "/x/a.xml"), "/x/a.xml");
    // In a 257 reply a quote inside the path is doubled, so the pair has to become one quote
    // again.
    EXPECT_EQ(ftpQuotedPath("257 \"/a \"\"b\"\"\" is the current directory."), "/a \"b\"");
    EXPECT_TRUE(validFtpText("a b.txt"));
    // A line break would end the command and start a second one on the control connection, so
    // texts with control characters are refused, as is the empty text.
    for (const char* t : {"", "a\r\nDELE x", "a\tb", "x\x7f"}) EXPECT_FALSE(validFtpText(t));
}

class CurlFtp : public ::testing::Test {
  protected:
    LoopbackFtpServer server;
    CurlFtpTransport ftp;
    // A server that did not start stops the test here, before any transfer is tried.
    void SetUp() override { ASSERT_EQ(server.error(), ""); }
};

TEST_F(CurlFtp, StoresRetrievesResumesAndListsOverOneConnection) {
    ASSERT_TRUE(ftp.open(server.endpoint()));
    ASSERT_TRUE(ftp.makeDirectory("neu"));
    ASSERT_TRUE(ftp.changeDirectory("neu"));
    EXPECT_EQ(*ftp.currentDirectory(), "/neu");
    std::string data = "0123456789";
    std::size_t at = 0;
    // The source hands out the next piece of data and returns 0 when nothing is left. It refers to
    // data and at themselves, so both are set anew before the second upload.
    auto source = [&](char* buf, std::size_t cap) {
        const std::size_t n = std::min(cap, data.size() - at);
        std::copy_n(data.data() + at, n, buf);
        at += n;
        return n;
    };
    ASSERT_TRUE(ftp.store("a b.txt", false, source));
    data = "abc";
    at = 0;
    // The second argument asks for appending: the 3 new bytes follow the 10 old ones, which makes
    // the 13 found in the listing.
    ASSERT_TRUE(ftp.store("/neu/a b.txt", true, source));
    EXPECT_EQ(readAll(server.root() / "neu" / "a b.txt"), "0123456789abc");
    std::string got;
    // Reading starts at offset 7 of "0123456789abc", which leaves "789abc".
    ASSERT_TRUE(ftp.retrieve("a b.txt", 7, [&](const char* d, std::size_t n) {
        got.append(d, n);
        return true;
    }));
    EXPECT_EQ(got, "789abc");
    auto listing = ftp.list("/neu");
    ASSERT_TRUE(listing);
    const auto entries = parseListing(*listing, utcNow());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "a b.txt");
    EXPECT_EQ(entries[0].size, 13u);
    ASSERT_TRUE(ftp.command("NOOP"));
    EXPECT_EQ(ftp.lastReply().code, 200);
}

TEST_F(CurlFtp, RefusalsCarryTheServersReplyButNeverThePassword) {
    auto e = server.endpoint();
    e.password = "falsch-kennwort";
    Status st = ftp.open(e);
    EXPECT_EQ(st.number, ftperr::LoginRefused);
    EXPECT_FALSE(ftp.isOpen());
    // The message may end up in a log or on the screen, so the password must not be part of it.
    EXPECT_EQ(st.message.find("falsch-kennwort"), std::string::npos) << st.message;
    EXPECT_EQ(ftp.lastReply().code, 530);

    ASSERT_TRUE(ftp.open(server.endpoint()));
    st = ftp.remove("gibtsnicht.txt");
    EXPECT_EQ(st.number, ftperr::ServerError);
    EXPECT_EQ(ftp.lastReply().code, 550);
    // Both texts hold a line break and are refused as a wrong parameter, which differs from the
    // server's own refusal above.
    EXPECT_EQ(ftp.command("DELE a\r\nRMD /").number, ftperr::InvalidParameter);
    EXPECT_EQ(ftp.remove("a\nb").number, ftperr::InvalidParameter);
    // the connection is still usable after refusals
    EXPECT_TRUE(ftp.command("NOOP"));
}

TEST_F(CurlFtp, ActiveModeAndANeverAnsweringProxy) {
    auto e = server.endpoint();
    // In active mode the server opens the data connection back to the client.
    e.passive = false;
    ASSERT_TRUE(ftp.open(e));
    std::ofstream(server.root() / "x.txt") << "aktiv";
    std::string got;
    ASSERT_TRUE(ftp.retrieve("/x.txt", 0, [&](const char* d, std::size_t n) {
        got.append(d, n);
        return true;
    }));
    EXPECT_EQ(got, "aktiv");

    e = server.endpoint();
    e.proxy = "http://127.0.0.1:1";  // nothing listens there
    // A proxy that cannot be reached makes the opening fail, although the FTP server itself could
    // be reached directly.
    EXPECT_EQ(ftp.open(e).number, ftperr::CannotConnect);
}

TEST(CurlFtpTls, RequiredTlsWithTheTrustedCertificateAndRefusedWithoutIt) {
    LoopbackFtpServer server(LoopbackFtpServer::Options{.tls = true});
    ASSERT_EQ(server.error(), "");
    CurlFtpTransport ftp;
    // The server's endpoint also names the certificate file to trust, which is why this log-on
    // succeeds.
    ASSERT_TRUE(ftp.open(server.endpoint()));
    std::ofstream(server.root() / "t.txt") << "sicher";
    std::string got;
    ASSERT_TRUE(ftp.retrieve("t.txt", 0, [&](const char* d, std::size_t n) {
        got.append(d, n);
        return true;
    }));
    EXPECT_EQ(got, "sicher");

    auto e = server.endpoint();
    e.caFile.clear();  // the self-signed certificate is not trusted by the system
    EXPECT_EQ(ftp.open(e).number, ftperr::SecureChannel);
    e.tls = FtpTls::Off;  // the server insists on TLS
    EXPECT_FALSE(ftp.open(e));
}

}  // namespace
}  // namespace kalvera::net
