/*
 * Checks the reader of tab-separated seed tables on a literal text, then runs it over three seed
 * files and requires the second and third column to be filled in each row.
 */
#include "daten/seeddateien.h"

#include <gtest/gtest.h>

#include "qstring_druck.h"

namespace kalvera {
namespace {

TEST(Seedzeilen, ReadsTabSeparatedRows) {
    // The empty line and the line of blanks give no row, CRLF ends a line like LF, and the short
    // row 341 is padded with an empty third field.
    const auto t = seedLesen("nr\tdeu\teng\n165\tHinweis\tNotice\r\n\n   \n341\tneu\n");
    ASSERT_EQ(t.spalten, (std::vector<std::string>{"nr", "deu", "eng"}));
    ASSERT_EQ(t.zeilen.size(), 2u);
    EXPECT_EQ(t.zeilen[0], (std::vector<std::string>{"165", "Hinweis", "Notice"}));
    EXPECT_EQ(t.zeilen[1], (std::vector<std::string>{"341", "neu", ""}));
    EXPECT_TRUE(seedLesen("").zeilen.empty());
    EXPECT_TRUE(seeddatei("gibtsnicht").empty());
}

// Every seed row carries both wordings.
TEST(Seedzeilen, BothWordings) {
    for (const char* datei : {"pv_ct", "pv_tt", "pv_me"}) {
        const auto t = seedLesen(seeddatei(datei));
        EXPECT_GE(t.spalten.size(), 3u) << datei;
        for (const auto& z : t.zeilen) {
            EXPECT_FALSE(z[1].empty()) << datei << " " << z[0];
            EXPECT_FALSE(z[2].empty()) << datei << " " << z[0];
        }
    }
}

}  // namespace
}  // namespace kalvera
