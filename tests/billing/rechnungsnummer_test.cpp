/*
 * Checks the rules for invoice numbers and the way a number takes through names. The two parts are
 * validated, joined to a file name, shortened to the name stored in the contact's rdatei and
 * finally split into the same two parts again. The rules exist for this way back: a number that
 * would be cut or split in the wrong place must be refused at the start.
 */
#include "billing/rechnungsnummer.h"

#include <gtest/gtest.h>

namespace kalvera {
namespace {

// The accepted first parts have one to ten plain letters or digits after trimming, and the
// accepted years have exactly four digits.
TEST(Rechnungsnummer, RulesAsTableOfCases) {
    struct Fall {
        const char* rn1;
        const char* rn2;
        bool gut;
    };
    const Fall faelle[] = {
        {"001P1", "2024", true},
        {" 017T ", "2025", true},        // blanks around are trimmed
        {"ABCDEFGHIJ", "2024", true},    // ten characters: "rABCDEFGHIJ_2024" fills the 16 of rdatei
        {"ABCDEFGHIJK", "2024", false},  // eleven would be cut in the contact
        {"", "2024", false},
        {"   ", "2024", false},
        {"01/P1", "2024", false},  // a path separator
        {"..", "2024", false},
        {"01_P1", "2024", false},  // "_" would end the number when it is read back
        {"01.P1", "2024", false},
        {"01 P1", "2024", false},
        {"Ä01", "2024", false},
        {"001P1", "24", false},
        {"001P1", "20245", false},
        {"001P1", "20a4", false},
        {"001P1", "", false},
    };
    for (const Fall& f : faelle) {
        const Status s = rechnungsnummer_pruefen(QString::fromUtf8(f.rn1), QString::fromUtf8(f.rn2));
        EXPECT_EQ(s.isOk(), f.gut) << f.rn1 << " / " << f.rn2 << ": " << s.message;
    }
}

TEST(Rechnungsnummer, EveryAcceptedNumberFitsTheContactAndReadsBackAsItself) {
    for (const char* rn1 : {"1", "001P1", "017T", "ABCDEFGHIJ", "z9"}) {
        for (const char* rn2 : {"2019", "2025"}) {
            const QString n1 = QString::fromLatin1(rn1), n2 = QString::fromLatin1(rn2);
            ASSERT_TRUE(rechnungsnummer_pruefen(n1, n2));
            // ABCDEFGHIJ and 2025 give rABCDEFGHIJ_2025.odt. Without the extension that is 1 + 10
            // + 1 + 4 = 16 characters, the longest case here.
            const QString datei = rechnungsdateiname(n1, n2);
            const QString gespeichert = rdatei_aus_dateiname(datei);
            EXPECT_LE(gespeichert.size(), kRdateiLaenge) << rn1;
            EXPECT_EQ(gespeichert, rdateiname(n1, n2));
            // "r1_2019" has its "_" too early to be read back: the numbers need at least two characters.
            const auto zurueck = nummer_aus_dateiname(gespeichert);
            if (n1.size() >= 2) {
                ASSERT_TRUE(zurueck.has_value()) << rn1;
                EXPECT_EQ(*zurueck, (rechnungsnummer{n1, n2}));
            }
        }
    }
}

TEST(Rechnungsnummer, ReadingBackFromNamesAndStoredNames) {
    EXPECT_EQ(nummer_aus_dateiname(QStringLiteral("r007P1_2018")), (rechnungsnummer{"007P1", "2018"}));
    // Capitals are accepted in the prefix and the extension, and the extension may be present or
    // absent.
    EXPECT_EQ(nummer_aus_dateiname(QStringLiteral("R012P1_2019.ODT")), (rechnungsnummer{"012P1", "2019"}));
    EXPECT_FALSE(nummer_aus_dateiname(QStringLiteral("r1_2019")).has_value());
    EXPECT_FALSE(nummer_aus_dateiname(QStringLiteral("rechnung")).has_value());
    EXPECT_FALSE(nummer_aus_dateiname(QString()).has_value());

    EXPECT_EQ(rdatei_aus_dateiname(QStringLiteral("r007P1_2018.odt")), QStringLiteral("r007P1_2018"));
    EXPECT_EQ(rdatei_aus_dateiname(QStringLiteral("R007P1_2018.ODT")), QStringLiteral("R007P1_2018"));
    EXPECT_EQ(rdatei_aus_dateiname(QStringLiteral("r.odt")), QString());
    // Unlike reading back a number, this needs the extension; a name without it gives an empty
    // result.
    EXPECT_EQ(rdatei_aus_dateiname(QStringLiteral("r007P1_2018")), QString());
    // Leading blanks do not hide the placeholder 000.
    EXPECT_TRUE(platzhalternummer(QStringLiteral(" 000P1")));
    EXPECT_FALSE(platzhalternummer(QStringLiteral("001P1")));
}

}  // namespace
}  // namespace kalvera
