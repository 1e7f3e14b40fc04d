#pragma once
// One row of the working positions `positionen` and of the store `lfdposit` (the same layout), as the
// recalculation and the numbering work on it.

#include <QString>

namespace kalvera {

struct positionszeile {
    long long satznr = 0;  // record number in its table; 0 while not stored
    long long lfdnr = 0;
    int pos = 0;
    QString ckey;  // "....." text row, "9999" individual GOÄ item, "_..." GOÄ expenses
    QString postext;
    int anz = 0;
    double pkt = 0;
    double betrag = 0;
    double faktor = 0;
    double ergebnis1 = 0;
    double auslagen = 0;
    double abzugproz = 0;
    double ergebnis2 = 0;

    bool textzeile() const { return ckey == QStringLiteral("....."); }
    bool auslagenzeile() const { return ckey.startsWith(QLatin1Char('_')); }
};

}  // namespace kalvera
