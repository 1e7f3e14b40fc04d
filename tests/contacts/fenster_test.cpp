#include <gtest/gtest.h>

#include <algorithm>

#include "contacts/fensteroeffnung.h"
#include "contacts/fensterzustand.h"

namespace kalvera {
namespace {

// The rules of the window's buttons that a reader would get wrong, over every state.
TEST(Fensterzustand, EnablingsFollowTheWindowsRules) {
    const fensterzustand alle[] = {fensterzustand::liste, fensterzustand::ebmerfassung,
                                   fensterzustand::goaeerfassung, fensterzustand::anlage,
                                   fensterzustand::einstellungen};
    for (fensterzustand z : alle) {
        SCOPED_TRACE(static_cast<int>(z));
        const schaltung s = schaltungfuer(z);
        // an open entry is left by saving or discarding it, never by closing the window, and no new contact
        // starts over it
        EXPECT_EQ(s.speichern, s.verwerfen);
        EXPECT_NE(s.speichern, s.beenden);
        if (s.speichern) {
            EXPECT_FALSE(s.neu);
            EXPECT_EQ(std::count(s.seite.begin(), s.seite.end(), true), 1);
        }
        // the list is always reachable unless an entry is open
        EXPECT_EQ(s.seite[0], !s.speichern);
    }
    // only the list starts new contacts; the annex page keeps the list beside it
    EXPECT_TRUE(schaltungfuer(fensterzustand::liste).neu);
    EXPECT_FALSE(schaltungfuer(fensterzustand::anlage).neu);
    EXPECT_TRUE(schaltungfuer(fensterzustand::anlage).seite[3]);
    // each entry state opens its own page: EBM page 2, GOÄ page 3, settings page 5
    EXPECT_TRUE(schaltungfuer(fensterzustand::ebmerfassung).seite[1]);
    EXPECT_TRUE(schaltungfuer(fensterzustand::goaeerfassung).seite[2]);
    EXPECT_TRUE(schaltungfuer(fensterzustand::einstellungen).seite[4]);
    EXPECT_FALSE(schaltungfuer(fensterzustand::anlage, false).seite[3]);
    EXPECT_FALSE(speichernsichtbar(2));
    EXPECT_FALSE(speichernsichtbar(3));
    EXPECT_TRUE(speichernsichtbar(5));
}

TEST(Seitenbesuche, EntryActionsOncePerVisit) {
    seitenbesuche b;
    EXPECT_TRUE(b.betreten(1));
    EXPECT_TRUE(b.betreten(1));  // page 1: every entry
    EXPECT_TRUE(b.betreten(2));
    EXPECT_FALSE(b.betreten(2));  // active again without having been left
    EXPECT_TRUE(b.aktiv(2));
    b.verlassen(2);
    EXPECT_FALSE(b.aktiv(2));
    EXPECT_TRUE(b.betreten(2));
    EXPECT_TRUE(b.betreten(3));  // pages have flags of their own
}

TEST(Fensteroeffnung, QuarterYearAndNotice) {
    struct Fall {
        QDate heute;
        int quartal, jahr;
        const char* hinweis;
    };
    const Fall faelle[] = {
        {QDate(2025, 4, 3), 2, 25, "Beachten Sie das neue 2.Quartal!"},
        {QDate(2025, 4, 4), 2, 25, "Beachten Sie das neue 2.Quartal!"},
        {QDate(2025, 4, 5), 2, 25, nullptr},
        {QDate(2025, 5, 3), 2, 25, nullptr},
        {QDate(2026, 1, 1), 1, 26, "Beachten Sie das neue 1.Quartal!"},
        {QDate(2024, 10, 2), 4, 24, "Beachten Sie das neue 4.Quartal!"},
        {QDate(2024, 9, 30), 3, 24, nullptr},
        {QDate(2017, 12, 31), 4, 17, nullptr},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(quartalvon(f.heute), f.quartal) << f.heute.toString().toStdString();
        EXPECT_EQ(jahrvon(f.heute), f.jahr);
        const auto h = quartalswechselhinweis(f.heute);
        if (f.hinweis) {
            EXPECT_EQ(h.value_or(QString()), QString::fromUtf8(f.hinweis));
        } else {
            EXPECT_FALSE(h.has_value()) << f.heute.toString().toStdString();
        }
    }
}

TEST(Fensteroeffnung, CaptionAndOpeningTime) {
    EXPECT_EQ(fenstertitel(QStringLiteral(" ab c "), 4711), QStringLiteral("Kalvera (abc) PID: 4711"));
    const auto langsam = oeffnungszeit(250);
    EXPECT_EQ(langsam.text, QStringLiteral("250 ms  Virenschutz deakt.!"));
    EXPECT_EQ(langsam.farbe, "#ff0000");
    EXPECT_EQ(langsam.links, 318);
    const auto grenze = oeffnungszeit(200);
    EXPECT_EQ(grenze.text, QStringLiteral("200 ms "));
    EXPECT_EQ(grenze.farbe, "#808080");
    EXPECT_EQ(grenze.links, 532);
    EXPECT_EQ(oeffnungszeit(200.4).text, QStringLiteral("200 ms  Virenschutz deakt.!"));
}

}  // namespace
}  // namespace kalvera
