#pragma once
// The seed rows of the text tables, compiled into the program from src/daten/seed/*.tsv: tab-separated,
// a header line with the field names first.

#include <string>
#include <string_view>
#include <vector>

namespace kalvera {

// The text of a seed file by its name without extension ("pv_ct"); empty when there is none.
std::string_view seeddatei(std::string_view name);

struct seedtabelle {
    std::vector<std::string> spalten;
    std::vector<std::vector<std::string>> zeilen;  // each with as many values as there are columns
};

// Reads a seed file; blank lines are skipped, missing trailing values are empty.
seedtabelle seedLesen(std::string_view tsv);

}  // namespace kalvera
