// Random calculator-font lines through the evaluator and the drivers: every line ends with a status of
// three characters, a failure leaves a zero value, and nothing hangs or crashes (the test build runs
// under the sanitizers).
#include <gtest/gtest.h>

#include <random>

#include "evaluation/rechnen/auswertung.h"
#include "evaluation/rechnen/rechentest.h"

namespace kalvera {
namespace {

using Fuzz = test::Rechentest;

TEST_F(Fuzz, RandomLinesEndWithAKnownStatus) {
    std::mt19937 zufall(20261226);
    // Mostly the characters of expressions, with any byte now and then.
    const std::string haeufig = "0123456789.+-*/()[];<>=&|!mskgxyabcSINCOARMHF \xB2\xB3\xCF\xF8\xB0\xFA\xFB";
    for (int n = 0; n < 1500; ++n) {
        std::string zeile;
        const int laenge = static_cast<int>(zufall() % 40);
        for (int j = 0; j < laenge; ++j) {
            if (zufall() % 8 == 0)
                zeile += static_cast<char>(zufall() % 256);
            else
                zeile += haeufig[zufall() % haeufig.size()];
        }
        element e;
        int count = 0;
        zahlausdruck(*k, e, zeile, n % 2 == 0, count, 0);
        ASSERT_GE(e.ft.size(), 3u) << zeile;
        const int c = statuscode(e.ft);
        ASSERT_NE(c, 999) << zeile << ": " << e.ft;
        if (c != 0) {
            EXPECT_EQ(e.glzahl, 0) << zeile;
        }
        ASSERT_GE(count, 0);
        ASSERT_LE(count, static_cast<int>(zeile.size()));
        gro_ausdruck(*k, e, zeile, false);
        ASSERT_NE(statuscode(e.ft), 999) << zeile << ": " << e.ft;
        log_ausdruck(*k, e, zeile, false);
        gvlb_ausdruck(*k, e, zeile, false);
        ASSERT_NE(statuscode(e.ft), 999) << zeile << ": " << e.ft;
    }
}

}  // namespace
}  // namespace kalvera
