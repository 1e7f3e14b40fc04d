#pragma once
// The corrections of the EBM catalogue that the contacts window makes: the renaming of 01206 to 01207
// in the year 2017, and the points of 01210 for the contact being entered. The points go on the
// contact's position row; the shared catalogue keeps its own value, so no contact's date changes what
// another workstation's picker takes.

#include <QDate>
#include <QString>
#include <optional>

#include "contacts/ebmkatalog.h"

namespace kalvera {

namespace ui {
class Clock;
}

// The row to write when the window opens in the year 2017: the first code beginning with "01206",
// renamed to 01207 with its text. Nothing in other years or when there is no such code.
std::optional<ebmzeile> ebmanpassung(const ebmkatalog& katalog, const ui::Clock& uhr);

// Points of 01210 on the date of the contact being entered: the date text of the page's date picker
// (dd.mm.yyyy); today when it holds no date yet.
int modify1210(const QString& kontaktdatumstext, const ui::Clock& uhr);

}  // namespace kalvera
