#pragma once
// Switches Caps Lock off where the window system lets a program do it (X11); elsewhere nothing happens.

namespace kalvera {

void feststelltasteaus();

}  // namespace kalvera
