#pragma once
// The points of 01210 for the contact being entered. They go on the contact's position row; the shared
// catalogue keeps its own value, so no contact's date changes what another workstation's picker takes.

#include <QString>

namespace kalvera {

namespace ui {
class Clock;
}

// Points of 01210 on the date of the contact being entered: the date text of the page's date picker
// (dd.mm.yyyy); today when it holds no date yet.
int modify1210(const QString& kontaktdatumstext, const ui::Clock& uhr);

}  // namespace kalvera
