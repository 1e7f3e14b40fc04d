/*
 * Checks typed dates and lays out the month sheet of a date picker. datumvervollstaendigen splits
 * the input at its first two dots, completes the year, then reads all three parts back out of the
 * completed text and lets QDate decide whether the day exists; a refusal comes back as a note
 * instead of a date. tagestexte and tagesfarben use the same cell numbering, so that a text and
 * its colour meet in the same cell.
 */
#include "frame/texts/kalenderblatt.h"

namespace kalvera {

namespace {

QString rtrim(const QString& s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

// A day or month part: digits, blanks around them allowed.
int zahlteil(const QString& s) {
    // The answer -1 means not a number: empty, longer than four characters, or with something
    // other than digits inside.
    const QString t = s.trimmed();
    if (t.isEmpty() || t.size() > 4) return -1;
    for (QChar c : t)
        if (!c.isDigit()) return -1;
    return t.toInt();
}

QString falsch(const QString& text) { return QStringLiteral("falsches Datum ! >>>") + rtrim(text) + "<<<"; }

}  // namespace

datumpruefung datumvervollstaendigen(const QString& eingabe, int aktuellesjahr) {
    datumpruefung r;
    r.text = eingabe;
    const int p1 = eingabe.indexOf('.');
    const int p2 = p1 < 0 ? -1 : eingabe.indexOf('.', p1 + 1);
    if (p1 < 0 || p2 < 0 || eingabe.trimmed().size() < 4) {
        r.hinweis = falsch(eingabe);
        return r;
    }
    const QString kopf = eingabe.left(p2 + 1);
    const QString jahr = rtrim(eingabe.mid(p2 + 1));
    QString text;
    switch (jahr.size()) {
        case 0:
            text = kopf + QStringLiteral("%1").arg(aktuellesjahr, 4, 10, QChar('0'));
            break;
        case 1:
            text = kopf + "200" + jahr;
            break;
        case 2:
            // "49" gives 2049, "50" gives 1950. toInt makes 0 of a text that is no number, hence
            // the second test; such a year is refused further down.
            text = kopf + (jahr.toInt() < 50 && zahlteil(jahr) >= 0 ? "20" : "19") + jahr;
            break;
        case 3:
            text = kopf + "0" + jahr;
            break;
        case 4:
            if (jahr.startsWith(QStringLiteral("00"))) {
                r.hinweis = QStringLiteral("Datum erst ab 100 n.Christi möglich !");
                return r;
            }
            text = kopf + jahr;
            break;
        default:
            // More than four characters: left as typed, j stays -1 below, and the date is refused.
            text = eingabe;
            break;
    }
    r.text = text;
    // Only the part after the second dot has changed, so p1 and p2 still fit the completed text.
    const int tag = zahlteil(text.left(p1));
    const int monat = zahlteil(text.mid(p1 + 1, p2 - p1 - 1));
    const QString jahrtext = rtrim(text.mid(p2 + 1));
    int j = -1;
    if (jahrtext.size() == 4 && zahlteil(jahrtext) >= 0) j = jahrtext.toInt();
    const QDate d(j, monat, tag);
    if (tag < 0 || monat < 0 || j < 100 || !d.isValid()) {
        r.hinweis = falsch(text);
        return r;
    }
    r.gueltig = true;
    r.datum = d;
    r.text = datumstext(d);
    return r;
}

QString datumstext(const QDate& d) {
    return QStringLiteral("%1.%2.%3")
        .arg(d.day(), 2, 10, QChar('0'))
        .arg(d.month(), 2, 10, QChar('0'))
        .arg(d.year(), 4, 10, QChar('0'));
}

monatsblatt tagestexte(int jahr, int monat) {
    monatsblatt z;
    const QDate erster(jahr, monat, 1);
    const int c1 = erster.dayOfWeek();
    const int tage = erster.daysInMonth();
    for (int zeile = 0; zeile < 6; ++zeile)
        for (int spalte = 0; spalte < 7; ++spalte) {
            const int platz = 7 * zeile + spalte + 1;
            // March 2024 begins on a Friday, c1 = 5: cell 5 holds day 1 and cell 35 day 31. Even
            // 31 days from a Sunday on end at cell 37 of 42.
            const int tag = platz - c1 + 1;
            if (platz >= c1 && tag <= tage) z[zeile][spalte] = QStringLiteral("%1").arg(tag, 2);
        }
    return z;
}

monatsfarben tagesfarben(const QDate& datum) {
    monatsfarben f;
    const int c1 = QDate(datum.year(), datum.month(), 1).dayOfWeek();
    for (int zeile = 0; zeile < 6; ++zeile)
        for (int spalte = 0; spalte < 7; ++spalte) {
            const int platz = 7 * zeile + spalte + 1;
            const int tag = platz - c1 + 1;
            // Tested first, so a chosen Sunday is blue and not red.
            if (platz >= c1 && tag == datum.day())
                f[zeile][spalte] = tagesfarbe::blau;
            else if (spalte == 6 && platz >= c1)
                f[zeile][spalte] = tagesfarbe::rot;
            else
                f[zeile][spalte] = tagesfarbe::schwarz;
        }
    return f;
}

QString monatstitel(const QDate& d) {
    if (!d.isValid()) return {};
    static const char* const namen[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    return QString::fromUtf8(namen[d.month() - 1]) + " " +
           QStringLiteral("%1").arg(d.year(), 4, 10, QChar('0'));
}

}  // namespace kalvera
