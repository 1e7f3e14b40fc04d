#pragma once
// Which program the desktop opens ".doc" files with: the default application of the MIME type
// application/msword, from the desktop's mimeapps.list files and the installed applications' cache.

#include <QString>
#include <QStringList>
#include <optional>

namespace kalvera {

// The desktop file name ("libreoffice-writer.desktop") registered for ".doc"; none when nothing is.
// `konfigordner` and `datenordner` default to the XDG search folders.
std::optional<QString> textverarbeitung_suchen(const QStringList& konfigordner = {},
                                               const QStringList& datenordner = {});

// The version digit: the last character of the name without ".desktop" read as a number (0 when it is not
// a digit).
int textverarbeitung_version(const QString& desktopdatei);

}  // namespace kalvera
