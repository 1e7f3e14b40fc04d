/*
 * Checks how a company record is carried over into the user object. Small functions that pick a
 * language from five flags or turn a stored number into a click time are tested with tables of
 * cases. The transfer itself runs on the record from beispiel(), whose blanks and odd values each
 * exercise a conversion, and the tests change single fields of it to reach the other branches. The
 * last test covers the user's rights on their own.
 */
#include "frame/logon/firmensatz.h"

#include <gtest/gtest.h>

#include "frame/context/nutzer.h"

namespace kalvera {
namespace {

TEST(Firmensatz, LanguageFlagsFirstAndLast) {
    struct Fall {
        std::array<bool, 5> flaggen;
        const char* erste;
        const char* letzte;
    };
    // The flags stand in the order deu, eng, fra, ita, spa. With flags 2 and 4 set the first
    // language is eng and the last is ita; with none set both functions return no value.
    const Fall faelle[] = {
        {{false, false, false, false, false}, "", ""},     {{true, false, false, false, false}, "deu", "deu"},
        {{true, true, false, false, false}, "deu", "eng"}, {{false, false, true, false, true}, "fra", "spa"},
        {{false, true, false, true, false}, "eng", "ita"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(erste_sprache(f.flaggen).value_or(""), f.erste);
        EXPECT_EQ(letzte_sprache(f.flaggen).value_or(""), f.letzte);
    }
}

TEST(Firmensatz, Klickzeit) {
    // A field from 0 to 5 gets 0.1 added, so 5 gives 5.1. Outside that range the value is dropped
    // and 0.1 remains, as for 5.01 and -0.5.
    const std::pair<double, double> faelle[] = {{0, 0.1},    {1, 1.1},    {5, 5.1},
                                                {5.01, 0.1}, {-0.5, 0.1}, {12, 0.1}};
    for (const auto& [feld, erwartet] : faelle) EXPECT_DOUBLE_EQ(klickzeit(feld), erwartet) << feld;
}

firmensatz beispiel() {
    firmensatz f;
    f.pv = {true, true, false, false, false};
    f.pv_url = {"www.demo.example/de", "www.demo.example/en", "", "", ""};
    f.pv_std = {"web/de/", "web/en/", "", "", ""};
    f.pv_host = " host.example ";
    f.pv_user = " firma ";
    f.pv_pass = "0000000";
    f.dezgru = 0.5;
    f.dezgro = 1000;
    f.msglen = 4;
    f.ruklatime = 2;
    f.dimklatime = 9;
    f.waehrung = " EUR ";
    f.pingadresse = " 192.0.2.1 ";
    return f;
}

TEST(Firmensatz, UebernahmeInDenNutzer) {
    nutzer n(zugangsdaten{"vorgabe.example", "vorgabe", "1234567", ""});
    firma_uebernehmen(n, beispiel(), "deu", QDate(2024, 3, 5), "/prog");
    EXPECT_EQ(n.AplSprache.value_or(""), "eng");  // the last true flag
    EXPECT_EQ(n.datumstr, "03/05/24");
    EXPECT_EQ(n.msglen, 4);
    // The squares of the limits are kept: 0.5 becomes 0.25 and 1000 becomes 1e6.
    EXPECT_DOUBLE_EQ(n.dezgruqua, 0.25);
    EXPECT_DOUBLE_EQ(n.dezgroqua, 1e6);
    EXPECT_DOUBLE_EQ(n.ruklatime, 2.1);
    // The record holds 9, which is above 5, so the click time falls back to 0.1, while ruklatime 2
    // became 2.1.
    EXPECT_DOUBLE_EQ(n.dimklatime, 0.1);
    EXPECT_EQ(n.w, "EUR");
    // the company's password is no number above 0: the installation's user and password stay
    EXPECT_EQ(n.pv_host, "host.example");
    EXPECT_EQ(n.pv_user, "vorgabe");
    EXPECT_EQ(n.pv_pass, "1234567");
    // The start directory follows the language passed in, here deu, although AplSprache was set to
    // eng from the flags.
    EXPECT_EQ(n.pv_startdir, "web/de/");
    EXPECT_EQ(n.httpcom, "HTTP://www.demo.example/de");  // the first true flag
    EXPECT_EQ(n.progpfad, "/prog/");
    EXPECT_EQ(n.progpfadx, "/prog/deu/");
    EXPECT_EQ(n.pingadresse, "192.0.2.1");
    EXPECT_FALSE(n.ftpcom.contains("1234567"));
    EXPECT_EQ(n.ftpcom, "FTP://vorgabe@host.example/");
    EXPECT_EQ(n.ftpweb, "FTP://vorgabe@host.example/web");
}

TEST(Firmensatz, OwnAccessDataReplaceTheDefault) {
    nutzer n(zugangsdaten{"vorgabe.example", "vorgabe", "1234567", ""});
    firmensatz f = beispiel();
    f.pv_pass = " 7654321 ";
    firma_uebernehmen(n, f, "eng", QDate(2024, 3, 5), "/prog/");
    EXPECT_EQ(n.pv_pass, "7654321");
    EXPECT_EQ(n.pv_user, "firma");
    EXPECT_EQ(n.pv_startdir, "web/en/");
    // A path that already ends in a slash gets no second one.
    EXPECT_EQ(n.progpfad, "/prog/");
}

TEST(Firmensatz, WithoutLanguageFlagLanguageAndDateTextStay) {
    nutzer n;
    n.datumstr = "unverändert";
    firmensatz f = beispiel();
    f.pv = {};
    firma_uebernehmen(n, f, "deu", QDate(2024, 3, 5), "/prog");
    EXPECT_FALSE(n.AplSprache.has_value());
    EXPECT_EQ(n.datumstr, "unverändert");
}

TEST(Nutzer, Autorisiert) {
    struct Fall {
        const char* kennzeichen;
        const char* rechte;
        int pos;
        bool erwartet;
    };
    // Position n, counted from 1, must hold an A in the rights text: " A" grants right 2 but not
    // right 1. The mark ADMIN passes without any rights, even with blanks around it.
    const Fall faelle[] = {
        {"MAX", "A", 1, true},  {"MAX", " A", 1, false}, {"MAX", "", 1, false},    {"MAX", " A", 2, true},
        {"MAX", "A", 2, false}, {"ADMIN", "", 1, true},  {" ADMIN ", "", 3, true}, {"MAX", "A", 0, false},
    };
    for (const auto& f : faelle) {
        nutzer n;
        n.kennzeichen = f.kennzeichen;
        n.rechte = f.rechte;
        EXPECT_EQ(n.autorisiert(f.pos), f.erwartet) << f.kennzeichen << "/" << f.rechte << "/" << f.pos;
    }
}

}  // namespace
}  // namespace kalvera
