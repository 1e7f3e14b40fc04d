#pragma once
// The text rows as the program carries them (the seed rows of src/daten), answered without a table.

#include <QHash>

#include "frame/textquelle.h"

namespace kalvera {

class seedtexte : public textquelle {
  public:
    seedtexte();
    Result<std::optional<textzeile>> suchen(globale& g, texttabelle tabelle,
                                            const QString& schluessel) override;

  private:
    QHash<QString, textzeile> ct_, tt_, me_;
};

}  // namespace kalvera
