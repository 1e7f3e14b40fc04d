#pragma once
// The unit tables of the calculation engine: qd (units), qdp (prefixed units, derived from qd by the
// rebuild), qg (quantity names), qc (system constants), pv_url (help addresses by descriptor), the users'
// variables va and constants co, the function help pv_sens and the engine's trace pv_debug, with the
// seed rows of qd, qg, qc and pv_sens from src/daten/seed.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/tables/tabledef.h"

namespace kalvera {
namespace tables {
class Database;
}

namespace daten {

inline constexpr int qdp_einheitbreite = 13;

tables::TableDef qd();
tables::TableDef qdp();
tables::TableDef qg();
tables::TableDef qc();
tables::TableDef pv_url();
// The function help: a row with senschar "F" gives the encyclopedia titles of function number funr.
tables::TableDef pv_sens();
// The engine's trace rows of all users (user mark, seconds since midnight as text, trace text).
tables::TableDef pv_debug();
// The variables and user constants of all users, one row per user mark and name (tag nutzvari). Values
// are kept as exact texts of their doubles, exponents as whole numbers.
tables::TableDef va();
tables::TableDef co();
std::vector<tables::TableDef> einheitentabellen();

// The letters of the dimension exponent fields in their order (pz_m ... pz_z).
extern const char* const dimensionsfelder[13];

// A readable (Unicode) text in the program's character set, in which each code of the calculator font is
// the character of that number; empty when a character has no code in the font.
std::optional<std::string> programmzeichen(std::string_view text);

// Creates the unit tables that are missing and seeds qd, qg, qc and pv_sens where they are empty; answers
// whether qd was seeded (then qdp is to be rebuilt). A seed row that cannot be written fails the whole step.
Result<bool> einheitenzeilenAnlegen(const std::shared_ptr<tables::Database>& db);

}  // namespace daten
}  // namespace kalvera
