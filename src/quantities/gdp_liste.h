#pragma once
// The factor list of the last unit text that dim_pruefen accepted, read by dim_to_element.

#include <array>
#include <cstdint>
#include <string>

namespace kalvera {

struct qd_zeile;

struct gdp_liste {
    static constexpr int maximal = 10;  // factors a unit text may have
    int gdp_count = 0;
    std::array<char, maximal> gdp_op{};             // '*' or '/'
    std::array<std::string, maximal> gdp_dim;       // prefixed symbol without its exponent
    std::array<std::int64_t, maximal> gdp_pz{};     // exponent numerator
    std::array<std::int64_t, maximal> gdp_pn{};     // exponent denominator
    std::array<std::int64_t, maximal> gdp_qdsnr{};  // record number of the unit's row in qd
    std::array<std::int64_t, maximal> gdp_x{};      // power of ten of the prefix
    std::array<std::int64_t, maximal> gdp_pzbit{};  // bit exponent of the unit
    std::array<std::int64_t, maximal> gdp_pnbit{};
    std::array<const qd_zeile*, maximal> gdp_qd{};  // the unit's row itself
};

}  // namespace kalvera
