/*
 * Splits a seed text into a header and rows of equal length. seedLesen cuts off one line at a time
 * and passes it to felder, which separates it at the tabs.
 */
#include "daten/seeddateien.h"

namespace kalvera {

namespace {
std::vector<std::string> felder(std::string_view zeile) {
    std::vector<std::string> f;
    size_t anfang = 0;
    for (;;) {
        const size_t tab = zeile.find('\t', anfang);
        f.emplace_back(
            zeile.substr(anfang, tab == std::string_view::npos ? std::string_view::npos : tab - anfang));
        // A tab at the end of the line still yields a last, empty value.
        if (tab == std::string_view::npos) return f;
        anfang = tab + 1;
    }
}
}  // namespace

seedtabelle seedLesen(std::string_view tsv) {
    seedtabelle t;
    bool kopf = true;
    while (!tsv.empty()) {
        const size_t ende = tsv.find('\n');
        std::string_view zeile = tsv.substr(0, ende);
        tsv = ende == std::string_view::npos ? std::string_view() : tsv.substr(ende + 1);
        if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
        if (zeile.find_first_not_of(" \t") == std::string_view::npos) continue;
        auto f = felder(zeile);
        if (kopf) {
            t.spalten = std::move(f);
            kopf = false;
            continue;
        }
        // Short rows are filled up with empty texts and surplus values are dropped, so callers can
        // index a row by column number without a check.
        f.resize(t.spalten.size());
        t.zeilen.push_back(std::move(f));
    }
    return t;
}

}  // namespace kalvera
