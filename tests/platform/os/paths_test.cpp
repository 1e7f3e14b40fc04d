/*
 * Checks which names may become a single path component, and how such a name is appended to a
 * folder. joinPath refuses bad names with the same InvalidValue as checkName.
 */
#include "platform/os/paths.h"

#include <gtest/gtest.h>

using namespace kalvera;
using namespace kalvera::os;

// The limit is 255 characters of plain ASCII; 256 fail. Separators of both kinds, control
// characters, a leading dash and two trailing dots are refused, while umlauts, blanks and a
// leading dot pass.
TEST(CheckName, GoodAndBadNames) {
    struct Case {
        std::string name;
        bool ok;
    } cases[] = {
        {"ZRK", true},
        {"r12_2024.doc", true},
        {"Größe ä.txt", true},
        {"a-b", true},
        {".hidden", true},
        {std::string(255, 'a'), true},
        {"", false},
        {std::string(256, 'a'), false},
        {".", false},
        {"..", false},
        {"a/../b", false},
        {"x..", false},
        {"../etc", false},
        {"a/b", false},
        {"/etc", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
        {"line\nbreak", false},
        {"tab\there", false},
        {"-rf", false},
        {"--help", false},
    };
    for (const auto& c : cases) {
        Status s = checkName(c.name);
        EXPECT_EQ(s.isOk(), c.ok) << '"' << c.name << '"';
        if (!c.ok) {
            EXPECT_EQ(s.number, err::InvalidValue);
        }
    }
}

TEST(JoinPath, OneSeparatorAndCheckedName) {
    struct Case {
        std::string folder, name, path;
    } cases[] = {
        {"rechnungen", "r1_2024.doc", "rechnungen/r1_2024.doc"},
        {"daten/", "nutzer", "daten/nutzer"},
        {"daten//", "nutzer", "daten/nutzer"},
        {"/", "tmp", "/tmp"},
        {"", "nutzer", "nutzer"},
    };
    // Trailing slashes shrink to one, the root stays "/", and an empty folder gives the bare name
    // rather than "/nutzer".
    for (const auto& c : cases) {
        auto r = joinPath(c.folder, c.name);
        ASSERT_TRUE(r.isOk()) << c.folder << " + " << c.name;
        EXPECT_EQ(*r, c.path);
    }
    EXPECT_EQ(joinPath("temp", "../daten").status().number, err::InvalidValue);
    EXPECT_EQ(joinPath("temp", "").status().number, err::InvalidValue);
}
