#pragma once
// The variables (va) and user constants (co) of the current user (the context's user mark, cut to the five
// characters of the field nutzer) in the shared tables: storing quantities, reading them back into base
// units, and copying system constants.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/result.h"

namespace kalvera {
namespace tables {
class Database;
}
struct element;
struct rechenkontext;
struct variable;

using Datenbank = std::shared_ptr<tables::Database>;

// Stores the element, expressed in the unit, as the user's variable; answers the record number (0 for a
// name made only of index characters). A unit the element cannot be given in is a failure.
Result<std::int64_t> element_to_va(rechenkontext& k, const Datenbank& db, const element& e,
                                   const std::string& name, const std::string& einheit, bool fixdim,
                                   const std::string& bez, const std::string& bezrtf,
                                   const std::string& kommentar);
// Stores the record (value in the unit `dim`), choosing the display unit unless the unit is fixed.
Result<std::int64_t> va_insert(rechenkontext& k, const Datenbank& db, variable v);
Status va_init(rechenkontext& k, const Datenbank& db);
// Reads name or name[unit]; status "123elemen" for no such variable, "122elemen" for another unit.
Status element_aus_va(rechenkontext& k, const Datenbank& db, const std::string& name, element& e,
                      std::string& status);

Result<std::int64_t> co_insert(rechenkontext& k, const Datenbank& db, const variable& v,
                               const std::string& link = {});
Status co_init(rechenkontext& k, const Datenbank& db);
Result<std::string> co_pvstr(const Datenbank& db, std::int64_t satznr);
// Copies the system constant of the qc record (negative for a range constant) into the user's constants.
Result<std::int64_t> qc_to_co(rechenkontext& k, const Datenbank& db, std::int64_t qcsatznr);
Status element_aus_co(rechenkontext& k, const Datenbank& db, const std::string& name, element& e,
                      std::string& status);
Status satznr_in_co(rechenkontext& k, const Datenbank& db, const std::string& name, std::int64_t& satznr,
                    std::string& status);

// The reads keep a copy of the rows they read in the context, current while the database shows no change.
// While a speicherlesung lives, the store looks for changes once, at its first read, so that an
// evaluation reads the variables and constants as they stood when it began; the store's own writes keep
// the copy current and always look.
struct variablenkopie;
class speicherlesung {
  public:
    explicit speicherlesung(rechenkontext& k);
    ~speicherlesung();
    speicherlesung(const speicherlesung&) = delete;
    speicherlesung& operator=(const speicherlesung&) = delete;

  private:
    std::shared_ptr<variablenkopie> kopie_;
};

}  // namespace kalvera
