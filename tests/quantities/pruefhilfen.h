#pragma once
// Helpers shared by the quantities tests.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "quantities/kdez.h"
#include "quantities/rechenkontext.h"

namespace kalvera::test {

inline double wert(const kdez& z) { return plainwert(z.re, z.pz, z.pn); }
inline double iwert(const kdez& z) { return plainwert(z.im, z.pz, z.pn); }
inline std::string code(const std::string& status) { return status.substr(0, 3); }

// Relative closeness of a double to the expected one (absolute near zero).
inline ::testing::AssertionResult nahe(double ist, double soll, double rel = 1e-12) {
    const double grenze = rel * std::max(1.0, std::fabs(soll));
    if (std::fabs(ist - soll) <= grenze) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ist << " is not " << soll;
}

// After a call that may fail: on success the value re + i*im, on failure the argument left as it was.
inline ::testing::AssertionResult wertOderArgument(bool erfolg, const kdez& z, const kdez& argument,
                                                   double re, double im, double rel = 1e-13) {
    if (!erfolg) {
        if (z == argument) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the failing call changed its argument";
    }
    if (auto r = nahe(wert(z), re, rel); !r) return r << " (real part)";
    if (auto i = nahe(iwert(z), im, rel); !i) return i << " (imaginary part)";
    return ::testing::AssertionSuccess();
}

// A context that records the notices it is asked to show.
struct Kontext {
    rechenkontext k;
    std::vector<std::string> hinweise;
    Kontext() {
        k.hinweis = [this](const std::string& t, double) { hinweise.push_back(t); };
    }
};

}  // namespace kalvera::test
