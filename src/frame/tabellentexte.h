#pragma once
// The text rows from the text tables of the data folder, opened shared in the main workspace under their
// own names; they stay open there once opened.

#include <memory>

#include "frame/textquelle.h"

namespace kalvera {

namespace tables {
class Database;
}

class tabellentexte : public textquelle {
  public:
    Result<std::optional<textzeile>> suchen(globale& g, texttabelle tabelle,
                                            const QString& schluessel) override;

  private:
    std::shared_ptr<tables::Database> eigene_;  // the data folder's database while the program has none open
};

}  // namespace kalvera
