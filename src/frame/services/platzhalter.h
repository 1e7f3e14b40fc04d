#pragma once
// Placeholder files of the program folder: an empty picture for picture controls and an empty page for
// the HTML panel, written at every start.

#include <QByteArray>
#include <QString>

#include "platform/result.h"

namespace kalvera {

// Writes pv_leer.bmp, its GIF copy pv_leer.gif and pv_leer.htm into the folder.
Status pv_leer_bmp_gif(const QString& programmordner);
// Writes the three bytes "HTM" into pv_leer.htm.
Status pv_leer_htm(const QString& programmordner);

// Registering an automation control has no counterpart here: the controls are part of the program. Kept
// so that the start sequence keeps its steps; it reports nothing.
inline void registrierung(const QString& /*datei*/, bool /*melden*/ = false) {}

}  // namespace kalvera
