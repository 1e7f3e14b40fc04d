/*
 * Exercises free functions that normalise times, birth dates and doctor names and build the age
 * and last-diagnosis texts. Each test feeds inputs through one function and compares the result
 * with a fixed value, with no state shared between tests. Functions that depend on the current day
 * receive it as an argument, so the results stay the same whenever the tests run.
 */
#include "contacts/ebmseitenregeln.h"

#include <gtest/gtest.h>

namespace kalvera {
namespace {

// Minutes carry in both directions and around midnight: 23:60 becomes 0:00, and minute -5 of hour
// 0 becomes 23:55.
TEST(Minutenueberlauf, WrapsIntoTheHour) {
    const std::pair<uhrzeit, uhrzeit> faelle[] = {
        {{23, 60}, {0, 0}}, {{0, -5}, {23, 55}},  {{8, 65}, {9, 0}},  {{8, 30}, {8, 30}},
        {{12, 0}, {12, 0}}, {{12, 55}, {12, 55}}, {{1, -1}, {0, 55}},
    };
    for (const auto& [vor, nach] : faelle) {
        EXPECT_EQ(minutenueberlauf(vor), nach) << vor.stunde << ":" << vor.minute;
    }
}

TEST(Geburtsdatum, FutureYearMovesBackACentury) {
    const QDate heute(2025, 3, 5);
    // Only the year is compared with that of heute, and just one century comes off: 2104 becomes
    // 2004. A null date stays null.
    const std::pair<QDate, QDate> faelle[] = {
        {QDate(2030, 6, 1), QDate(1930, 6, 1)},
        {QDate(2025, 12, 31), QDate(2025, 12, 31)},  // this year stays, even after today
        {QDate(1950, 1, 1), QDate(1950, 1, 1)},
        {QDate(2096, 2, 29), QDate(1996, 2, 29)},
        {QDate(2104, 2, 29), QDate(2004, 2, 29)},
        {QDate(), QDate()},
    };
    for (const auto& [ein, aus] : faelle)
        EXPECT_EQ(geburtsdatumkorrigiert(ein, heute), aus) << ein.toString().toStdString();
    // 1900 has no 29 February.
    EXPECT_EQ(geburtsdatumkorrigiert(QDate(2000, 2, 29), QDate(1999, 1, 1)), QDate(1900, 2, 28));
}

TEST(Namensgleichsetzung, CopiesIntoTheEmptyField) {
    // A field holding only blanks counts as empty. Two different names both stay, and two empty
    // fields stay empty.
    const std::pair<aerztenamen, aerztenamen> faelle[] = {
        {{"", "Dr. Hahn"}, {"Dr. Hahn", "Dr. Hahn"}},
        {{"Dr. Roth", "  "}, {"Dr. Roth", "Dr. Roth"}},
        {{"Dr. Roth", "Dr. Hahn"}, {"Dr. Roth", "Dr. Hahn"}},
        {{"", ""}, {"", ""}},
    };
    for (const auto& [ein, aus] : faelle) EXPECT_EQ(namensgleichsetzung(ein), aus);
}

TEST(Alterstext, BeforeOnAndAfterTheBirthday) {
    // The age is the difference of the years, 2025 - 1980 = 45, on either side of the birthday.
    // Only the wording changes.
    const QDate geb(1980, 6, 15);
    const std::pair<QDate, const char*> faelle[] = {
        {QDate(2025, 6, 15), " wird heute 45 Jahre alt"}, {QDate(2025, 6, 14), " wird 45 Jahre alt"},
        {QDate(2025, 5, 30), " wird 45 Jahre alt"},       {QDate(2025, 6, 16), " ist 45 Jahre alt"},
        {QDate(2025, 12, 1), " ist 45 Jahre alt"},
    };
    for (const auto& [heute, text] : faelle) EXPECT_EQ(alterstext(geb, heute), QString::fromUtf8(text));
}

TEST(LetzteDiagnose, HistoryAboveThePreviousText) {
    // The age is reckoned at the last argument, not at the contact: 2 January 2025 lies before the
    // birthday, hence "wird 45", while the contact day in 2024 would give 44. Blanks around the
    // previous text are dropped.
    const QString t =
        letztediagnose(QDateTime(QDate(2024, 11, 3), QTime(21, 5, 0)), QStringLiteral("J06.9 Infekt"),
                       QDate(1980, 6, 15), QStringLiteral("  R50.9 Fieber  "), QDate(2025, 1, 2));
    EXPECT_EQ(t,
              QStringLiteral("letzter Kontakt: 03.11.24 21:05:00 wird 45 Jahre alt\nJ06.9 Infekt\n---------\n"
                             "R50.9 Fieber"));
}

}  // namespace
}  // namespace kalvera
