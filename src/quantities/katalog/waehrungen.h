#pragma once
// Currencies: the description of a currency unit with its rate, and the update of the currency scales of
// qd from the central bank's daily euro reference rates, read from a file or fetched over HTTPS.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/result.h"
#include "platform/text/date.h"

namespace kalvera {
namespace tables {
class Database;
}
struct rechenkontext;

// The name of the currency quantity in the user's second language; empty without one.
std::string waehrung_in_sp2(const rechenkontext& k);
// Name of the currency unit and, when it has a rate, "1[EUR]=<rate>[<code>] (<date><ECB>)".
std::string Waehrungsstring(const rechenkontext& k, const std::string& symbol, const text::Date& waehrdate);

// The address of the daily rates on the central bank's host (a setting).
std::string kursadresse(const std::string& host = "www.ecb.europa.eu");

struct kursdatei {
    bool gueltig = false;  // the published document: envelope closed, a day with its date
    text::Date datum;
    std::vector<std::pair<std::string, double>> kurse;  // code, units per euro
    std::vector<std::string> verworfen;                 // entries with a bad code or rate
};
// Reads the published XML by its attributes, whatever the line layout and quoting.
kursdatei kursdatei_lesen(const std::string& xml);

// Fetches an address into a file; the default takes HTTPS only, with a time-out of five seconds.
using kursabruf = std::function<Status(const std::string& adresse, const std::filesystem::path& ziel)>;
Status https_laden(const std::string& adresse, const std::filesystem::path& ziel);

struct kursbericht {
    bool gespeichert = false;  // at least one scale was written
    int geaendert = 0;
    text::Date datum;                    // the rates' date, for the user object's waehrdate
    std::vector<std::string> unbekannt;  // codes qd does not hold
};

// Updates the currency rows of qd in one transaction. `quelle` is an https address (fetched into
// `arbeitsordner`, the program's own temporary folder) or the path of a rate file.
Result<kursbericht> qdw_update(rechenkontext& k, const std::shared_ptr<tables::Database>& db,
                               const std::string& quelle, const std::filesystem::path& arbeitsordner,
                               const kursabruf& abruf = https_laden);

}  // namespace kalvera
