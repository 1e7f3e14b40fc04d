#pragma once
// The start lock file's content: a free table with the one field `zeit` and one row.

#include <QDateTime>
#include <QString>

#include "platform/result.h"

namespace kalvera {

Status sperrtabelle_schreiben(const QString& datei, const QDateTime& zeit);

}  // namespace kalvera
