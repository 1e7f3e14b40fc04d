#pragma once
// Syntax colouring of a sheet in the user's colours (the sheet's `farben`).

namespace kalvera {

class rechenblatt;

// Colours every token of the stretch [von, bis); with paritaet an opening bracket that stays open is
// black; with kommentarstopp a TAB or comment sign ends the colouring. The selection is put back.
void setcolor(rechenblatt& b, int von, int bis, bool paritaet, bool kommentarstopp);
// The operator colour for the operator and exponent characters among the n + 1 characters from p; the
// selection is left at p.
void setcolor_opex(rechenblatt& b, int p, int n);
// Colours the operand or unit expression around the cursor; imgdp tells whether the cursor lies in a unit.
void SetcolorZeile(rechenblatt& b, int s, bool& imgdp);

}  // namespace kalvera
