// Random calculator-font texts through the unit parser and the literal reader, with a fixed seed: no
// crash, always a status, the position never beyond the text.

#include <gtest/gtest.h>

#include <cctype>
#include <random>

#include "quantities/einheiten.h"
#include "quantities/element.h"
#include "quantities/testkatalog.h"

namespace kalvera {
namespace {

std::string zufallstext(std::mt19937& z) {
    // Mostly the characters unit texts and literals are made of, now and then any byte.
    static const std::string haeufig =
        "0123456789.,+-*/[] !%'\"kmMgsAKhbitBN\x8B\xB5\xB0\xF5\xFF\xB2\xB3\xB9\xBA\xC1\xC2\xC3\xFE";
    std::uniform_int_distribution<int> laenge(0, 24), wahl(0, static_cast<int>(haeufig.size()) - 1),
        byte(1, 255), art(0, 9);
    std::string t;
    for (int i = laenge(z); i > 0; --i)
        t += art(z) == 0 ? static_cast<char>(byte(z)) : haeufig[static_cast<std::size_t>(wahl(z))];
    return t;
}

bool istStatus(const std::string& s) {
    return s.size() >= 3 && std::isdigit(static_cast<unsigned char>(s[0])) &&
           std::isdigit(static_cast<unsigned char>(s[1])) && std::isdigit(static_cast<unsigned char>(s[2]));
}

TEST(EinheitenFuzz, RandomTextsNeverCrashAndAlwaysReport) {
    test::Einheitenkontext t;
    std::mt19937 z(20261226);
    int gueltig = 0, gelesen = 0;
    for (int n = 0; n < 20000; ++n) {
        const std::string text = zufallstext(z);
        SCOPED_TRACE(text);
        if (dim_pruefen(t.k, text)) {
            ++gueltig;
            ASSERT_LE(t.k.gdp.gdp_count, gdp_liste::maximal);
            element e;
            e.wert({1, 0, 0, 1});
            dim_to_element(t.k, text, e);
            ASSERT_TRUE(e.ident == "DIM" || e.ident == "GDP-Fehler");
        }
        std::uniform_int_distribution<int> start(1, static_cast<int>(text.size()) + 1);
        int pos = start(z);
        const int vorher = pos;
        std::string st;
        element e;
        DezimalZahlpcDim(t.k, text, pos, st, e);
        ASSERT_TRUE(istStatus(st)) << st;
        ASSERT_GE(pos, vorher);
        ASSERT_LE(pos, static_cast<int>(text.size()) + 1);
        if (st.compare(0, 3, "000") == 0) ++gelesen;
    }
    // The run reaches both outcomes often enough to mean something.
    EXPECT_GT(gueltig, 500);
    EXPECT_GT(gelesen, 2000);
}

}  // namespace
}  // namespace kalvera
