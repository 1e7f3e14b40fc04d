#pragma once
// The unit tables and the engine's unit catalogue: loading the catalogue from qd, qdp, qg and qc, the
// rebuild of qdp, setting the tables up with their seed rows, and the look-ups of the calculation helpers
// that read a table (pv_url).

#include <memory>
#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/text/date.h"

namespace kalvera {
namespace tables {
class Database;
}
struct rechenkontext;
class einheitenkatalog;

struct katalogbericht {
    std::shared_ptr<const einheitenkatalog> katalog;
    std::vector<std::string> fehler;  // rows left out: a scale that cannot be applied, an unknown unit
};

// Reads the four tables into one catalogue (texts converted into the calculator font).
Result<katalogbericht> einheitenkatalog_laden(const std::shared_ptr<tables::Database>& db);

struct qdp_bericht {
    int mehrfach = 0;                  // rows whose symbol is duplicated
    std::vector<std::string> zu_lang;  // prefixed symbols too long for einheit, not written
    std::vector<std::string> fehler;   // qd rows that were not rebuilt
};

// Rebuilds qdp from qd and rewrites gdp and vz_qdim of every qd row, all in one transaction.
Result<qdp_bericht> qdp_erstellen(const std::shared_ptr<tables::Database>& db);

// Creates and seeds the unit tables where they are missing or empty and rebuilds qdp after seeding qd.
Result<qdp_bericht> einheitentabellen_einrichten(const std::shared_ptr<tables::Database>& db);

// Rebuilds qdp and plugs the reloaded catalogue into the context.
Result<qdp_bericht> qdp_erstellen_und_laden(const std::shared_ptr<tables::Database>& db, rechenkontext& k);

// The help address of a descriptor from pv_url; empty when the descriptor is not listed.
Result<std::string> geturl_from_deskriptor(const std::shared_ptr<tables::Database>& db,
                                           const std::string& deskriptor, const std::string& sprache);

// The date of a text "yyyy-mm-dd"; the empty date for any other text.
text::Date ISOCTOD(const std::string& text);

}  // namespace kalvera
