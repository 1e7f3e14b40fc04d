#pragma once
// The common title of the program's message boxes.

#include <QString>

namespace kalvera {

inline const QString mb_titel = QStringLiteral("Kalvera");

}  // namespace kalvera
