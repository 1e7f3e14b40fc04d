/*
 * Follows the choice of an EBM code from search to finished row. On an ebmauswahl, eingabe or
 * taste moves the current row; uebernahme then checks it against the rows already there, asks
 * through the dialogs if needed, and returns the new row for the caller to add. The object keeps
 * its current row, last code, automatic flag and preset points between calls, so independent cases
 * build a new one. Further tests cover the plain functions for exclusion, amount, text row, time
 * hint and rule book page.
 */
#include "contacts/ebmauswahl.h"

#include <gtest/gtest.h>

#include "contacts/ebmpruefung.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

// The text is built from the code, so a row taken over shows which catalogue line it came from. A
// line is usually given either points or an amount in euro.
ebmzeile kat(const char* code, double punkte, double euro = 0, const char* link = "") {
    ebmzeile z;
    z.cebmkey = QString::fromUtf8(code);
    z.punkte = punkte;
    z.euro = euro;
    z.leistung = QString::fromUtf8(code) + QStringLiteral(" - Leistung");
    z.kbvlink = QString::fromUtf8(link);
    return z;
}

// Deliberately not in code order: the catalogue sorts.
ebmkatalog katalog() {
    // After sorting, 01205 is the first code; the tests below expect it whenever a search falls
    // back to the start.
    return ebmkatalog({kat("01212", 195), kat("01210", 120), kat("01205", 45), kat("01207", 80),
                       kat("01218", 100, 0, "https://example.org/ebm/01218.html"), kat("01223", 128),
                       kat("32030", 0, 1.50), kat("40220", 0, 4.0), kat("40228", 0, 7.0),
                       kat("40230", 0, 8.0)});
}

std::vector<positionszeile> zeilenmit(std::initializer_list<const char*> codes) {
    std::vector<positionszeile> z;
    for (const char* c : codes) {
        positionszeile p;
        // The size is read before the row is added, so positions run from 1 without gaps.
        p.pos = static_cast<int>(z.size()) + 1;
        p.ckey = QString::fromUtf8(c);
        z.push_back(p);
    }
    return z;
}

// Covers the three outcomes: refuse, ask, accept. The flag schliesst goes with the code and not
// with the outcome: 40220, 40228 and 40230 set it even when 40230 is simply accepted, and the
// other codes leave it off.
TEST(EbmPruefen, TableOfCases) {
    using A = ebmbefund::art;
    struct Fall {
        const char* code;
        std::initializer_list<const char*> vorhanden;
        A art;
        bool schliesst;
        const char* text;
    };
    // 01210 and 01212 exclude one another in both directions, and 01210 also excludes itself,
    // trailing blanks ignored. A repeated 01223 leads to a question instead. Between the codes
    // starting with 402 the question names the code already present first, then the new one.
    const Fall faelle[] = {
        {"01212", {"01210"}, A::ausgeschlossen, false, "01212 ist ausgeschlossen!\r\n"},
        {"01210", {"01212"}, A::ausgeschlossen, false, "01210 ist ausgeschlossen!\r\n"},
        {"01210", {"01210  "}, A::ausgeschlossen, false, "01210 ist ausgeschlossen!\r\n"},
        {"01210", {"01223"}, A::aufnehmen, false, ""},
        {"01210", {}, A::aufnehmen, false, ""},
        {"01223",
         {"01210", "01223"},
         A::nachfragen,
         false,
         "01223 ist schon vorhanden!\r\n01223 trotzdem übernehmen?"},
        // A key that only begins with the code counts as a repeat; a shorter one does not.
        {"0122", {"01223"}, A::nachfragen, false, "0122 ist schon vorhanden!\r\n0122 trotzdem übernehmen?"},
        {"01223", {"0122"}, A::aufnehmen, false, ""},
        {"40220", {"40230"}, A::nachfragen, true, "40230 ist schon vorhanden!\r\n40220 trotzdem übernehmen?"},
        {"40228",
         {"01210", "40220"},
         A::nachfragen,
         true,
         "40220 ist schon vorhanden!\r\n40228 trotzdem übernehmen?"},
        {"40230", {"01210"}, A::aufnehmen, true, ""},
        {"01218", {"....."}, A::aufnehmen, false, ""},
    };
    for (const auto& f : faelle) {
        std::vector<positionszeile> z;
        // Each row is built on its own and therefore has position 1; the check must depend on the
        // codes alone.
        for (const char* c : f.vorhanden) z.push_back(zeilenmit({c}).front());
        const ebmbefund b = ebmpruefen(QString::fromUtf8(f.code), z);
        EXPECT_EQ(b.was, f.art) << f.code;
        EXPECT_EQ(b.schliesst, f.schliesst) << f.code;
        EXPECT_EQ(b.meldung.text, QString::fromUtf8(f.text)) << f.code;
        if (f.art == A::nachfragen) {
            EXPECT_EQ(b.meldung.buttons, ui::Buttons::YesNo);
            EXPECT_EQ(b.meldung.title, QStringLiteral("EBM-Mehrfachprüfung"));
        }
        if (f.art == A::ausgeschlossen) {
            EXPECT_EQ(b.meldung.title, QStringLiteral("EBM-Abrechnungsausschluss"));
        }
    }
}

TEST(EbmAuswahl, OpeningSearchesThePrefixOrFallsBackToTheFirstCode) {
    struct Fall {
        const char* s;
        bool automatik;
        const char* last;
        bool gefunden;
        const char* aktuell;
    };
    // The text "4022" fits 40220 and 40228, and the first in code order wins. The last code helps
    // just when the text is empty and the opening is not automatic.
    const Fall faelle[] = {
        {"01218", true, "", true, "01218"},
        {"4022", false, "", true, "40220"},
        {"40228", false, "", true, "40228"},
        {"", false, "01218", true, "01218"},  // "anfügen" after 01218 opens on it
        {"", false, "", false, "01205"},      // nothing to search: the first code
        {"01413", true, "", false, "01205"},  // missing: the first code, but no automatic take-over
        {"", true, "01218", false, "01205"},  // automatic with an empty text does not use the last code
    };
    for (const auto& f : faelle) {
        ebmauswahl a(katalog());
        a.setLastcebmkey(QString::fromUtf8(f.last));
        EXPECT_EQ(a.eingabe(QString::fromUtf8(f.s), f.automatik), f.gefunden) << f.s;
        // A missing code still has to leave a current row here, and the next line reads through
        // the pointer.
        ASSERT_NE(a.aktuellezeile(), nullptr) << f.s;
        EXPECT_EQ(a.aktuellezeile()->cebmkey, QString::fromUtf8(f.aktuell)) << f.s;
        EXPECT_TRUE(a.sichtbar());
        // The automatic take-over needs both the request and a hit, so a fallback to the first
        // code is not taken unasked.
        EXPECT_EQ(a.automatik(), f.automatik && f.gefunden) << f.s;
    }
}

// Row 1 starts the search text, row 2 sets its second character and row 3 its third. Missing
// characters in front become "0", so a lone 5 in row 3 searches "005".
TEST(EbmAuswahl, Keypad) {
    struct Taste {
        int reihe, ziffer;
    };
    struct Fall {
        std::vector<Taste> tasten;
        const char* such;
        const char* aktuell;  // "" = past the last code
    };
    // Unlike eingabe, the keypad goes to the first code at or after the text: "005" finds 01205
    // and "35" finds 40220, though neither code begins that way. After "41" no code follows, so
    // there is no current row.
    const Fall faelle[] = {
        {{{1, 3}, {2, 2}, {3, 0}}, "320", "32030"},
        {{{3, 5}}, "005", "01205"},
        {{{2, 1}}, "01", "01205"},
        {{{1, 0}, {2, 1}, {3, 2}}, "012", "01205"},
        {{{1, 4}}, "4", "40220"},
        {{{1, 4}, {2, 1}}, "41", ""},
        {{{1, 9}}, "9", ""},
        {{{1, 3}, {2, 2}, {3, 0}, {2, 5}}, "35", "40220"},  // row 2 keeps only the first character
    };
    for (const auto& f : faelle) {
        ebmauswahl a(katalog());
        for (const auto& t : f.tasten) a.taste(t.reihe, t.ziffer);
        EXPECT_EQ(a.such(), QString::fromUtf8(f.such));
        const QString erwartet = QString::fromUtf8(f.aktuell);
        EXPECT_EQ(a.aktuellezeile() ? a.aktuellezeile()->cebmkey : QString(), erwartet) << f.such;
    }
}

// One row exists, so the new one gets position 2. 100 points at 10.5 cents are 1050 cents, which
// gives the amount 10.50.
TEST(EbmAuswahl, TakeOverAddsRowAndReopensOnTheCode) {
    ebmauswahl a(katalog());
    ui::FakeDialogs d;
    std::vector<positionszeile> z = zeilenmit({"01205"});
    a.eingabe(QStringLiteral("01218"), true);
    ASSERT_TRUE(a.automatiknehmen());
    // Taking the flag clears it, so a view that asks twice does not take the code twice.
    EXPECT_FALSE(a.automatiknehmen());  // once only

    const auto e = a.uebernahme(z, ebmkontakt{77, 10.5}, d);
    ASSERT_TRUE(e.neuezeile);
    EXPECT_EQ(e.neuezeile->lfdnr, 77);
    EXPECT_EQ(e.neuezeile->pos, 2);
    EXPECT_EQ(e.neuezeile->anz, 1);
    EXPECT_EQ(e.neuezeile->ckey, QStringLiteral("01218"));
    EXPECT_EQ(e.neuezeile->postext, QStringLiteral("01218 - Leistung"));
    EXPECT_DOUBLE_EQ(e.neuezeile->pkt, 100);
    EXPECT_DOUBLE_EQ(e.neuezeile->betrag, 10.50);
    EXPECT_TRUE(e.offen);
    EXPECT_TRUE(a.sichtbar());
    EXPECT_FALSE(a.automatik());
    EXPECT_EQ(a.lastcebmkey(), QStringLiteral("01218"));
    EXPECT_EQ(a.aktuellezeile()->cebmkey, QStringLiteral("01218"));
    EXPECT_TRUE(d.shown().isEmpty());
}

// Pairs the answer with the row and with whether the form stays open. The codes 40220 and 40228
// close it even after No; the others keep it open even when refused.
TEST(EbmAuswahl, RefusalsAndAnswers) {
    struct Fall {
        const char* code;
        std::initializer_list<const char*> vorhanden;
        std::optional<ui::Answer> antwort;
        bool zeile;
        bool offen;
    };
    const Fall faelle[] = {
        {"01212", {"01210"}, std::nullopt, false, true},
        {"01223", {"01223"}, ui::Answer::Yes, true, true},
        {"01223", {"01223"}, ui::Answer::No, false, true},
        {"40220", {"40230"}, ui::Answer::Yes, true, false},
        {"40220", {"40230"}, ui::Answer::No, false, false},
        {"40228", {}, std::nullopt, true, false},
    };
    for (const auto& f : faelle) {
        ebmauswahl a(katalog());
        // Starts with a code that none of the cases takes, so a change of the last code can be
        // seen.
        a.setLastcebmkey(QStringLiteral("01205"));
        ui::FakeDialogs d;
        if (f.antwort) {
            d.queueAnswer(*f.antwort);
        }
        std::vector<positionszeile> z;
        for (const char* c : f.vorhanden) z.push_back(zeilenmit({c}).front());
        a.eingabe(QString::fromUtf8(f.code), false);
        const auto e = a.uebernahme(z, ebmkontakt{5, 12.3934}, d);
        EXPECT_EQ(e.neuezeile.has_value(), f.zeile) << f.code;
        EXPECT_EQ(e.offen, f.offen) << f.code;
        EXPECT_EQ(a.sichtbar(), f.offen) << f.code;
        // The last code moves only with a row taken over.
        EXPECT_EQ(a.lastcebmkey(), f.zeile ? QString::fromUtf8(f.code) : QStringLiteral("01205")) << f.code;
        // Shows that the question really came: an answer queued but not asked for would be left
        // over.
        EXPECT_TRUE(d.scriptsUsedUp()) << f.code;
        if (f.zeile && f.vorhanden.size() == 0) {
            EXPECT_TRUE(d.shown().isEmpty());
        }
    }
}

TEST(EbmAuswahl, WithoutCurrentRowNothingIsTaken) {
    ebmauswahl a(katalog());
    ui::FakeDialogs d;
    a.eingabe(QString(), false);
    // The empty opening has set the first code as current; searching "9" then runs past the last
    // code and leaves no row to take.
    a.taste(1, 9);
    const auto e = a.uebernahme({}, ebmkontakt{1, 12}, d);
    EXPECT_FALSE(e.neuezeile);
    EXPECT_TRUE(e.offen);
    ASSERT_EQ(d.shown().size(), 1);
    EXPECT_EQ(d.shown()[0].text, QStringLiteral("Keine EBM-Ziffer ausgewählt!"));

    // With an empty catalogue even the fallback to the first code has nothing to offer, so the
    // pointer is null and nothing is taken.
    ebmauswahl leer;
    leer.eingabe(QStringLiteral("01210"), true);
    EXPECT_EQ(leer.aktuellezeile(), nullptr);
    EXPECT_FALSE(leer.uebernahme({}, ebmkontakt{1, 12}, d).neuezeile);
}

// The preset of 127 points replaces the catalogue's 120 in the returned row, giving 127 times 10
// cents, or 12.70.
TEST(EbmAuswahl, PresetPointsApplyToTheirCodeOnce) {
    ebmauswahl a(katalog());
    ui::FakeDialogs d;
    a.eingabe(QStringLiteral("01210"), true);
    a.vorgabepunkte(QStringLiteral("01210"), 127);
    const auto e1 = a.uebernahme({}, ebmkontakt{1, 10}, d);
    ASSERT_TRUE(e1.neuezeile);
    EXPECT_DOUBLE_EQ(e1.neuezeile->pkt, 127);
    EXPECT_DOUBLE_EQ(e1.neuezeile->betrag, 12.70);
    // The catalogue keeps its own points.
    EXPECT_DOUBLE_EQ(a.katalog().finde(QStringLiteral("01210"))->punkte, 120);

    // A preset for another code does not touch the row taken.
    a.eingabe(QStringLiteral("01223"), true);
    // The preset names 01210 while 01223 is current. The take-over must ignore it and still use it
    // up, as the third one shows with the catalogue's 120 points.
    a.vorgabepunkte(QStringLiteral("01210"), 127);
    const auto e2 = a.uebernahme({}, ebmkontakt{1, 10}, d);
    EXPECT_DOUBLE_EQ(e2.neuezeile->pkt, 128);
    // ... and is gone afterwards.
    a.eingabe(QStringLiteral("01210"), true);
    const auto e3 = a.uebernahme({}, ebmkontakt{1, 10}, d);
    EXPECT_DOUBLE_EQ(e3.neuezeile->pkt, 120);
}

TEST(EbmPosition, AmountFromEuroOrPoints) {
    struct Fall {
        double punkte, euro, ct;
        double betrag;
    };
    // Points times cents, rounded to whole cents: 45 times 12.3934 is 557.703 cents, so 5.58. A
    // line without points takes its euro amount whatever the point value, and a point value of 0
    // gives 0.
    const Fall faelle[] = {
        {150, 0, 10.5, 15.75},  {45, 0, 12.3934, 5.58}, {0, 1.5, 12.3934, 1.50},
        {80, 0, 11.9339, 9.55}, {120, 0, 0, 0},
    };
    for (const auto& f : faelle) {
        const positionszeile p =
            ebmposition(kat("01205", f.punkte, f.euro), zeilenmit({"a", "b"}), {9, f.ct});
        EXPECT_DOUBLE_EQ(p.betrag, f.betrag) << f.punkte << " " << f.ct;
        EXPECT_EQ(p.pos, 3);
    }
}

// The text row goes behind the two existing ones as position 3. Its key of five dots marks it as
// text, and its amount stays 0.
TEST(EbmTextzeile, LastRowWithPlaceholderText) {
    const positionszeile t = ebmtextzeile(zeilenmit({"01210", "01223"}), 14);
    EXPECT_EQ(t.ckey, QStringLiteral("....."));
    EXPECT_EQ(t.postext, QStringLiteral("Texteingabebereich"));
    EXPECT_EQ(t.pos, 3);
    EXPECT_EQ(t.anz, 1);
    EXPECT_EQ(t.lfdnr, 14);
    EXPECT_EQ(t.betrag, 0);
    EXPECT_TRUE(t.textzeile());
}

TEST(ZeitKmHinweis, Pattern) {
    struct Fall {
        QDate d;
        int h, m;
        double km;
        const char* text;
    };
    // Hours and minutes have two digits, kilometres two places without decimals. 12.4 becomes 12,
    // while 99.5 rounds to 100, which does not fit and shows as two stars. An invalid date leaves
    // two blanks for the weekday.
    const Fall faelle[] = {
        {QDate(2025, 4, 6), 8, 5, 5, "So. 08:05Uhr - 5km"},
        {QDate(2025, 4, 7), 23, 55, 12.4, "Mo. 23:55Uhr -12km"},
        {QDate(2025, 4, 12), 0, 0, 99.5, "Sa. 00:00Uhr -**km"},
        {QDate(2025, 4, 9), 19, 30, 0, "Mi. 19:30Uhr - 0km"},
        {QDate(), 7, 0, 3, "  . 07:00Uhr - 3km"},
    };
    for (const auto& f : faelle) EXPECT_EQ(zeitkmhinweis(f.d, f.h, f.m, f.km), QString::fromUtf8(f.text));
}

TEST(EbmRegelbuch, PageOfTheCode) {
    ebmkatalog k({kat("01218", 1, 0, "https://example.org/ebm/01218.html"), kat("01210", 1),
                  kat("01211", 1, 0, "https://example.org/a/averyveryverylongfilename_of_a_page.html"),
                  kat("01213", 1, 0, "https://example.org/a/..")});
    struct Fall {
        const char* code;
        bool unterdrueckt;
        std::optional<QString> seite;
    };
    // The page name is the last part of the link, cut to 24 characters in the case of 01211. A
    // code missing from the catalogue opens the whole book. A code without a link, a link ending
    // in "..", or suppression gives no page.
    const Fall faelle[] = {
        {"01218", false, QStringLiteral("EBMbrowser/HTML/000/01218.html")},
        {"01218", true, std::nullopt},
        {"01210", false, std::nullopt},
        {"99999", false, QStringLiteral("EBMbrowser/ebmgesamt.htm")},
        {"01211", false, QStringLiteral("EBMbrowser/HTML/000/averyveryverylongfilenam")},
        {"01213", false, std::nullopt},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(ebmregelbuchseite(k, QString::fromUtf8(f.code), f.unterdrueckt), f.seite) << f.code;
}

}  // namespace
}  // namespace kalvera
