#pragma once
// The text rows from the text tables of the data folder, opened shared in the main workspace through
// usesh; they stay open there once opened.

#include "frame/texts/textquelle.h"

namespace kalvera {

class tabellentexte : public textquelle {
  public:
    Result<std::optional<textzeile>> suchen(globale& g, texttabelle tabelle,
                                            const QString& schluessel) override;
};

}  // namespace kalvera
