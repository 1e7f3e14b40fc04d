#pragma once
// The checks of an EBM code against the positions already present before the picker takes it over:
// the billing exclusion of 01210 and 01212, the travel-fee codes 4022.../4023..., and repeats.

#include <QString>
#include <vector>

#include "contacts/positionszeile.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

struct ebmbefund {
    enum class art {
        aufnehmen,       // no objection
        ausgeschlossen,  // show `meldung`, add no row
        nachfragen,      // ask `meldung`; Yes adds the row, No adds none
    };
    art was = art::aufnehmen;
    ui::Message meldung;
    // A travel-fee code: the picker closes after this take-over, whatever the outcome.
    bool schliesst = false;
};

bool wegegeldziffer(const QString& code);

// `code` is the catalogue code of the row to take over; `zeilen` the working positions.
ebmbefund ebmpruefen(const QString& code, const std::vector<positionszeile>& zeilen);

}  // namespace kalvera
