#pragma once
// The demo program folder's templates: the invoice template, the integrated-care invoice template and the
// funeral-director letter template, with every placeholder, the bookmark and the shape that the billing
// fills. A practice replaces them by its own.

#include <QString>

#include "platform/result.h"

namespace kalvera {

// Writes pv_rvorlage.odt, pv_rvorlage_ok.odt and pv_rvorlage_best.odt into the folder; existing files are
// kept unless `ersetzen`.
Status demovorlagen_schreiben(const QString& ordner, bool ersetzen = false);

}  // namespace kalvera
