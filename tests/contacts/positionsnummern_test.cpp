/*
 * Checks how position rows are renumbered when one of them moves, and which move is offered to the
 * user. The rows start with their original number as key, so reading the keys in order of the new
 * numbers shows where each row went. Just the numbers decide the comparison; the rows' places in
 * the vector do not matter.
 */
#include "contacts/positionsnummern.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace kalvera {
namespace {

// Nine rows whose keys name their original numbers.
std::vector<positionszeile> neunzeilen() {
    std::vector<positionszeile> z;
    for (int i = 1; i <= 9; ++i) {
        positionszeile p;
        p.pos = i;
        p.ckey = QString::number(i);
        z.push_back(p);
    }
    return z;
}

// Original number of the row at each new number 1..n.
QString reihenfolge(const std::vector<positionszeile>& z) {
    QStringList r(static_cast<int>(z.size()));
    // Needs pos within 1..n. Because keys are appended, a number given twice shows up as two
    // joined keys and a gap as an empty entry.
    for (const auto& p : z) r[p.pos - 1] += p.ckey;
    return r.join(QLatin1Char(' '));
}

TEST(Neupositionierung, Moves) {
    struct Fall {
        int palt, pneu;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {7, 3, "1 2 7 3 4 5 6 8 9"}, {3, 7, "1 2 4 5 6 7 3 8 9"}, {1, 9, "2 3 4 5 6 7 8 9 1"},
        {9, 1, "9 1 2 3 4 5 6 7 8"}, {4, 5, "1 2 3 5 4 6 7 8 9"},
    };
    for (const auto& f : faelle) {
        auto z = neunzeilen();
        EXPECT_TRUE(neupositionierung(z, f.palt, f.pneu));
        EXPECT_EQ(reihenfolge(z), QString::fromUtf8(f.erwartet)) << f.palt << "->" << f.pneu;
    }
}

TEST(Neupositionierung, RefusesEqualOrOutOfRangeNumbers) {
    // Equal numbers, an old number below or above the range, a new number above it.
    const std::pair<int, int> faelle[] = {{3, 3}, {0, 2}, {2, 10}, {10, 1}};
    for (const auto& [alt, neu] : faelle) {
        auto z = neunzeilen();
        EXPECT_FALSE(neupositionierung(z, alt, neu));
        EXPECT_EQ(reihenfolge(z), QStringLiteral("1 2 3 4 5 6 7 8 9"));
    }
}

TEST(Verschiebevorschlag, OffersOneOrTheLast) {
    EXPECT_FALSE(verschiebevorschlagfuer(1, 1).anbieten);
    EXPECT_FALSE(verschiebevorschlagfuer(0, 0).anbieten);
    // From 1 of 4 the suggestion is the last number.
    const auto erste = verschiebevorschlagfuer(1, 4);
    EXPECT_TRUE(erste.anbieten);
    EXPECT_EQ(erste.neu, 4);
    EXPECT_EQ(erste.hoechste, 4);
    const auto dritte = verschiebevorschlagfuer(3, 4);
    EXPECT_EQ(dritte.alt, 3);
    EXPECT_EQ(dritte.neu, 1);
}

}  // namespace
}  // namespace kalvera
