/*
 * Tests how a distance travels from a small result file on an FTP server to a value in kilometres.
 * entfernung_lesen is checked alone on raw bytes, then hlocalresult runs against a loopback
 * server, including its retries, messages and cleanup of the local copy. Throughout, -1 means that
 * no usable distance was obtained, so that a genuine 0 remains a valid result.
 */
#include "billing/entfernungsergebnis.h"

#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <fstream>

#include "ftp/ftppalvendo.h"
#include "platform/net/connectionstate.h"
#include "platform/net/loopbackftp.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

using testing::LoopbackFtpServer;

// Finding the tag and accepting its value are separate results. The value must be whole metres
// written in digits; spaces around it are allowed, while a sign, comma or exponent is not.
TEST(Entfernungsergebnis, TheMetreValueIsReadAndChecked) {
    struct Fall {
        const char* inhalt;
        bool gefunden;
        double km;
    };
    // 12345 metres become 12.345 km. The limit is inclusive: 1000000 gives 1000 km, one metre more
    // gives -1.
    const Fall faelle[] = {
        {"<?xml version=\"1.0\"?>\r\n<ergebnis>\r\n<meter>12345</meter>\r\n</ergebnis>\r\n", true, 12.345},
        {"<meter>0</meter>", true, 0.0},
        {"<meter> 1000000 </meter>", true, 1000.0},
        {"<meter>1000001</meter>", true, -1},  // beyond the distance field
        {"<meter>-5</meter>", true, -1},
        {"<meter>12,5</meter>", true, -1},
        {"<meter>1e3</meter>", true, -1},
        {"<meter></meter>", true, -1},
        {"<meter>12345", true, -1},  // no closing tag
        {"<km>12</km>\n<strecke>3</strecke>", false, -1},
        {"", false, -1},
    };
    for (const auto& f : faelle) {
        const entfernungslesung l = entfernung_lesen(f.inhalt);
        EXPECT_EQ(l.gefunden, f.gefunden) << f.inhalt;
        EXPECT_DOUBLE_EQ(l.km, f.km) << f.inhalt;
        // Implausible means that the tag is there but its value was refused; a missing tag is not
        // implausible.
        EXPECT_EQ(l.unplausibel, f.gefunden && f.km < 0) << f.inhalt;
    }
    // The lines kept for display are cut to 80 characters and lose their line endings, so 100
    // letters come back as 80.
    const entfernungslesung l = entfernung_lesen(QByteArray(100, 'x') + "\r\nb\n");
    EXPECT_EQ(l.zeilen, (QStringList{QString(80, 'x'), "b"}));
}

// The process number is part of the file name, so two programs running at once do not overwrite
// each other's copy.
TEST(Entfernungsergebnis, TheLocalCopyBelongsToARunningProgram) {
    EXPECT_NE(hlocal_lokaldatei(100), hlocal_lokaldatei(101));
    EXPECT_TRUE(hlocal_lokaldatei(100).endsWith("kalvera-100.xml"));
}

// Gives the same access data for each of the three roles, so the test server is reached whichever
// one the code asks for.
class herstellerzugang : public ftpzugaenge {
  public:
    ftpzugang z;
    ftpzugang hersteller() const override { return z; }
    ftpzugang praxis() const override { return z; }
    ftpzugang webzugang() const override { return z; }
};

// The server has one folder for what it offers and one for local copies. Both use the name
// kalvera.xml, but in different places.
class Hlocalresult : public ::testing::Test {
  protected:
    LoopbackFtpServer server;
    herstellerzugang zugaenge;
    net::FakeConnectionState zustand;
    ui::FakeDialogs dialoge;
    tables::Workspace ws;
    ftpumgebung u{zugaenge, zustand, dialoge, ws, {}, {}, {}};
    hlocalresult_einstellungen e;

    // Port and login are known only once the server runs, so they are filled in here. Three
    // attempts with a pause of 1 ms keep the failing cases quick.
    void SetUp() override {
        ASSERT_EQ(server.error(), "");
        zugaenge.z = {QString::fromStdString(server.options().user),
                      QString::fromStdString(server.options().password), "127.0.0.1",
                      QString::number(server.port())};
        u.ordner = server.local();
        e.lokaldatei = QString::fromStdString((server.local() / "kalvera.xml").string());
        e.versuche = 3;
        e.pauseMs = 1;
    }
    void ergebnis(const std::string& text) { std::ofstream(server.root() / "kalvera.xml") << text; }
};

TEST_F(Hlocalresult, TheDistanceComesFromTheServer) {
    ergebnis("<x>\n<meter>12345</meter>\n</x>\n");
    EXPECT_DOUBLE_EQ(hlocalresult(u, true, e), 12.345);
    EXPECT_TRUE(dialoge.shown().isEmpty());
    // The local copy is removed once it has been read.
    EXPECT_FALSE(QFile::exists(e.lokaldatei));
}

TEST_F(Hlocalresult, AMissingResultIsTriedALimitedNumberOfTimes) {
    EXPECT_DOUBLE_EQ(hlocalresult(u, true, e), -1);
    QStringList warten;
    for (const auto& s : dialoge.shown())
        if (s.kind == ui::FakeDialogs::Kind::WaitWindow) warten << s.text;
    // Three attempts have two pauses between them, hence two wait windows, followed by a message
    // box when the last attempt fails.
    EXPECT_EQ(warten, (QStringList{"Warten auf FTP-Daten...", "Warten auf FTP-Daten..."}));
    EXPECT_EQ(dialoge.shown().last().kind, ui::FakeDialogs::Kind::MessageBox);
    // a local copy left from an earlier run is not taken for the result
    std::ofstream(e.lokaldatei.toStdString()) << "<meter>5000</meter>";
    // The old copy would read as 5 km. Getting -1 shows that a failed transfer does not fall back
    // on it.
    EXPECT_DOUBLE_EQ(hlocalresult(u, true, e), -1);
}

TEST_F(Hlocalresult, WithoutMetresOrImplausibleTheDistanceStays) {
    ergebnis("<x>\n<km>3</km>\n");
    QStringList gezeigt;
    // The callback receives the lines that were read even though they hold no metre value, so the
    // user can see what the server sent.
    EXPECT_DOUBLE_EQ(hlocalresult(u, true, e, [&](const QStringList& z) { gezeigt = z; }), -1);
    EXPECT_EQ(gezeigt, (QStringList{"<x>", "<km>3</km>"}));
    ASSERT_FALSE(dialoge.shown().isEmpty());
    EXPECT_EQ(dialoge.shown().last().text, "<meter> nicht gefunden");
    EXPECT_EQ(dialoge.shown().last().title, "hlocalresult -xml-Daten");

    // 4000000 metres are 4000 km, beyond the limit, and the message names that limit instead of a
    // missing tag.
    ergebnis("<meter>4000000</meter>");
    EXPECT_DOUBLE_EQ(hlocalresult(u, true, e), -1);
    EXPECT_TRUE(dialoge.shown().last().text.contains("1000 km"));
}

// With the service switched off the function stops after a single message, although a good result
// is waiting on the server.
TEST_F(Hlocalresult, WithoutFtpServiceNothingIsFetched) {
    ergebnis("<meter>12345</meter>");
    EXPECT_DOUBLE_EQ(hlocalresult(u, false, e), -1);
    ASSERT_EQ(dialoge.shown().size(), 1);
    EXPECT_EQ(dialoge.shown()[0].text, "WWW-Dienst nicht gewünscht!");
    EXPECT_FALSE(QFile::exists(e.lokaldatei));
}

}  // namespace
}  // namespace kalvera
