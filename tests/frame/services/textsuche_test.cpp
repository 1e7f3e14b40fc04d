/*
 * Checks the helpers that join texts into search keys and those that find a character or text
 * within another. Positions count from 1, and 0 means not found.
 */
#include "frame/services/textsuche.h"

#include <gtest/gtest.h>

#include "platform/text/zeichensatz.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

// This pair of characters encloses text that atpv has to pass over.
const QString auf = zeichensatz::chr(250);
const QString zu = zeichensatz::chr(251);

TEST(Textsuche, VbBuildsTheDiagnosisSearchKey) {
    EXPECT_EQ(vb(true, "Akute Bronchitis", "J20.9"), "AKUTE BRONCHITIS J20.9");
    EXPECT_EQ(vb(false, "Akute Bronchitis", "J20.9"), "Akute Bronchitis J20.9");
    const QString lang(300, QLatin1Char('x'));
    // The first text is cut to 240 characters before the blank and the code are added, so the code
    // survives however long the text is.
    EXPECT_EQ(vb(false, lang, "K"), QString(240, QLatin1Char('x')) + " K");
    EXPECT_EQ(vb(true, "Übelkeit", "r11"), "ÜBELKEIT R11");
}

TEST(Textsuche, Vb4JoinsTrimmedTexts) {
    EXPECT_EQ(vb4(false, " a ", "b  ", "  c", "d"), "a b c d");
    // An empty part keeps its separator, which leaves two blanks between MÜLLER and X.
    EXPECT_EQ(vb4(true, "müller", "", "x", "y"), "MÜLLER  X Y");
}

TEST(Textsuche, AtpvSkipsOccurrencesInsideTheSpecialBrackets) {
    struct Fall {
        QString s1, s2;
        int n, stelle;
    };
    // Hidden characters still count towards the position: in the last case "ab" stands at 1, 4 and
    // 7, the one at 4 is skipped, and the second hit is reported as 7.
    for (const Fall& f : {
             Fall{"b", "abcabc", 1, 2},
             Fall{"b", "abcabc", 2, 5},
             Fall{"b", "abcabc", 3, 0},
             Fall{"x", "abc", 1, 0},
             Fall{"", "abc", 1, 0},
             Fall{"=", "a" + auf + "=" + zu + "=b", 1, 5},  // the first "=" is inside the brackets
             Fall{"=", "=" + auf + "=" + zu, 1, 1},         // found before the brackets
             Fall{"=", "a" + auf + "==" + zu + "b", 1, 0},  // only inside
             Fall{"=", "a" + auf + "=", 1, 3},              // no closing bracket: nothing is hidden
             Fall{"ab", "ab" + auf + "ab" + zu + "ab", 2, 7},
         }) {
        EXPECT_EQ(atpv(f.s1, f.s2, f.n), f.stelle) << f.s1.toStdString() << " in " << f.s2.toStdString();
    }
}

TEST(Textsuche, AtlastIgnoresTrailingBlanks) {
    EXPECT_EQ(atlast(QLatin1Char('a'), "banana  "), 6);
    // Of the blanks only the one between the letters counts; those at the end are ignored even
    // when a blank is searched for.
    EXPECT_EQ(atlast(QLatin1Char(' '), "a b  "), 2);
    EXPECT_EQ(atlast(QLatin1Char('z'), "banana"), 0);
    EXPECT_EQ(atlast(QLatin1Char('a'), ""), 0);
}

}  // namespace
}  // namespace kalvera
