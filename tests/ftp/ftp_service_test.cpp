/*
 * Runs FTP_SERVICE against a loopback FTP server and compares return values, error codes and the
 * bytes on both sides. Tests without a server cover argument checks, masks and time conversion;
 * most others share a fixture with a server, a fake connection state, a workspace and a service
 * that records its chunk sizes. Files are written straight into the server's root or local folder,
 * moved by the service and compared. OpenInternet has to succeed before a transfer, and later
 * operations may connect again with the access data it was given. Failures are read from
 * GetErrorCode and GetExtendedErrorCode right after the call.
 */
#include "ftp/ftp_service.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <filesystem>
#include <fstream>

#include "platform/net/connectionstate.h"
#include "platform/net/loopbackftp.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"

namespace kalvera {
namespace {

namespace fs = std::filesystem;
namespace fe = net::ftperr;
using testing::LoopbackFtpServer;

// Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty string,
// so only a comparison with non-empty text also proves that the file exists.
std::string inhalt(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces an existing file but does not create missing folders. The temporary stream is closed at
// the end of the statement, so the content is written out before the next line runs.
void schreiben(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

TEST(FtpService, GetConnectedStateGivesTheFlagsOrMinusOne) {
    struct Fall {
        std::vector<net::InterfaceInfo> schnittstellen;
        int erwartet;
    };
    // No interface at all and the lo entry alone both count as not connected. The last two rows
    // differ only in their first flag, and that alone turns Lan into -1.
    const Fall faelle[] = {
        {{}, -1},
        {{{"lo", true, true, true, 772}}, -1},
        {{{"eth0", true, false, true, 1}}, net::connection::Lan},
        {{{"eth0", false, false, true, 1}}, -1},
    };
    for (const auto& f : faelle) {
        net::FakeConnectionState zustand(net::stateFromInterfaces(f.schnittstellen));
        // Both classes are asked about the same state and have to agree; the access data have no
        // influence on the expected value.
        EXPECT_EQ(FTP_SERVICE("u", "p", "h", zustand).GetConnectedState(), f.erwartet);
        ftpverbindungspruefung pruefung(zustand);
        EXPECT_EQ(pruefung.GetConnectedState("u", "p", "h"), f.erwartet);
    }
}

TEST(FtpService, ArgumentErrorsAndDialUpConnectionsWithTheirCode) {
    net::FakeConnectionState zustand;
    FTP_SERVICE ftp("u", "p", "h", zustand);
    struct Fall {
        QString user, passwort, server, port;
        int code;
    };
    // Empty user, password or server gives BadArgument, while a port that is present but unusable
    // gives InvalidParameter. Valid ports run from 1 to 65535: 0 and 65536 lie just outside, and x
    // is not a number.
    const Fall faelle[] = {
        {"u", "", "127.0.0.1", "21", fe::BadArgument},
        {"", "p", "127.0.0.1", "21", fe::BadArgument},
        {"u", "p", "", "21", fe::BadArgument},
        {"u", "p", "127.0.0.1", "x", fe::InvalidParameter},
        {"u", "p", "127.0.0.1", "0", fe::InvalidParameter},
        {"u", "p", "127.0.0.1", "65536", fe::InvalidParameter},
    };
    for (const auto& f : faelle) {
        EXPECT_FALSE(ftp.OpenInternet(f.user, f.passwort, f.server, f.port)) << f.port.toStdString();
        EXPECT_EQ(ftp.GetErrorCode(), f.code) << f.user.toStdString() << f.passwort.toStdString();
    }
    // Leaving the port out is an argument error too; the service does not fall back to 21.
    EXPECT_FALSE(ftp.OpenInternet("u", "p", "127.0.0.1"));
    EXPECT_EQ(ftp.GetErrorCode(), fe::BadArgument);

    // Starts at 7 so that the 0 expected below proves that DialInternet resets the id although it
    // fails.
    qint64 id = 7;
    const bool ergebnisse[] = {ftp.AutoDialInternet(1), ftp.AutoDialHangUp(), ftp.DialInternet("x", 0, id),
                               ftp.DialHangUp(1), ftp.GoOnline("h")};
    for (bool r : ergebnisse) EXPECT_FALSE(r);
    EXPECT_EQ(id, 0);
    // Braced initialisers are evaluated from left to right, so the code read here is the one
    // standing after GoOnline.
    EXPECT_EQ(ftp.GetErrorCode(), fe::NotImplemented);
    EXPECT_FALSE(ftp.GetExtendedErrorMsg().isEmpty());
    EXPECT_EQ(ftp.IsGlobalOffline(), 1);
    zustand.set(net::connection::Lan | net::connection::Offline);
    EXPECT_EQ(ftp.IsGlobalOffline(), 0);
}

TEST(FtpService, RulesOfPiecesAndMasks) {
    // Zero and negative sizes fall back to 512. Positive sizes pass unchanged, from a single byte
    // up to 65536, which is not cut down.
    EXPECT_EQ(ftp_stueckgroesse(0), 512);
    EXPECT_EQ(ftp_stueckgroesse(-3), 512);
    EXPECT_EQ(ftp_stueckgroesse(1), 1);
    EXPECT_EQ(ftp_stueckgroesse(65536), 65536);
    struct Fall {
        const char *name, *maske;
        bool passt;
    };
    // The mask has to cover the whole name and ignores case. The form *.* also accepts names
    // without a dot, and ? stands for exactly one character, so b?.txt takes b1.txt but not
    // b12.txt.
    const Fall faelle[] = {{"ohnepunkt", "*.*", true}, {"a.xml", "*", true},
                           {"A.XML", "*.xml", true},   {"a.xmlx", "*.xml", false},
                           {"b1.txt", "b?.txt", true}, {"b12.txt", "b?.txt", false}};
    for (const auto& f : faelle) EXPECT_EQ(ftp_maske(f.name, f.maske), f.passt) << f.name << ' ' << f.maske;
    // a listing time that cannot be read
    EXPECT_EQ(ftp_ortszeit({}), (text::DateTime{text::Date{1901, 1, 1}, 1}));
    // The input is UTC, here 12:30 or 45000 seconds into the day. The expected value goes through
    // Qt's own conversion, so the test holds in every time zone, even where the local date differs
    // from the UTC date.
    const QDateTime utc(QDate(2026, 7, 1), QTime(12, 30), Qt::UTC);
    const QDateTime lokal = utc.toLocalTime();
    EXPECT_EQ(ftp_ortszeit({text::Date{2026, 7, 1}, 12 * 3600 + 30 * 60}),
              (text::DateTime{text::Date{lokal.date().year(), lokal.date().month(), lokal.date().day()},
                              lokal.time().msecsSinceStartOfDay() / 1000}));
    EXPECT_EQ(ftp_attribute('d'), "D");
    EXPECT_EQ(ftp_attribute('-'), "A");
}

// Records what the piecewise transfers report after each chunk; can stop the server at a chosen chunk.
class beobachteterdienst : public FTP_SERVICE {
  public:
    using FTP_SERVICE::FTP_SERVICE;
    // Chunk sizes in the order of transfer, uploads and downloads apart. They add up over all
    // transfers of a test, so a test that wants to see one transfer alone has to clear them first.
    std::vector<qint64> geschrieben, gelesen;
    // Not owned. Null leaves the server running, which is the normal case.
    LoopbackFtpServer* anhalten = nullptr;
    // Counted in chunks from 1. With 0 the stop never happens, because a chunk is recorded before
    // the count is compared.
    std::size_t anhaltenNach = 0;

  protected:
    // The size is stored first, so the count handed to pruefen already includes this chunk.
    void AtWriteFTPFile(const QString&, const QByteArray&, int, qint64, int, int, qint64, qint64 n,
                        bool) override {
        geschrieben.push_back(n);
        pruefen(geschrieben.size());
    }
    void AtReadFTPFile(const QString&, const QByteArray&, int, qint64, qint64, int, int,
                       const QByteArray& stueck, bool) override {
        gelesen.push_back(stueck.size());
        pruefen(gelesen.size());
    }

  private:
    // Compares for equality, so the stop comes at exactly the chosen chunk and not again at later
    // ones. Uploads and downloads share the limit, each with the length of its own list.
    void pruefen(std::size_t n) {
        if (anhalten && n == anhaltenNach) anhalten->stop();
    }
};

// gtest builds a new fixture for each test, so servers, files and recorded chunks do not carry
// over. The service is declared last because its constructor needs zustand; it is therefore also
// destroyed first, before the workspace it points to.
class FtpServiceServer : public ::testing::Test {
  protected:
    LoopbackFtpServer server;
    net::FakeConnectionState zustand;
    tables::Workspace ws;
    beobachteterdienst ftp{"u", "p", "h", zustand};

    void SetUp() override {
        ASSERT_EQ(server.error(), "");
        // Without this workspace the tests could not look up the crackstring cursor in which a
        // listing leaves its rows.
        ftp.arbeitsbereich = &ws;
        ftp.cordner = server.local();
    }
    // An empty password means the server's own one, so a test passes a password only to provoke a
    // refused login. Service and server are separate arguments so that the same service can be
    // sent to a second server.
    bool oeffnen(FTP_SERVICE& dienst, const LoopbackFtpServer& s, const QString& passwort = {}) {
        return dienst.OpenInternet(
            QString::fromStdString(s.options().user),
            passwort.isEmpty() ? QString::fromStdString(s.options().password) : passwort, "127.0.0.1",
            QString::number(s.port()));
    }
    fs::path lokal(const char* name) const { return server.local() / name; }
};

TEST_F(FtpServiceServer, AnEmptyFolderIsAnEmptyListingAndEntriesCarryTypeAndSize) {
    ASSERT_TRUE(oeffnen(ftp, server));
    fs::create_directories(server.root() / "leer");
    ASSERT_TRUE(ftp.ChangeFTPDirectory("leer"));
    EXPECT_EQ(ftp.ccurrentdir, "/leer");
    // Three stale entries show that the call empties the vector even when it has nothing to put
    // in.
    std::vector<ftpeintrag> eintraege(3);
    EXPECT_TRUE(ftp.GetFTPDirectoryArray(eintraege));
    EXPECT_TRUE(eintraege.empty());
    // Success and NoMoreFiles go together here: the code marks the end of the listing and is no
    // failure, so callers must go by the return value.
    EXPECT_EQ(ftp.GetErrorCode(), fe::NoMoreFiles);
    ASSERT_NE(ws.cursor("crackstring"), nullptr);
    EXPECT_EQ(*ws.cursor("crackstring")->count(), 0);

    schreiben(server.root() / "seite.htm", "12345");
    schreiben(server.root() / "bild eins.GIF", "1");
    fs::create_directories(server.root() / "unter.ordner");
    // the listing closed the connection: the next operation connects again, in the start folder
    ASSERT_TRUE(ftp.GetFTPDirectoryArray(eintraege));
    ASSERT_EQ(eintraege.size(), 4u);  // with the folder "leer"
    // Keyed by name, because the order in which the server lists its entries is not fixed.
    std::map<QString, ftpeintrag> nachname;
    for (const auto& e : eintraege) nachname[e.cfilename] = e;
    EXPECT_EQ(nachname["seite.htm"].nfilesize, 5);
    EXPECT_EQ(nachname["seite.htm"].catt, "A");
    EXPECT_EQ(nachname["unter.ordner"].catt, "D");
    EXPECT_EQ(nachname["bild eins.GIF"].nfilesize, 1);
    EXPECT_EQ(nachname["seite.htm"].twrite.date.year, QDate::currentDate().year());
    EXPECT_EQ(*ws.cursor("crackstring")->count(), 4);

    // The result replaces the four earlier entries instead of being added to them, and only
    // seite.htm fits the mask.
    ASSERT_TRUE(ftp.GetFTPDirectoryArray(eintraege, "*.htm"));
    ASSERT_EQ(eintraege.size(), 1u);
    EXPECT_EQ(eintraege[0].cfilename, "seite.htm");
}

TEST_F(FtpServiceServer, FilesAndFoldersOnTheServer) {
    ASSERT_TRUE(oeffnen(ftp, server));
    schreiben(lokal("a.txt"), "Inhalt A");
    ASSERT_TRUE(ftp.CreateFTPDirectory("daten"));
    EXPECT_TRUE(fs::is_directory(server.root() / "daten"));
    // The name on the server comes first and the local path second, in uploads as in downloads.
    ASSERT_TRUE(ftp.PutFTPFile("/daten/a.txt", q(lokal("a.txt"))));
    EXPECT_EQ(inhalt(server.root() / "daten" / "a.txt"), "Inhalt A");
    ASSERT_TRUE(ftp.RenameFTPFile("/daten/a.txt", "/daten/b.txt"));
    ASSERT_TRUE(ftp.ChangeFTPDirectory("/daten"));
    // The relative name is looked up in the folder set by ChangeFTPDirectory just before.
    ASSERT_TRUE(ftp.GetFTPFile("b.txt", q(lokal("b.txt"))));
    EXPECT_EQ(inhalt(lokal("b.txt")), "Inhalt A");
    // With the last argument true an existing local file is refused. The call above left it out
    // and could write b.txt freely.
    EXPECT_FALSE(ftp.GetFTPFile("b.txt", q(lokal("b.txt")), true));
    EXPECT_EQ(ftp.GetErrorCode(), fe::FileExists);
    QString ordner;
    ASSERT_TRUE(ftp.GetFTPDirectory(ordner));
    EXPECT_EQ(ordner, "/daten");

    EXPECT_FALSE(ftp.RemoveFTPDirectory("/daten"));  // not empty
    // Two levels of error: ServerError says that the server refused, and the extended code carries
    // its reply, 550.
    EXPECT_EQ(ftp.GetErrorCode(), fe::ServerError);
    EXPECT_EQ(ftp.GetExtendedErrorCode(), 550);
    ASSERT_TRUE(ftp.DeleteFTPFile("b.txt"));
    EXPECT_FALSE(fs::exists(server.root() / "daten" / "b.txt"));
    EXPECT_FALSE(ftp.DeleteFTPFile("b.txt"));
    EXPECT_EQ(ftp.GetExtendedErrorCode(), 550);
    ASSERT_TRUE(ftp.RemoveFTPDirectory("/daten"));
    EXPECT_FALSE(fs::exists(server.root() / "daten"));

    // names with control characters never reach a command
    EXPECT_FALSE(ftp.DeleteFTPFile("x\r\nRMD /"));
    // An FTP command ends at CR LF, so this name sent unchanged would carry RMD / as a command of
    // its own.
    EXPECT_EQ(ftp.GetErrorCode(), fe::InvalidParameter);
    EXPECT_FALSE(ftp.GetFTPFile("a\nb", q(lokal("c.txt"))));
    EXPECT_EQ(ftp.GetErrorCode(), fe::InvalidParameter);

    // single commands: an answer with its code; commands that need a data connection are refused
    schreiben(server.root() / "m.txt", "x");
    ASSERT_TRUE(ftp.FTPCommand("MDTM /m.txt"));
    // The reply code can be read after success as well; 213 is the server's answer to MDTM.
    EXPECT_EQ(ftp.GetExtendedErrorCode(), 213);
    EXPECT_FALSE(ftp.FTPCommand("RETR /m.txt"));
    EXPECT_EQ(ftp.GetErrorCode(), fe::InvalidParameter);
    EXPECT_FALSE(ftp.FTPCommand("XYZZY"));
    // An unknown command does go to the server, which answers 500, unlike RETR above, which the
    // service turns down itself with InvalidParameter.
    EXPECT_EQ(ftp.GetExtendedErrorCode(), 500);
}

TEST_F(FtpServiceServer, AFailedFetchLeavesTheLocalFileAsItWas) {
    ASSERT_TRUE(oeffnen(ftp, server));
    schreiben(lokal("da.txt"), "alt");
    EXPECT_FALSE(ftp.GetFTPFile("/fehlt.txt", q(lokal("da.txt"))));
    EXPECT_EQ(inhalt(lokal("da.txt")), "alt");
    EXPECT_FALSE(ftp.GetFTPFile("/fehlt.txt", q(lokal("neu.txt"))));
    EXPECT_FALSE(fs::exists(lokal("neu.txt")));
    QByteArray pfad = QByteArray::fromStdString(lokal("da.txt").string());
    // Start offset 1 asks to continue the existing local file, and even then a failure must not
    // change it.
    EXPECT_FALSE(ftp.ReadFTPFile("/fehlt.txt", pfad, 512, 1));
    EXPECT_EQ(inhalt(lokal("da.txt")), "alt");
    int dateien = 0;
    for (const auto& e : fs::directory_iterator(server.local())) dateien += e.is_regular_file();
    EXPECT_EQ(dateien, 1);  // no temporary file left beside it
}

TEST_F(FtpServiceServer, PiecewiseTransfersInChunksWithResumption) {
    ASSERT_TRUE(oeffnen(ftp, server));
    // a 1025-byte file in chunks of 512
    testing::writeRandomFile(lokal("k.bin"), 1025, 3);
    ASSERT_TRUE(ftp.WriteFTPFile("/k.bin", QByteArray::fromStdString(lokal("k.bin").string()), 512));
    // 1025 bytes in chunks of 512 make two full chunks and a last one of 1 byte.
    EXPECT_EQ(ftp.geschrieben, (std::vector<qint64>{512, 512, 1}));
    EXPECT_TRUE(testing::sameBytes(lokal("k.bin"), server.root() / "k.bin"));
    // empty content is one empty write
    ftp.geschrieben.clear();
    // The final 1 selects content mode: the byte array is the content itself and not the path of a
    // local file, as it was in the call above.
    ASSERT_TRUE(ftp.WriteFTPFile("/leer.txt", QByteArray(), 512, 0, 1));
    EXPECT_EQ(ftp.geschrieben, (std::vector<qint64>{0}));
    EXPECT_TRUE(fs::exists(server.root() / "leer.txt"));

    // content mode: REST 100 appends the rest to the first 100 characters of the text
    schreiben(server.root() / "t.txt", std::string(100, 'r') + "ENDE");
    QByteArray text = QByteArray(150, 'l');
    // The server's text has 104 characters, so starting at 100 leaves the 4 of ENDE, which arrive
    // in chunks of 3 and 1. Of the 150 local characters the first 100 stay and the other 50 are
    // dropped.
    ASSERT_TRUE(ftp.ReadFTPFile("/t.txt", text, 3, 100, 0, 1));
    EXPECT_EQ(text, QByteArray(100, 'l') + "ENDE");
    EXPECT_EQ(ftp.gelesen, (std::vector<qint64>{3, 1}));
    // mode bit 1: cut at the local start instead
    text = "abcdef";
    // Mode 3 sets content mode and bit 1 together. The server sends from character 98, which gives
    // rrENDE, while the local text is cut at 2, which leaves ab. Chunk size 0 means 512, so the
    // rest fits into one chunk.
    ASSERT_TRUE(ftp.ReadFTPFile("/t.txt", text, 0, 98, 2, 3));
    EXPECT_EQ(text, "abrrENDE");
}

TEST_F(FtpServiceServer, TwentyMegabytesResumedUpAndDownByteForByte) {
    ASSERT_TRUE(oeffnen(ftp, server));
    // The extra 13 bytes put the resume point off any chunk boundary, so an offset rounded to
    // whole chunks would show up as different bytes.
    constexpr qint64 gross = 20 * 1024 * 1024, teil = 7 * 1024 * 1024 + 13;
    testing::writeRandomFile(lokal("gross.bin"), gross, 20);
    {  // an upload that broke off after `teil` bytes
        std::ifstream in(lokal("gross.bin"), std::ios::binary);
        std::string anfang(teil, '\0');
        in.read(anfang.data(), teil);
        schreiben(server.root() / "gross.bin", anfang);
        schreiben(lokal("anfang.bin"), anfang.substr(0, 5 * 1024 * 1024));
    }
    const QByteArray quelle = QByteArray::fromStdString(lokal("gross.bin").string());
    // The last argument is the offset at which the upload goes on, equal to the size of the part
    // already on the server.
    ASSERT_TRUE(ftp.WriteFTPFile("/gross.bin", quelle, 256 * 1024, teil));
    EXPECT_TRUE(testing::sameBytes(lokal("gross.bin"), server.root() / "gross.bin"));
    qint64 summe = 0;
    for (qint64 n : ftp.geschrieben) {
        EXPECT_LE(n, 256 * 1024);
        summe += n;
    }
    // 20971520 less 7340045 is 13631475 bytes: only the missing rest was sent, not the whole file
    // again.
    EXPECT_EQ(summe, gross - teil);

    // a download that broke off after 5 MB goes on from there
    const QByteArray ziel = QByteArray::fromStdString(lokal("anfang.bin").string());
    // ReadFTPFile takes this argument as a changeable reference, since content mode returns its
    // text there. Here it holds the path of the file to be continued.
    QByteArray z = ziel;
    ASSERT_TRUE(ftp.ReadFTPFile("/gross.bin", z, 1024 * 1024, 5 * 1024 * 1024));
    EXPECT_TRUE(testing::sameBytes(lokal("gross.bin"), lokal("anfang.bin")));
    for (qint64 n : ftp.gelesen) EXPECT_LE(n, 1024 * 1024);

    ASSERT_TRUE(ftp.GetFTPFile("/gross.bin", q(lokal("ganz.bin"))));
    EXPECT_TRUE(testing::sameBytes(lokal("gross.bin"), lokal("ganz.bin")));
}

TEST_F(FtpServiceServer, AServerGoingAwayMidTransferIsAFailureAndLeavesNoTruncatedFile) {
    ASSERT_TRUE(oeffnen(ftp, server));
    testing::writeRandomFile(server.root() / "weg.bin", 8 * 1024 * 1024, 5);
    schreiben(lokal("weg.bin"), "vorher");
    ftp.anhalten = &server;
    // The server stops after the second chunk of 64 KB, when 128 KB of the 8 MB have been
    // reported.
    ftp.anhaltenNach = 2;
    QByteArray pfad = QByteArray::fromStdString(lokal("weg.bin").string());
    EXPECT_FALSE(ftp.ReadFTPFile("/weg.bin", pfad, 64 * 1024));
    EXPECT_EQ(ftp.GetErrorCode(), fe::ConnectionLost);
    // The old content survives although two chunks had already arrived, so a partial download must
    // not be written over the target.
    EXPECT_EQ(inhalt(lokal("weg.bin")), "vorher");
    // The server is still stopped, so this fetch fails as well and must not leave a new file
    // behind.
    EXPECT_FALSE(ftp.GetFTPFile("/weg.bin", q(lokal("neu.bin"))));
    EXPECT_FALSE(fs::exists(lokal("neu.bin")));
}

TEST_F(FtpServiceServer, AnUploadWhoseServerGoesAwayFails) {
    ASSERT_TRUE(oeffnen(ftp, server));
    testing::writeRandomFile(lokal("hoch.bin"), 16 * 1024 * 1024, 6);
    ftp.anhalten = &server;
    // Three chunks of 64 KB out of 256 have been reported when the server stops.
    ftp.anhaltenNach = 3;
    EXPECT_FALSE(
        ftp.WriteFTPFile("/hoch.bin", QByteArray::fromStdString(lokal("hoch.bin").string()), 64 * 1024));
    // Only some error is required, since the code can depend on the step at which the broken
    // connection is noticed.
    EXPECT_NE(ftp.GetErrorCode(), 0);
}

TEST_F(FtpServiceServer, WrongPasswordAndASecondOpenGoToTheServerAskedFor) {
    EXPECT_FALSE(oeffnen(ftp, server, "falsches Kennwort"));
    EXPECT_EQ(ftp.GetErrorCode(), fe::LoginRefused);
    EXPECT_EQ(ftp.GetExtendedErrorCode(), 530);
    // The message may be shown to a user, so it must not repeat the password that was tried.
    EXPECT_FALSE(ftp.GetExtendedErrorMsg().contains("falsches"));

    // Each server has its own login and a file the other one lacks, so a successful fetch tells
    // which of them answered.
    LoopbackFtpServer zweiter(LoopbackFtpServer::Options{.user = "zweiter", .password = "anderes Kennwort"});
    ASSERT_EQ(zweiter.error(), "");
    schreiben(server.root() / "nur-erster.txt", "1");
    schreiben(zweiter.root() / "nur-zweiter.txt", "2");
    ASSERT_TRUE(oeffnen(ftp, server));
    // a failing open for another server drops the first connection instead of going on with it
    EXPECT_FALSE(oeffnen(ftp, zweiter, "falsch"));
    EXPECT_FALSE(ftp.GetSystemOption(4).toBool());
    // The fetch must not quietly go back to the first server, where this file does exist.
    EXPECT_FALSE(ftp.GetFTPFile("/nur-erster.txt", q(lokal("x.txt"))));
    ASSERT_TRUE(oeffnen(ftp, zweiter));
    EXPECT_TRUE(ftp.GetFTPFile("/nur-zweiter.txt", q(lokal("y.txt"))));
    EXPECT_FALSE(ftp.GetFTPFile("/nur-erster.txt", q(lokal("x.txt"))));
    EXPECT_EQ(ftp.GetSystemOption(6).toString(), "zweiter");
    EXPECT_TRUE(ftp.GetSystemOption(7).isNull());
}

TEST_F(FtpServiceServer, WithoutHeldConnectionsEveryOperationConnectsAnew) {
    // Set before the open, so that the open itself already keeps no connection.
    ftp.lmultioperations = false;
    ASSERT_TRUE(oeffnen(ftp, server));
    EXPECT_FALSE(ftp.GetSystemOption(4).toBool());
    schreiben(server.root() / "a.txt", "A");
    // The open still counts: its access data are kept and used for the new connection that this
    // fetch makes.
    ASSERT_TRUE(ftp.GetFTPFile("a.txt", q(lokal("a.txt"))));
    EXPECT_EQ(inhalt(lokal("a.txt")), "A");
    EXPECT_FALSE(ftp.GetSystemOption(4).toBool());
}

TEST(FtpServiceTls, RequiredTlsWithTheFixturesCertificate) {
    LoopbackFtpServer server(LoopbackFtpServer::Options{.tls = true});
    ASSERT_EQ(server.error(), "");
    net::FakeConnectionState zustand;
    FTP_SERVICE ftp("u", "p", "h", zustand);
    ftp.ntls = net::FtpTls::Required;
    const auto user = QString::fromStdString(server.options().user);
    const auto passwort = QString::fromStdString(server.options().password);
    // Everything but the certificate setting is the same as in the second open below, so the
    // failure comes from the unknown certificate alone.
    EXPECT_FALSE(ftp.OpenInternet(user, passwort, "127.0.0.1", QString::number(server.port())));
    EXPECT_EQ(ftp.GetErrorCode(), fe::SecureChannel);  // the certificate is checked
    // Naming the server's own certificate file is enough for the same open to succeed.
    ftp.czertifikate = q(server.certificate());
    ASSERT_TRUE(ftp.OpenInternet(user, passwort, "127.0.0.1", QString::number(server.port())));
    testing::writeRandomFile(server.local() / "s.bin", 300000, 9);
    ASSERT_TRUE(ftp.PutFTPFile("/s.bin", q(server.local() / "s.bin")));
    ASSERT_TRUE(ftp.GetFTPFile("/s.bin", q(server.local() / "zurueck.bin")));
    EXPECT_TRUE(testing::sameBytes(server.local() / "s.bin", server.local() / "zurueck.bin"));
}

}  // namespace
}  // namespace kalvera
