#pragma once
// Bitmap conversion through the image library and the gzip copies of bitmaps ("pgz").

#include <QByteArray>
#include <QString>

#include "platform/result.h"

namespace kalvera {

// The 58 bytes of a 1 x 1 white bitmap with 24 bits per pixel.
QByteArray leeresBitmap();

// Converts a bitmap into "BMP", "GIF", "JPG" (quality 75), "PNG" or "TIFF" (any case). Without a target the
// picture goes beside the bitmap under its own name in lower case; a given target is used as it stands. The
// written file is the target, "." and the first three letters of the type as the caller wrote it.
Result<QString> bmp_to_grafik(const QString& bitmapdatei, const QString& typ, const QString& zielname = {});

// Name of the compressed copy: the file name in lower case with the extension "pgz"; and back with "bmp".
QString pgzName(const QString& datei);
QString bmpName(const QString& pgzdatei);

// Writes the gzip copy (level 9) of a file and answers its name.
Result<QString> bmp_to_pgz(const QString& bitmapdatei);
// Writes the bitmap back from its gzip copy and answers its name.
Result<QString> pgzEntpacken(const QString& pgzdatei);

}  // namespace kalvera
