/*
 * Builds search keys from catalogue texts and finds positions counted from 1, with 0 for no hit.
 * The bracket rule of atpv rests on a plain n-th search, repeated on a copy with the bracket
 * content blanked when the first hit lies inside.
 */
#include "frame/services/textsuche.h"

namespace kalvera {

namespace {

constexpr QChar klammerAuf(char16_t(250));
constexpr QChar klammerZu(char16_t(251));

int nteStelle(const QString& s1, const QString& s2, int n) {
    if (s1.isEmpty() || n < 1) return 0;
    qsizetype p = -1;
    for (int i = 0; i < n; ++i) {
        // Going on one character after the last hit lets hits overlap: the second "aa" in "aaa" is
        // at position 2.
        p = s2.indexOf(s1, p + 1);
        if (p < 0) return 0;
    }
    return static_cast<int>(p) + 1;
}

}  // namespace

QString vb(bool gross, const QString& text, const QString& schluessel) {
    const QString s = text.left(240) + QLatin1Char(' ') + schluessel;
    return gross ? s.toUpper() : s;
}

QString vb4(bool gross, const QString& t1, const QString& t2, const QString& t3, const QString& t4) {
    const QString s = t1.trimmed() + QLatin1Char(' ') + t2.trimmed() + QLatin1Char(' ') + t3.trimmed() +
                      QLatin1Char(' ') + t4.trimmed();
    return gross ? s.toUpper() : s;
}

int atpv(const QString& s1, const QString& s2, int n) {
    const int stelle = nteStelle(s1, s2, n);
    if (stelle == 0) return 0;
    const qsizetype auf = s2.indexOf(klammerAuf);
    if (auf < 0) return stelle;
    const qsizetype zu = s2.indexOf(klammerZu, auf + 1);
    if (zu < 0) return stelle;
    const qsizetype p = stelle - 1;
    if (p <= auf || p >= zu) return stelle;
    QString ohneKlammerinhalt = s2;
    // Blanks instead of removal keep the positions valid: for "+" in x, code 250, "+", code 251,
    // "+" the first hit is 3, the second search gives 5.
    for (qsizetype i = auf + 1; i < zu; ++i) ohneKlammerinhalt[i] = QLatin1Char(' ');
    return nteStelle(s1, ohneKlammerinhalt, n);
}

int atlast(QChar zeichen, const QString& text) {
    qsizetype ende = text.size();
    while (ende > 0 && text.at(ende - 1) == QLatin1Char(' ')) --ende;
    const qsizetype p = text.left(ende).lastIndexOf(zeichen);
    return p < 0 ? 0 : static_cast<int>(p) + 1;
}

}  // namespace kalvera
