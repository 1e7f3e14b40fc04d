/*
 * Checks how web addresses for looking up places and distances are put together and how a browser
 * is started with one. Queries are first made from place and practice data, then joined to a host
 * with each value percent-encoded on its own. The starting function is passed in from outside, so
 * the tests record the program and its arguments and no browser runs.
 */
#include "billing/webabfrage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

// The stray blanks and the short postcode are deliberate: in the address the blanks are gone and
// 812 has become 00812.
const praxisadresse praxis{QStringLiteral("812"), QStringLiteral("Sarnheim "),
                           QStringLiteral(" Hauptstraße 3")};

TEST(Webabfrage, AddressesEncodeEachValue) {
    // The hosts are passed in as data, so the expected addresses depend on no configured server.
    const webziele ziele{QStringLiteral("nachschlagen.example"), QStringLiteral("de.lexikon.example")};
    struct Fall {
        QString adresse;
        QString erwartet;
    };
    // A place search pads the postcode with blanks to ten characters, so 12345 gets five and 1
    // gets nine; the distance check pads with zeros to five digits. Without a street the house
    // number 7 is dropped as well. For the encyclopedia one place is mapped to an article title of
    // its own, while the other is merely trimmed.
    const Fall faelle[] = {
        {nachschlageadresse(ziele, ortsuche(12345, QStringLiteral(" Übach "), praxis)),
         QStringLiteral(
             "https://nachschlagen.example/hlocalxkalvera.php?ort=%20%20%20%20%2012345%20%C3%9Cbach"
             "&xort=00812%20Sarnheim%20Hauptstra%C3%9Fe%203&mst=11")},
        {nachschlageadresse(ziele, kmpruefung(812, QStringLiteral("Au"), QStringLiteral("Am Bach "),
                                              QStringLiteral("2a"), praxis)),
         QStringLiteral("https://nachschlagen.example/hlocalxkalvera.php?ort=00812%20Au%20Am%20Bach%202a"
                        "&xort=00812%20Sarnheim%20Hauptstra%C3%9Fe%203&mst=11")},
        // Without a street the patient part ends after the place's blank.
        {nachschlageadresse(ziele, kmpruefung(54321, QStringLiteral("Au"), QStringLiteral(" "),
                                              QStringLiteral("7"), praxis)),
         QStringLiteral("https://nachschlagen.example/hlocalxkalvera.php?ort=54321%20Au%20"
                        "&xort=00812%20Sarnheim%20Hauptstra%C3%9Fe%203&mst=11")},
        // "&" and "=" inside a value stay part of it.
        {nachschlageadresse(ziele, ortsuche(1, QStringLiteral("A&B=C"), praxis)),
         QStringLiteral(
             "https://nachschlagen.example/hlocalxkalvera.php?ort=%20%20%20%20%20%20%20%20%201%20A%26B%3DC"
             "&xort=00812%20Sarnheim%20Hauptstra%C3%9Fe%203&mst=11")},
        {lexikonadresse(ziele, ortsartikel(QStringLiteral("Bad Sarnheim"))),
         QStringLiteral("https://de.lexikon.example/wiki/Sarnheim%20%28Virla%29")},
        {lexikonadresse(ziele, ortsartikel(QStringLiteral(" Müllheim "))),
         QStringLiteral("https://de.lexikon.example/wiki/M%C3%BCllheim")},
    };
    // Umlauts are encoded as UTF-8 bytes, so "Ü" becomes %C3%9C, and a blank becomes %20 and not a
    // plus sign.
    for (const auto& f : faelle) EXPECT_EQ(f.adresse, f.erwartet);
}

struct Aufruf {
    std::string programm;
    std::vector<std::string> args;
};

TEST(Browserstart, ProgramChoiceAndReports) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A long path: the whole of it is started.
    const QString langerbrowser =
        dir.filePath(QStringLiteral("Programme mit Leerzeichen/ein-sehr-langer-browsername"));
    QDir().mkpath(QFileInfo(langerbrowser).path());
    QFile f(langerbrowser);
    // An empty file is enough, because it is looked for but not run.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    struct Fall {
        std::optional<QString> browserexe;
        bool startgelingt;
        std::string programm;
        QStringList meldungen;
        bool ok;
    };
    // An existing entry is used. Without one the default browser starts silently; an entry that
    // points to no file gives a message and then the default, which still counts as success. If
    // the start itself fails, the message names the program and the call fails.
    const Fall faelle[] = {
        {langerbrowser, true, langerbrowser.toStdString(), {}, true},
        {std::nullopt, true, "firefox", {}, true},
        {dir.filePath(QStringLiteral("fehlt")),
         true,
         "firefox",
         {QStringLiteral("Fehlerhafte Browsereintragung\r\n->Schaltfläche Einstellungen")},
         true},
        {langerbrowser,
         false,
         langerbrowser.toStdString(),
         {QStringLiteral("Der Browser konnte nicht gestartet werden:\r\n") + langerbrowser},
         false},
    };
    for (const auto& fall : faelle) {
        ui::FakeDialogs d;
        std::vector<Aufruf> aufrufe;
        // Stands in for the start of a process: it notes the call before it reports success or
        // failure, so failed attempts are recorded too.
        browserstart b(d, [&](const std::string& p, const std::vector<std::string>& a) -> Result<int> {
            aufrufe.push_back({p, a});
            if (!fall.startgelingt) return Result<int>::fail(err::FileNotFound, "nicht gefunden");
            return 4711;
        });
        const Status s = b.oeffnen(QStringLiteral("https://x.example/a b"), fall.browserexe);
        EXPECT_EQ(s.isOk(), fall.ok);
        // One attempt is made in each case; after a failed start no other browser is tried.
        ASSERT_EQ(aufrufe.size(), 1u);
        EXPECT_EQ(aufrufe[0].programm, fall.programm);
        // The address arrives as a single argument, with its blank unchanged.
        EXPECT_EQ(aufrufe[0].args, std::vector<std::string>{"https://x.example/a b"});
        EXPECT_EQ(d.shownTexts(), fall.meldungen);
        for (const auto& m : d.shown())
            EXPECT_GE(m.timeoutMs == 0 ? d.minimumReadableMs() : m.timeoutMs, d.minimumReadableMs());
    }
}

}  // namespace
}  // namespace kalvera
