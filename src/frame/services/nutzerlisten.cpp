/*
 * Works on user rows already read into memory and builds counts, lists and captions from them.
 * Both lists come from one routine that differs only in whether a minimum time applies. The
 * current time and date are passed in, so one call measures all rows against the same moment.
 * Opening and reading the table is left to the callers.
 */
#include "frame/services/nutzerlisten.h"

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/texts/meldungstitel.h"
#include "frame/texts/pv_ww.h"
#include "frame/texts/texte.h"

namespace kalvera {

namespace {

// Whole minutes, with the rest cut off: 119 seconds count as 1.
qint64 minutenSeit(const QDateTime& anmeldung, const QDateTime& jetzt) {
    return anmeldung.secsTo(jetzt) / 60;
}

QString liste(const std::vector<nutzerzeile>& zeilen, const QDateTime& jetzt, bool mitMinuten, int grenze,
              bool begrenzt) {
    QStringList eintraege;
    for (const nutzerzeile& z : zeilen) {
        if (!z.angemeldet) continue;
        const qint64 minuten = minutenSeit(z.an_ab_zeit, jetzt);
        // The limit itself does not qualify: with a limit of 30, a user at 30 minutes is left out
        // and one at 31 is listed.
        if (begrenzt && minuten <= grenze) continue;
        const QString zeichen = z.nutzer.trimmed();
        eintraege << (mitMinuten
                          ? zeichen + QLatin1Char('(') + QString::number(minuten) + QStringLiteral("Min)")
                          : zeichen.leftJustified(5));
    }
    return eintraege.join(QLatin1Char(','));
}

QString kennzeichen(const globale& g) { return g.nutzer ? g.nutzer->kennzeichen : QString(); }

// Date texts of the main workspace: German order with a two-digit year.
QString datumstext(const QDate& d) {
    // An invalid date becomes empty text.
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yy")) : QString();
}

}  // namespace

int nutzerzahl(const std::vector<nutzerzeile>& zeilen) {
    int n = 0;
    for (const nutzerzeile& z : zeilen) n += z.angemeldet ? 1 : 0;
    return n;
}

QString nutzerliste(const std::vector<nutzerzeile>& zeilen, const QDateTime& jetzt, bool mitMinuten) {
    return liste(zeilen, jetzt, mitMinuten, 0, false);
}

QString abmeldeliste(const std::vector<nutzerzeile>& zeilen, const QDateTime& jetzt, bool mitMinuten,
                     int grenze) {
    return liste(zeilen, jetzt, mitMinuten, grenze, true);
}

QString nutzeran(const globale& g, int angemeldete) {
    return rtrim(kennzeichen(g)) + QLatin1Char('(') + QString::number(angemeldete) + QStringLiteral("):");
}

QString cm(const globale& g, const QString& caption) {
    const QString zeichen = kennzeichen(g).trimmed();
    if (zeichen == QLatin1String("zrk")) return QStringLiteral("(*):") + caption;
    // Before anybody is logged on there is no mark to show: the program's name, not "():".
    if (zeichen.isEmpty()) return mb_titel;
    return QLatin1Char('(') + zeichen + QStringLiteral("):") + caption;
}

bool datumtest(globale& g, const std::vector<nutzerzeile>& zeilen, const QDate& heute) {
    if (nutzerzahl(zeilen) == 0) return true;
    bool ok = true;
    for (const nutzerzeile& z : zeilen) {
        // Only the calendar day counts, so a log-on at 23:59 is stale two minutes later. A
        // logged-in row without a valid time differs from today as well and is reported with an
        // empty date.
        if (!z.angemeldet || z.an_ab_zeit.date() == heute) continue;
        pv_ww(g,
              fehlertext(g, QStringLiteral("303window"), datumstext(heute), datumstext(z.an_ab_zeit.date()),
                         z.kurz),
              2);
        // The loop goes on after a hit, so that each stale user gets a message.
        ok = false;
    }
    return ok;
}

}  // namespace kalvera
