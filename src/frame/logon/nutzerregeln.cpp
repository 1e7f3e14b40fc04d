/*
 * Decides what the logged-in user may change in a user row, and words the refusals.
 * nutzerfeldeingabe answers for a single field; speichernpruefen applies it to each changed field
 * before testing the row as a whole. The functions keep no state and return the first broken rule,
 * so the order of the tests decides which message is shown.
 */
#include "frame/logon/nutzerregeln.h"

#include "frame/context/nutzer.h"
#include "frame/texts/texte.h"

namespace kalvera {

namespace {
bool istadministrator(const nutzer& wer) { return wer.kennzeichen.trimmed() == Administrator; }
bool eigenezeile(const nutzer& wer, const QString& marke) {
    return marke.trimmed() == wer.kennzeichen.trimmed();
}
}  // namespace

bool nutzerfeldeingabe(const nutzer& wer, const QString& feld, const QString& zeilenmarke) {
    const QString f = feld.toLower();
    if (f == QLatin1String("templw")) return true;
    if (f == QLatin1String("kennwort")) return wer.autorisiert(1) || eigenezeile(wer, zeilenmarke);
    if (f == QLatin1String("rechte") || f == QLatin1String("kurz")) return wer.autorisiert(1);
    // Right 1 is not enough here: only the user with the administrator's mark may set or clear the
    // flag.
    if (f == QLatin1String("angemeldet")) return istadministrator(wer);
    // the mark, the hash and the log-on bookkeeping are never typed
    return false;
}

nutzerfehler speichernpruefen(const nutzer& wer, const nutzerspeichern& s) {
    // The mark is otherwise closed to entry, but a new row has to bring one.
    const bool neuekennung = s.neu && wer.autorisiert(1);
    for (const QString& feld : s.geaendert) {
        if (neuekennung && feld == QLatin1String("nutzer")) continue;
        if (!nutzerfeldeingabe(wer, feld, s.zeilenmarke)) return nutzerfehler::feldrecht;
    }
    // A user's own row is normally flagged as logged in, so the test below would keep him from
    // changing his own password. The field rights above have already been applied to both exempt
    // rows.
    const bool frei = eigenezeile(wer, s.zeilenmarke) || s.zeilenmarke.trimmed() == Administrator;
    if (!frei) {
        if (!wer.autorisiert(1)) return nutzerfehler::recht;
        if (s.angemeldet) return nutzerfehler::angemeldet;
    }
    const bool kennwortneu = s.geaendert.contains(QStringLiteral("kennwort"));
    if (kennwortneu && s.kennwort != s.wiederholung) return nutzerfehler::wiederholung;
    // A stored row may be saved without touching its password; a new one needs a password that is
    // not blank.
    if (s.neu && (!kennwortneu || s.kennwort.trimmed().isEmpty())) return nutzerfehler::ohnekennwort;
    return nutzerfehler::keiner;
}

nutzerfehler loeschenpruefen(const nutzer& wer, const QString& zeilenmarke, bool angemeldet) {
    if (!wer.autorisiert(1)) return nutzerfehler::recht;
    // Tested before the mark, so a logged-in administrator's row is reported as angemeldet.
    if (angemeldet) return nutzerfehler::angemeldet;
    if (zeilenmarke.trimmed() == Administrator) return nutzerfehler::feldrecht;
    return nutzerfehler::keiner;
}

QString speichernmeldung(globale& g, nutzerfehler f) {
    switch (f) {
        case nutzerfehler::recht:
            return ct(g, QStringLiteral("390"));
        case nutzerfehler::feldrecht:
            return QStringLiteral("Sie haben keine Rechte für diese Funktion!");
        case nutzerfehler::angemeldet:
            return QStringLiteral("Ein angemeldeter Nutzer kann nur vom Administrator geändert werden!");
        case nutzerfehler::wiederholung:
            return QStringLiteral("Kennwort und Kennwortwiederholung stimmen nicht überein!");
        case nutzerfehler::ohnekennwort:
            return QStringLiteral("Ein neuer Nutzer braucht ein Kennwort!");
        case nutzerfehler::keiner:
            break;
    }
    return {};
}

QString loeschenmeldung(nutzerfehler f) {
    switch (f) {
        case nutzerfehler::recht:
            return QStringLiteral("Sie haben keine Rechte zum Löschen eines Nutzers!");
        case nutzerfehler::angemeldet:
            return QStringLiteral("Ein angemeldeter Nutzer kann nicht gelöscht werden!");
        case nutzerfehler::feldrecht:
            return QStringLiteral("Der Nutzer ") + Administrator +
                   QStringLiteral(" kann nicht gelöscht werden!");
        // loeschenpruefen does not return the two password errors, and keiner needs no text.
        default:
            break;
    }
    return {};
}

}  // namespace kalvera
