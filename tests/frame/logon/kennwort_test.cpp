/*
 * Checks passwords against both forms of storage, the old plain field and the Argon2id hash. One
 * table of cases runs through both, so that moving a user to a hash does not change which inputs
 * are accepted. The other tests cover salting, damaged hashes and the test for an outdated entry.
 */
#include "frame/logon/kennwort.h"

#include <gtest/gtest.h>

namespace kalvera {
namespace {

struct Fall {
    const char* getippt;
    const char* gespeichert;
    bool passt;
};

// The stored password "Ab c1"; the typed text must equal it apart from surrounding blanks.
const Fall faelle[] = {
    {"Ab c1", "Ab c1", true},    {"  Ab c1  ", "Ab c1", true},
    {"Ab c1", "  Ab c1 ", true}, {"ab c1", "Ab c1", false},
    {"Abc1", "Ab c1", false},    {"Ab  c1", "Ab c1", false},
    {"", "Ab c1", false},        {"Ab c", "Ab c1", false},
    {"Ab c1x", "Ab c1", false},  {"", "", true},
};

TEST(Kennwort, PlainTextAndHashDecideAlike) {
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.getippt) + " / " + f.gespeichert);
        EXPECT_EQ(kennwort_passt(f.getippt, QString(), f.gespeichert), f.passt);
        // The stored text "  Ab c1 " must match a typed "Ab c1" here too, so its outer blanks have
        // to go before hashing; afterwards they could not be removed.
        const QString h = kennwort_hash(f.gespeichert, kennwortkosten::minimal());
        ASSERT_TRUE(h.startsWith("$argon2id$"));
        // with a hash the old plain field no longer counts
        EXPECT_EQ(kennwort_passt(f.getippt, h, "irgendwas"), f.passt);
    }
}

TEST(Kennwort, HashIsSalted) {
    const QString a = kennwort_hash("geheim", kennwortkosten::minimal());
    const QString b = kennwort_hash("geheim", kennwortkosten::minimal());
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains("geheim"));
    EXPECT_TRUE(kennwort_passt("geheim", a, {}));
    EXPECT_TRUE(kennwort_passt("geheim", b, {}));
}

TEST(Kennwort, KaputterHashPasstNie) {
    // The plain field holds the right password, yet a damaged hash must not fall back to it.
    EXPECT_FALSE(kennwort_passt("geheim", "$argon2id$kaputt", "geheim"));
    EXPECT_TRUE(kennwort_veraltet("  "));
    EXPECT_FALSE(kennwort_veraltet(kennwort_hash("x", kennwortkosten::minimal())));
}

}  // namespace
}  // namespace kalvera
