/*
 * Presses the quick keys on an ebmauswahl and checks where it opens. A key calls eingabe with its
 * code, shows a message if that is missing, and answers whether the view should go on at once; the
 * view then calls automatiknehmen and uebernahme. The keys for the travel fee get their search
 * text and captions from the hour and leave the taking to the user.
 */
#include "contacts/ebmschnelltasten.h"

#include <gtest/gtest.h>

#include "contacts/ebmauswahl.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

ebmzeile kat(const char* code, double punkte) {
    ebmzeile z;
    z.cebmkey = QString::fromUtf8(code);
    z.punkte = punkte;
    return z;
}

const ebmschnelltaste& taste(const char* beschriftung) {
    for (const auto& t : ebmschnelltasten())
        if (t.beschriftung == QString::fromUtf8(beschriftung)) return t;
    // The function returns a reference and has none to give for an unknown caption, so a mistyped
    // one stops the test.
    throw std::runtime_error("no such key");
}

TEST(EbmSchnelltasten, OpenOnTheirCode) {
    struct Fall {
        const char* taste;
        bool uebernehmen;  // what the key answers
        const char* aktuell;
        bool meldung;
    };
    // The catalogue below lacks 01413 and 01207. Their keys therefore fall back to 01205, the
    // first code, with one message and no take-over.
    const Fall faelle[] = {
        {"1212", true, "01212", false},
        {"1205", false, "01205", false},  // opens on the code, the user takes it
        {"1223", true, "01223", false},
        {"1413", false, "01205", true},  // missing: nothing taken, the user is told
        {"1207", false, "01205", true},
    };
    for (const auto& f : faelle) {
        ebmauswahl a(ebmkatalog({kat("01205", 45), kat("01210", 120), kat("01212", 195), kat("01223", 128)}));
        ui::FakeDialogs d;
        EXPECT_EQ(schnelltastedruecken(taste(f.taste), a, 120, d), f.uebernehmen) << f.taste;
        EXPECT_TRUE(a.sichtbar());
        EXPECT_EQ(a.aktuellezeile()->cebmkey, QString::fromUtf8(f.aktuell)) << f.taste;
        EXPECT_EQ(a.automatik(), f.uebernehmen) << f.taste;
        // An ASSERT, because the first message is read right after it.
        ASSERT_EQ(d.shown().size(), f.meldung ? 1 : 0) << f.taste;
        if (f.meldung) {
            EXPECT_TRUE(d.shown()[0].text.startsWith(taste(f.taste).code + QStringLiteral(" fehlt")));
        }
        // A missing code is never taken over, even when the view went on with the take-over.
        if (f.meldung) {
            // Clears the fallback row, so a take-over that follows anyway finds nothing to take.
            a.setAktuell(std::nullopt);
            EXPECT_FALSE(a.uebernahme({}, {1, 10}, d).neuezeile);
        }
    }
}

// The points for the date, 127, reach the row while the catalogue stays at 120. Pressing the key
// again without them must not bring back the 127.
TEST(EbmSchnelltasten, Key1210PutsTheDatePointsOnTheRow) {
    ebmauswahl a(ebmkatalog({kat("01210", 120)}));
    ui::FakeDialogs d;
    ASSERT_TRUE(schnelltastedruecken(taste("1210"), a, 127, d));
    ASSERT_TRUE(a.automatiknehmen());
    const auto e = a.uebernahme({}, {3, 10}, d);
    ASSERT_TRUE(e.neuezeile);
    EXPECT_DOUBLE_EQ(e.neuezeile->pkt, 127);
    EXPECT_DOUBLE_EQ(a.katalog().zeile(0).punkte, 120);

    // without the date's points the catalogue's stand
    ASSERT_TRUE(schnelltastedruecken(taste("1210"), a, std::nullopt, d));
    ASSERT_TRUE(a.automatiknehmen());
    const auto ohne = a.uebernahme({}, {3, 10}, d);
    ASSERT_TRUE(ohne.neuezeile);
    EXPECT_DOUBLE_EQ(ohne.neuezeile->pkt, 120);
}

TEST(EbmWegegeld, SearchAndCaptionsByHour) {
    struct Fall {
        int stunde;
        const char* praefix;
        const char* klick;
        const char* beschriftung;
    };
    // From 8 to 19 the search uses "4022", outside these hours the full 40228. The caption before
    // the click differs from the one after it, so both are compared, with the hours on either side
    // of the two limits.
    const Fall faelle[] = {
        {7, "40228", "40228..", "4023..."}, {8, "4022", "4022..", "4022..."},
        {19, "4022", "4022..", "4022..."},  {20, "40228", "40228..", "4023..."},
        {0, "40228", "40228..", "4023..."}, {23, "40228", "40228..", "4023..."},
    };
    for (const auto& f : faelle) {
        const wegegeldsuche w = ebmwegegeldsuche(f.stunde);
        EXPECT_EQ(w.praefix, QString::fromUtf8(f.praefix)) << f.stunde;
        EXPECT_EQ(w.beschriftung, QString::fromUtf8(f.klick)) << f.stunde;
        EXPECT_EQ(wegegeldbeschriftung(f.stunde), QString::fromUtf8(f.beschriftung)) << f.stunde;
    }
    // Both codes begin with "4022". At 19 the short text stops at the first, 40220, while at 20
    // the full code passes it.
    ebmauswahl a(ebmkatalog({kat("01210", 1), kat("40220", 0), kat("40228", 0)}));
    ui::FakeDialogs d;
    wegegeldtastedruecken(20, a, d);
    EXPECT_EQ(a.aktuellezeile()->cebmkey, QStringLiteral("40228"));
    EXPECT_FALSE(a.automatik());
    wegegeldtastedruecken(19, a, d);
    EXPECT_EQ(a.aktuellezeile()->cebmkey, QStringLiteral("40220"));
    EXPECT_TRUE(d.shown().isEmpty());
}

}  // namespace
}  // namespace kalvera
