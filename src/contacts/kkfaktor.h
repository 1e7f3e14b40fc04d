#pragma once
// The private insurer's GOÄ multiplier as the contacts window carries it in `ckkfaktor`.

#include <QString>

namespace kalvera {

// Five characters with three decimals and a decimal comma ("2,300", "1,900"); a multiplier of 10 or more
// keeps as many decimals as fit in the five characters ("10,50").
QString kkfaktortext(double faktor);

// The multiplier when the insurer is not known: the standard one.
inline const QString kkfaktorstandard = QStringLiteral("2,300");

}  // namespace kalvera
