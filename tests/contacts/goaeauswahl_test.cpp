#include "contacts/goaeauswahl.h"

#include <gtest/gtest.h>

#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

goaezeile kat(const char* key, double punkte, double faktor = 2.3, double euro1 = -1) {
    goaezeile z;
    z.ckey = QString::fromUtf8(key);
    z.punkte = punkte;
    z.euro1 = euro1 < 0 ? punkte * 0.0582873 : euro1;
    z.faktor = faktor;
    z.gtext = QStringLiteral("Leistung ") + z.ckey;
    return z;
}

// In the order of the fee schedule, not sorted: "50" comes after "5", "A" after the numbers, "21" after "3".
goaekatalog katalog(bool mitplatzhalter = true) {
    std::vector<goaezeile> z = {kat("1", 80),     kat("3", 150),     kat("21", 160),    kat("5", 80),
                                kat("50", 320),   kat("51", 250),    kat("A", 0, 1),    kat("B", 0, 1),
                                kat("E", 160, 1), kat("_Spr", 0, 1), kat("_Verb", 0, 1)};
    if (mitplatzhalter) z.push_back(kat("9999", 0, 2.3));
    return goaekatalog(std::move(z));
}

QString aktuellerschluessel(const goaeauswahl& a) {
    const goaezeile* z = a.aktuellezeile();
    return z ? z->ckey : QStringLiteral("<keine>");
}

std::vector<positionszeile> zeilenmit(std::initializer_list<const char*> keys) {
    std::vector<positionszeile> r;
    for (const char* k : keys) {
        positionszeile p;
        p.ckey = QString::fromUtf8(k);
        r.push_back(p);
    }
    return r;
}

TEST(GoaeAuswahl, OpeningStandsAfterTheLastKeyTaken) {
    const std::pair<const char*, const char*> faelle[] = {
        {"", "1"},          // nothing taken yet: the first row
        {"5", "50"},        // the row after the first key beginning with "5"
        {" 5 ", "50"},      // blanks do not count
        {"9999", "9999"},   // the last row: stays on it
        {"77", "1"},        // unknown: the first row
        {"_Spr", "_Verb"},  // expenses follow each other
    };
    for (const auto& [letzter, erwartet] : faelle) {
        goaeauswahl a(katalog());
        a.eingabe(QString::fromUtf8(letzter));
        EXPECT_TRUE(a.sichtbar());
        EXPECT_EQ(aktuellerschluessel(a), QString::fromUtf8(erwartet)) << letzter;
    }
    goaeauswahl leer;
    leer.eingabe(QStringLiteral("5"));
    EXPECT_EQ(leer.aktuellezeile(), nullptr);
}

TEST(GoaeAuswahl, KeypadTableOfCases) {
    struct Fall {
        std::vector<std::pair<int, int>> tasten;  // (row, digit) in the order pressed
        const char* such;
        const char* schluessel;
    };
    const Fall faelle[] = {
        {{{1, 5}}, "5", "5"},            // row 1 finds the first key beginning with the digit
        {{{1, 2}}, "2", "21"},           //
        {{{1, 2}, {2, 1}}, "21", "21"},  // row 2 "1" after row 1 "2" searches "21"
        {{{1, 5}, {2, 1}}, "51", "51"},  //
        {{{1, 5}, {2, 0}}, "50", "50"},  // row 2 has a usable "0"
        {{{2, 5}}, "5", "5"},            // row 2 alone: only the key that is exactly "5"
        {{{2, 2}}, "2", "<keine>"},      // ... and there is no key "2"
        {{{1, 5}, {2, 0}, {3, 7}}, "507", "<keine>"},
        {{{1, 5}, {2, 0}, {1, 3}}, "3", "3"},  // row 1 starts afresh
        {{{1, 4}}, "4", "<keine>"},            // no key beginning with "4": no current row
    };
    for (const auto& f : faelle) {
        goaeauswahl a(katalog());
        a.eingabe(QString());
        for (auto [reihe, ziffer] : f.tasten) a.taste(reihe, ziffer);
        EXPECT_EQ(a.such(), QString::fromUtf8(f.such));
        EXPECT_EQ(aktuellerschluessel(a), QString::fromUtf8(f.schluessel)) << f.such;
    }
}

TEST(GoaeAuswahl, JumpButtons) {
    goaeauswahl a(katalog());
    a.eingabe(QString());
    a.springen(QLatin1Char('A'));
    EXPECT_EQ(aktuellerschluessel(a), QStringLiteral("A"));
    a.springen(QLatin1Char('E'));
    EXPECT_EQ(aktuellerschluessel(a), QStringLiteral("E"));
    a.springen(QLatin1Char('_'));
    EXPECT_EQ(aktuellerschluessel(a), QStringLiteral("_Spr"));
}

TEST(GoaeAuswahl, RepeatTestTableOfCases) {
    using ui::Answer;
    struct Fall {
        const char* schluessel;
        std::initializer_list<const char*> vorhanden;
        std::optional<Answer> antwort;  // nothing: no question is asked
        bool hinzu;
    };
    const Fall faelle[] = {
        {"5", {"50"}, std::nullopt, true},  // "5" does not find "50"
        {"50", {"5"}, std::nullopt, true},     {"5", {}, std::nullopt, true},
        {"5", {"5"}, Answer::No, false},       {"5", {"1", "5"}, Answer::Yes, true},
        {"_Spr", {"_Spr"}, Answer::No, true},  // expenses whatever the answer
        {"_Spr", {"_Spr"}, Answer::Yes, true}, {"9999", {"9999"}, Answer::No, true},  // individual items too
    };
    for (const auto& f : faelle) {
        ui::FakeDialogs d;
        if (f.antwort) d.queueAnswer(*f.antwort);
        goaeauswahl a(katalog());
        a.eingabe(QString());
        const goaekatalog& k = a.katalog();
        for (int i = 0; i < k.anzahl(); ++i)
            if (k.zeile(i).ckey == QString::fromUtf8(f.schluessel)) a.setAktuell(i);
        const goaeuebernahmeergebnis e = a.uebernahme(zeilenmit(f.vorhanden), d);
        const QString was = QString::fromUtf8(f.schluessel);
        EXPECT_EQ(e.neuezeile.has_value(), f.hinzu) << f.schluessel;
        EXPECT_TRUE(e.offen);
        if (f.antwort) {
            ASSERT_FALSE(d.shown().isEmpty());
            EXPECT_EQ(d.shown().first().text, QStringLiteral("Doppelten Schlüssel %1  einfügen? ").arg(was));
        } else {
            EXPECT_TRUE(d.shown().isEmpty()) << f.schluessel;
        }
        if (!f.hinzu) {
            EXPECT_EQ(d.last()->text, QStringLiteral("%1  wurde nicht übernommen!").arg(was));
            EXPECT_EQ(d.last()->title, QStringLiteral("doppelter Schlüssel"));
            EXPECT_GE(d.last()->timeoutMs, 1);
        }
    }
}

TEST(GoaeAuswahl, TakenRowsAndTheReopenedPicker) {
    ui::FakeDialogs d;
    goaeauswahl a(katalog());
    a.eingabe(QString());
    a.taste(1, 5);
    auto e = a.uebernahme({}, d);
    ASSERT_TRUE(e.neuezeile);
    EXPECT_EQ(e.neuezeile->ckey, QStringLiteral("5"));
    EXPECT_EQ(e.neuezeile->postext, QStringLiteral("Leistung 5"));
    EXPECT_EQ(e.neuezeile->anz, 1);
    EXPECT_DOUBLE_EQ(e.neuezeile->pkt, 80);
    EXPECT_DOUBLE_EQ(e.neuezeile->betrag, 4.66);
    EXPECT_DOUBLE_EQ(e.neuezeile->faktor, 2.3);
    EXPECT_EQ(aktuellerschluessel(a), QStringLiteral("50"));  // reopened after "5"

    // an expenses row: no text, multiplier 1, no points and no amount
    a.springen(QLatin1Char('_'));
    e = a.uebernahme({}, d);
    ASSERT_TRUE(e.neuezeile);
    EXPECT_TRUE(e.neuezeile->postext.isEmpty());
    EXPECT_DOUBLE_EQ(e.neuezeile->faktor, 1);
    EXPECT_DOUBLE_EQ(e.neuezeile->pkt, 0);
    EXPECT_DOUBLE_EQ(e.neuezeile->betrag, 0);

    // a keypad search that found nothing: the take-over is refused and the picker stays open
    a.taste(1, 4);
    d.clear();
    e = a.uebernahme({}, d);
    EXPECT_FALSE(e.neuezeile);
    EXPECT_TRUE(e.offen);
    ASSERT_EQ(d.shown().size(), 1);
    EXPECT_EQ(d.shown().first().text, QStringLiteral("Keine GOÄ-Ziffer ausgewählt!"));
}

TEST(GoaeAuswahl, IndividualItemNeedsThePlaceholderRow) {
    ui::FakeDialogs d;
    goaeauswahl a(katalog());
    auto z = a.individuell(d);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->ckey, QStringLiteral("9999"));
    EXPECT_TRUE(d.shown().isEmpty());

    goaeauswahl ohne(katalog(false));
    EXPECT_FALSE(ohne.individuell(d));
    EXPECT_EQ(d.last()->text,
              QStringLiteral("Einfügen einer GOAE wegen fehlendem Schlüssel 9999 nicht möglich!"));

    // the item as typed becomes the row; the catalogue's placeholder keeps what it had
    goaeeinzelposten p(*z, 5.82873);
    p.zeile().gtext = QStringLiteral("Bescheinigung");
    p.setPunkte(100);
    const auto e = a.einzeluebernahme(p.zeile(), zeilenmit({"9999"}), d);
    ASSERT_TRUE(e.neuezeile);
    EXPECT_EQ(e.neuezeile->ckey, QStringLiteral("9999"));
    EXPECT_EQ(e.neuezeile->postext, QStringLiteral("Bescheinigung"));
    EXPECT_DOUBLE_EQ(e.neuezeile->betrag, 5.83);
    EXPECT_DOUBLE_EQ(a.individuell(d)->punkte, 0);
}

TEST(GoaeEinzelposten, PointsAndEuroTableOfCases) {
    struct Fall {
        double pktsatz;
        bool punkte;  // true: points typed, false: euro typed
        double eingabe;
        double punkteerwartet;
        double euroerwartet;
    };
    const Fall faelle[] = {
        {6, true, 150, 150, 9.00},
        {6, false, 12.00, 200, 12.00},
        {6, false, -12.00, 200, 12.00},  // a negative amount becomes positive
        {6, false, 12.05, 201, 12.05},   // 200.83 points: whole points
        {6, false, 0.03, 1, 0.03},       // 0.5 points: half away from zero
        {5.82873, true, 80, 80, 4.66},   // Nr. 1 at the public point value
        {5.82873, false, 4.66, 80, 4.66},
        {6, true, -10, 0, 0},  // not below 0 points
        // a point value of 0 never divides: nothing is converted
        {0, false, 12.00, 7, 12.00},
        {0, true, 150, 150, 3.00},
    };
    for (const auto& f : faelle) {
        goaezeile z;
        z.ckey = QStringLiteral("9999");
        z.punkte = 7;
        z.euro1 = 3.00;
        goaeeinzelposten p(z, f.pktsatz);
        if (f.punkte)
            p.setPunkte(f.eingabe);
        else
            p.setEuro(f.eingabe);
        EXPECT_DOUBLE_EQ(p.zeile().punkte, f.punkteerwartet) << f.pktsatz << " " << f.eingabe;
        EXPECT_DOUBLE_EQ(p.zeile().euro1, f.euroerwartet) << f.pktsatz << " " << f.eingabe;
        EXPECT_EQ(p.umrechnung(), f.pktsatz > 0);
    }
}

}  // namespace
}  // namespace kalvera
