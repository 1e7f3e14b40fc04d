/*
 * Checks the FTP procedures built on top of the service, from text rules to whole transfers. The
 * rules for paths, types, times and rights run without a server, and so does the choice of access
 * data by kind. The remaining tests share a fixture in which the procedures receive access data,
 * connection state, dialogs and workspace through one ftpumgebung. There the kind U logs in
 * correctly and P is refused, so both outcomes can be had from one server. Results are read from
 * cursors in the workspace, from files on both sides and from the texts of the fake dialogs.
 */
#include "ftp/ftppalvendo.h"

#include <gtest/gtest.h>

#include <QDate>
#include <filesystem>
#include <fstream>

#include "frame/context/nutzer.h"
#include "ftp/ftptabellen.h"
#include "ftp/nutzerzugaenge.h"
#include "platform/net/connectionstate.h"
#include "platform/net/loopbackftp.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackFtpServer;

void schreiben(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
std::string inhalt(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FtpRegeln, PathAndType) {
    struct Pfad {
        const char *pfad, *ordner, *datei;
    };
    // The path is split at its last slash, and the folder keeps that slash. A bare name belongs to
    // the root, and blanks around the name are removed while the one inside stays.
    for (const Pfad& f : {Pfad{"/daten/a.xml", "/daten/", "a.xml"}, Pfad{"a.xml", "/", "a.xml"},
                          Pfad{"/a.xml", "/", "a.xml"}, Pfad{"/x/y/ b c.txt ", "/x/y/", "b c.txt"}}) {
        const ftppfad p = ftp_pfadteilen(f.pfad);
        EXPECT_EQ(p.ordner, f.ordner) << f.pfad;
        EXPECT_EQ(p.datei, f.datei) << f.pfad;
    }
    // Longer names are cut: of 70 characters 64 remain.
    EXPECT_EQ(ftp_pfadteilen("/" + QString(70, 'n')).datei.size(), 64);

    struct Typ {
        const char *name, *f1, *f2;
    };
    // The split is at the first dot, and the type is put in lower case and cut to three
    // characters. So a.b.gif gives a and b.g, not gif, and a name that begins with a dot has an
    // empty first part.
    for (const Typ& f : {Typ{"index.HTML", "index", "htm"}, Typ{"a.b.gif", "a", "b.g"},
                         Typ{"ohne", "ohne", ""}, Typ{".profil", "", "pro"}}) {
        const ftptyp t = ftp_typteilen(f.name);
        EXPECT_EQ(t.f1, f.f1) << f.name;
        EXPECT_EQ(t.f2, f.f2) << f.name;
    }

    // whole types: a type that is only part of a listed one does not pass
    struct Filter {
        const char *typ, *liste;
        bool passt;
    };
    // Commas and semicolons both separate types, a leading *. is ignored and so is case. The entry
    // *.* lets everything through, even a name without a type, while an empty list lets nothing
    // through.
    for (const Filter& f :
         {Filter{"htm", "htm,gif", true}, Filter{"gif", "htm,gif", true}, Filter{"tm", "htm,gif", false},
          Filter{"if", "htm,gif", false}, Filter{"htm", "HTML; *.gif", true}, Filter{"", "htm", false},
          Filter{"", "*.*", true}, Filter{"xyz", "*.*", true}, Filter{"jpg", "", false}}) {
        EXPECT_EQ(ftp_typpasst(f.typ, f.liste), f.passt) << f.typ << " in " << f.liste;
    }
}

TEST(FtpRegeln, UnixTimeAndUnixAttribute) {
    // A fixed present, 20 January 2026 at 10:00, keeps the expected years independent of the day
    // on which the test runs.
    const text::DateTime jetzt{text::Date{2026, 1, 20}, 10 * 3600};
    struct Zeit {
        const char *monat, *tag, *zeit;
        text::DateTime erwartet;
    };
    // The third column is either a time or a year. With a time the year is derived: 15 January
    // lies before the present and stays in 2026, while 3 November would lie after it and becomes
    // 2025. With a year the time is 0. An unknown month gives an empty value.
    for (const Zeit& f :
         {Zeit{"Jan", "15", "12:34", {{2026, 1, 15}, 12 * 3600 + 34 * 60}},
          Zeit{"Jan", "15", "2019", {{2019, 1, 15}, 0}},
          Zeit{"Nov", "3", "08:15", {{2025, 11, 3}, 8 * 3600 + 15 * 60}},  // not in the future
          Zeit{" feb", "01", "1999", {{1999, 2, 1}, 0}}, Zeit{"Xyz", "1", "2000", {}}}) {
        EXPECT_EQ(unixzeit(f.monat, f.tag, f.zeit, jetzt), f.erwartet) << f.monat << f.tag << f.zeit;
    }
    EXPECT_EQ(unixzeit("Jan", "1", "2020").date, (text::Date{2020, 1, 1}));

    struct Rechte {
        const char* text;
        int zahl;
    };
    // Each group of three becomes one decimal digit from r = 4, w = 2 and x = 1, so rwxr-xr-x is
    // the number 755. The letters s and T add nothing, which makes rwsr-x--T 650. Missing
    // characters count as not set, so a lone r is 400.
    for (const Rechte& f :
         {Rechte{"rwxr-xr-x", 755}, Rechte{"rw-r--r--", 644}, Rechte{"---------", 0},
          Rechte{"rwxrwxrwx", 777}, Rechte{"rwsr-x--T", 650}, Rechte{"r", 400}, Rechte{"", 0}}) {
        EXPECT_EQ(unixattribut(f.text), f.zahl) << f.text;
    }
}

TEST(FtpZugaenge, NachServerartAusDemNutzerobjekt) {
    nutzer n;
    // User and host lose their outer blanks, but the leading blank of the password is kept,
    // because it may belong to the password.
    n.pv_user = " webnutzer ";
    n.pv_pass = " web kennwort";
    n.pv_host = "ftp.hersteller.example ";
    net::FakeConnectionState zustand;
    ui::FakeDialogs dialoge;
    tables::Workspace ws;
    // The values are read from n at each query. That is why the practice's data, filled in only
    // further down, are found without building this object again.
    nutzerftpzugaenge zugaenge(n, net::FtpTls::Required);
    ftpumgebung u{zugaenge, zustand, dialoge, ws, {}, {}, {}};
    // before the log-on the practice's server is unknown
    EXPECT_TRUE(ftp_zugang(u, "P").server.isEmpty());
    n.locftpuser = "praxis";
    n.locftppass = "p kennwort";
    n.locftpserver = "192.0.2.7";
    struct Fall {
        const char* art;
        const char *user, *passwort, *server;
    };
    // U selects the maker's server in either case; P and an empty kind select the practice's.
    for (const Fall& f :
         {Fall{"U", "webnutzer", " web kennwort", "ftp.hersteller.example"},
          Fall{"u", "webnutzer", " web kennwort", "ftp.hersteller.example"},
          Fall{"P", "praxis", "p kennwort", "192.0.2.7"}, Fall{"", "praxis", "p kennwort", "192.0.2.7"}}) {
        const ftpzugang z = ftp_zugang(u, f.art);
        EXPECT_EQ(z.user, f.user) << f.art;
        EXPECT_EQ(z.passwort, f.passwort) << f.art;
        EXPECT_EQ(z.server, f.server) << f.art;
        EXPECT_EQ(z.port, "21");
        EXPECT_EQ(z.tls, net::FtpTls::Required);
    }
    EXPECT_EQ(zugaenge.webzugang().user, "webnutzer");
}

// Access data of the test servers: the maker's server is the loopback server, the practice's own server
// is a second one.
class testzugaenge : public ftpzugaenge {
  public:
    // Public and changeable, so a test can spoil a password halfway through and the next call sees
    // it.
    ftpzugang herstellerZugang, praxisZugang, web;
    ftpzugang hersteller() const override { return herstellerZugang; }
    ftpzugang praxis() const override { return praxisZugang; }
    ftpzugang webzugang() const override { return web; }
};

// The values follow the field order user, password, server, port; tls is not given and keeps its
// default.
ftpzugang zugang(const LoopbackFtpServer& s) {
    return {QString::fromStdString(s.options().user), QString::fromStdString(s.options().password),
            "127.0.0.1", QString::number(s.port())};
}

class FtpProzeduren : public ::testing::Test {
  protected:
    LoopbackFtpServer server;
    testzugaenge zugaenge;
    net::FakeConnectionState zustand;
    ui::FakeDialogs dialoge;
    tables::Workspace ws;
    std::vector<std::string> gezeigt;
    // Declared after the objects it is built from, since members are initialised in the order of
    // their declaration.
    ftpumgebung u{zugaenge, zustand, dialoge, ws, {}, {}, {}};

    void SetUp() override {
        ASSERT_EQ(server.error(), "");
        zugaenge.herstellerZugang = zugaenge.web = zugang(server);
        zugaenge.praxisZugang = zugang(server);
        // Same server but a wrong password: calls with the kind P reach it and fail at the login.
        zugaenge.praxisZugang.passwort = "falsch";
        // Work files such as liste.dbf are created in this folder, which belongs to the test's
        // server.
        u.ordner = server.local();
        // Stands in for the table window and notes the file name in the row the cursor is on at
        // that moment, so a test can check which row was preselected.
        u.tabelle_zeigen = [this](tables::Cursor& c) {
            auto v = c.value("datei");
            gezeigt.push_back(v ? v->trimmed() : "");
        };
    }
    // Collects one column, trimmed and sorted, so that expected lists do not depend on the
    // server's order. A missing alias and a table without rows both give an empty list. The walk
    // moves the record pointer, so a test has to locate its row again afterwards.
    std::vector<std::string> spalte(const char* alias, const char* feld) {
        std::vector<std::string> out;
        tables::Cursor* c = ws.cursor(alias);
        if (!c || !c->top()) return out;
        while (!c->eof()) {
            out.push_back(c->value(feld)->trimmed());
            if (!c->skip(1)) break;
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(FtpProzeduren, ReachabilityWithTheAccessData) {
    EXPECT_TRUE(altpvping(u));
    // the port is the installation's (21 unless set otherwise)
    EXPECT_TRUE(pvping(u, zugang(server).user, zugang(server).passwort, "127.0.0.1"));
    // Here the password given in the call decides, although the stored access data for U are
    // correct.
    EXPECT_FALSE(ftp_open(u, "U", zugang(server).user, "falsch", "127.0.0.1"));
    zugaenge.web.passwort = "falsch";
    // Fails as soon as the web access is spoilt, so this check logs in with those data and not
    // with the maker's.
    EXPECT_FALSE(altpvping(u));
    zugaenge.web = zugang(server);
    // Access data and server are in order again; the missing connection alone makes the check
    // fail.
    zustand.set(net::kNotConnected);
    EXPECT_FALSE(altpvping(u));
    zustand.set(net::connection::Lan);
    EXPECT_EQ(ftp_verzeichnisnamen(u, "U"), "/");
    QString user, passwort, host;
    // Only hands out the stored values without logging in, which is why P returns its wrong
    // password as it stands.
    ftp_parameter(u, "u", user, passwort, host);
    EXPECT_EQ(passwort, zugaenge.herstellerZugang.passwort);
    ftp_parameter(u, "P", user, passwort, host);
    EXPECT_EQ(passwort, "falsch");
}

TEST_F(FtpProzeduren, ListingByTypesAndThinnedOut) {
    fs::create_directories(server.root() / "web" / "bilder.gif");  // a folder named like a picture
    for (const char* d :
         {"seite.htm", "index.htm", "aa_zzliste.htm", "logo.GIF", "text.txt", "ohnepunkt", "tm.tm"})
        schreiben(server.root() / "web" / d, "12345");
    // Five of the eight entries pass: logo.GIF because case is ignored, and the folder bilder.gif
    // because only names are compared. The type tm is not accepted as a part of htm.
    ASSERT_TRUE(ftp_verzeichnis(u, "U", "/web", "", "htm,gif", "ftpdir", false));
    EXPECT_EQ(spalte("ftpdir", "f1"),
              (std::vector<std::string>{"aa_zzliste", "bilder", "index", "logo", "seite"}));
    ASSERT_TRUE(*ws.cursor("ftpdir")->locate("f1 = 'seite'"));
    EXPECT_EQ(ws.cursor("ftpdir")->value("fs")->asInteger(), 5);
    // Works in place on the open cursor ftpdir and takes its five rows down to two.
    ASSERT_TRUE(ftp_verzeichnisreduktion(u, "U"));
    EXPECT_EQ(spalte("ftpdir", "f1"), (std::vector<std::string>{"logo", "seite"}));

    // through the work table, every type
    ASSERT_TRUE(ftp_verzeichnis(u, "U", "/web", "", "*.*", "liste.dbf", true));
    // Seven files and the folder. The name liste.dbf is opened under the alias liste, without its
    // extension.
    EXPECT_EQ(spalte("liste", "f1").size(), 8u);
    EXPECT_TRUE(fs::exists(server.local() / "liste.dbf"));
    EXPECT_TRUE(dialoge.shown().isEmpty());

    // an empty folder is an empty listing
    fs::create_directories(server.root() / "leer");
    ASSERT_TRUE(ftp_verzeichnis(u, "U", "/leer", "", "*.*", "liste", false));
    EXPECT_TRUE(spalte("liste", "f1").empty());
}

TEST_F(FtpProzeduren, AFailedListingLeavesNoOldRows) {
    schreiben(server.root() / "a.htm", "1");
    ASSERT_TRUE(ftp_verzeichnis(u, "U", "/", "", "*.*", "liste", false));
    ASSERT_EQ(spalte("liste", "f1").size(), 1u);
    // The row of the listing before must go even though this one fails; otherwise old entries
    // would pass for the content of the new folder.
    EXPECT_FALSE(ftp_verzeichnis(u, "U", "/gibtsnicht", "", "*.*", "liste", false));
    EXPECT_TRUE(spalte("liste", "f1").empty());
    ASSERT_EQ(dialoge.shown().size(), 1);
    EXPECT_TRUE(dialoge.shown()[0].text.contains("550"));

    ASSERT_TRUE(ftp_verzeichnis(u, "U", "/", "", "*.*", "liste", false));
    EXPECT_FALSE(ftp_verzeichnis(u, "P", "/", "", "*.*", "liste", false));  // wrong password
    EXPECT_TRUE(spalte("liste", "f1").empty());
    EXPECT_EQ(dialoge.shown().last().text, "kein FTP-service möglich!");
    // A table name that leads out of the work folder is refused.
    EXPECT_FALSE(ftp_verzeichnis(u, "U", "/", "", "*.*", "../weg", false));
    EXPECT_FALSE(ftp_verzeichnisreduktion(u, "U"));  // no ftpdir open
}

TEST_F(FtpProzeduren, DateiHolenSendenLoeschen) {
    fs::create_directories(server.root() / "daten");
    schreiben(server.root() / "daten" / "a.xml", "<meter>1</meter>");
    const QString lokal = QString::fromStdString((server.local() / "a.xml").string());
    ASSERT_TRUE(ftp_getfile(u, "U", "/daten/a.xml", lokal, false));
    EXPECT_EQ(inhalt(server.local() / "a.xml"), "<meter>1</meter>");
    // A missing file is reported by the return value alone, without a dialog, and the earlier
    // local copy stays intact. A refused login, further down, does show a message.
    EXPECT_FALSE(ftp_getfile(u, "U", "/daten/fehlt.xml", lokal, false));
    EXPECT_EQ(inhalt(server.local() / "a.xml"), "<meter>1</meter>");
    EXPECT_TRUE(dialoge.shown().isEmpty());
    EXPECT_FALSE(ftp_getfile(u, "P", "/daten/a.xml", lokal, false));
    EXPECT_EQ(dialoge.shown().last().text, "kein FTP-service möglich!");

    dialoge.clear();
    ASSERT_TRUE(ftp_putfile(u, "U", "/daten/b.xml", lokal));
    EXPECT_EQ(inhalt(server.root() / "daten" / "b.xml"), "<meter>1</meter>");
    // The folder is entered before the file is sent, so a missing folder is reported by the step
    // FTPCHANGE and not as a failed upload.
    EXPECT_FALSE(ftp_putfile(u, "U", "/fehlt/b.xml", lokal));
    EXPECT_TRUE(dialoge.shown().last().text.startsWith("FTPCHANGE:"));
    EXPECT_FALSE(ftp_putfile(u, "U", "/daten/c.xml", lokal + "-fehlt"));
    EXPECT_TRUE(dialoge.shown().last().text.startsWith("FTPPUT Fehler :"));
    // The message ends with the local path between the arrows, so the user sees which file could
    // not be sent.
    EXPECT_TRUE(dialoge.shown().last().text.endsWith(">>>" + lokal + "-fehlt<<<"));
    EXPECT_FALSE(ftp_putfile(u, "P", "/daten/c.xml", lokal));

    dialoge.clear();
    ASSERT_TRUE(ftp_deletefile(u, "U", "/daten/b.xml"));
    EXPECT_FALSE(fs::exists(server.root() / "daten" / "b.xml"));
    EXPECT_TRUE(ftp_deletefile(u, "U", "/daten/b.xml"));  // not there: nothing to report
    EXPECT_TRUE(dialoge.shown().isEmpty());
    fs::create_directories(server.root() / "daten" / "ordner");
    schreiben(server.root() / "daten" / "ordner" / "x", "x");
    // The part after the line break would be a command of its own if the name were sent unchanged;
    // the call has to fail and the folder has to stay.
    EXPECT_FALSE(ftp_deletefile(u, "U", "/daten/x\r\nRMD ordner"));
    EXPECT_TRUE(fs::exists(server.root() / "daten" / "ordner"));
    EXPECT_FALSE(ftp_deletefile(u, "P", "/daten/a.xml"));
    EXPECT_TRUE(fs::exists(server.root() / "daten" / "a.xml"));
}

TEST_F(FtpProzeduren, UnixListingOverItsOwnConnection) {
    fs::create_directories(server.root() / "web" / "sub");
    schreiben(server.root() / "web" / "eins.htm", "1234");
    schreiben(server.root() / "web" / "zwei.htm", "1");
    // Sets the rights exactly, because those of a new file depend on the umask. Read and write for
    // the owner and read for the others give the 644 expected below.
    fs::permissions(server.root() / "web" / "eins.htm", fs::perms::owner_read | fs::perms::owner_write |
                                                            fs::perms::group_read | fs::perms::others_read);
    // The last part of the local path, zwei, picks the row: the cursor stands on zwei.htm when the
    // table is shown.
    ASSERT_TRUE(unixdir_shell_run(u, "/web", "C:\\irgendwo\\zwei"));
    EXPECT_EQ(gezeigt, (std::vector<std::string>{"zwei.htm"}));
    EXPECT_EQ(ws.selectedAlias(), "ftpdir");
    EXPECT_EQ(spalte("ftpdir", "datei"), (std::vector<std::string>{"eins.htm", "sub", "zwei.htm"}));
    tables::Cursor* c = ws.cursor("ftpdir");
    ASSERT_TRUE(*c->locate("datei = 'eins.htm'"));
    EXPECT_EQ(c->value("d")->trimmed(), "-");
    EXPECT_EQ(c->value("bytes")->asInteger(), 4);
    EXPECT_EQ(c->value("att")->asInteger(), 644);
    EXPECT_EQ(c->value("zeit")->asDateTime().date.year, QDate::currentDate().year());
    ASSERT_TRUE(*c->locate("datei = 'sub'"));
    EXPECT_EQ(c->value("d")->trimmed(), "d");
    fs::remove_all(server.root() / "web" / "sub");
    // The listing logs in with the web access, so spoiling it makes the next run fail, and that
    // run must also clear the old rows from ftpdir.
    zugaenge.web.passwort = "falsch";
    EXPECT_FALSE(unixdir_shell_run(u, "/web", ""));
    EXPECT_TRUE(spalte("ftpdir", "datei").empty());
}

}  // namespace
}  // namespace kalvera
