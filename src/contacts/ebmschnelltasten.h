#pragma once
// The quick keys of the EBM page for the codes the on-call service bills most, and the travel-fee key
// 4022/4023. Each opens the picker on its code; most take the code over at once.

#include <QString>
#include <optional>
#include <vector>

#include "platform/uicore/dialogs.h"

namespace kalvera {

class ebmauswahl;

struct ebmschnelltaste {
    const char* name;  // control name
    QString beschriftung;
    QString code;
    bool automatik;
    QString tooltip;
};

// In the order the page shows them; the travel-fee key is not among them (ebmwegegeldsuche).
const std::vector<ebmschnelltaste>& ebmschnelltasten();

// Presses a quick key: opens the picker on its code. The key "1210" gives the row of 01210 the points
// that hold on the contact date (`punkte1210`; without them the catalogue's). A code missing from the
// catalogue is taken over by no key: the user is told so and the picker stays open for a choice by hand.
// Answers whether the picker is to take the code over now.
bool schnelltastedruecken(const ebmschnelltaste& taste, ebmauswahl& auswahl, std::optional<double> punkte1210,
                          ui::Dialogs& dialoge);

// The travel-fee key: opens the picker on the first code beginning with "4022" by day (8 to 19 h), with
// "40228" at other hours; the caption it takes meanwhile.
struct wegegeldsuche {
    QString praefix;
    QString beschriftung;
};
wegegeldsuche ebmwegegeldsuche(int stunde);
void wegegeldtastedruecken(int stunde, ebmauswahl& auswahl, ui::Dialogs& dialoge);

// Caption of the travel-fee key after the hour or minute of the page changed.
QString wegegeldbeschriftung(int stunde);

}  // namespace kalvera
