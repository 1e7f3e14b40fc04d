#pragma once
// What the users form lets a user do: which fields of a user row the logged-in user may enter, and whether
// a save, a delete or a new row is refused. The same rights decide at the control and again at the save
// and the delete, so that a control's state is never the only guard.

#include <QString>
#include <QStringList>
#include <optional>

namespace kalvera {

struct globale;
class nutzer;

// Whether the logged-in user may enter the field of the row with that mark.
bool nutzerfeldeingabe(const nutzer& wer, const QString& feld, const QString& zeilenmarke);

// A save of a user row as the form holds it.
struct nutzerspeichern {
    QString zeilenmarke;      // the row's mark
    bool angemeldet = false;  // the row's logged-in flag as it stands after the edit
    bool neu = false;         // not stored yet
    QStringList geaendert;    // fields changed in this edit; "kennwort" for a new password
    QString kennwort;         // the new password and its repeat, when "kennwort" changed
    QString wiederholung;
};

enum class nutzerfehler { keiner, recht, feldrecht, angemeldet, wiederholung, ohnekennwort };
// The first rule the save breaks.
nutzerfehler speichernpruefen(const nutzer& wer, const nutzerspeichern& s);
// The first rule a delete of the row breaks: recht, angemeldet, or feldrecht for the administrator's row.
nutzerfehler loeschenpruefen(const nutzer& wer, const QString& zeilenmarke, bool angemeldet);

// The message shown for a refused save or delete.
QString speichernmeldung(globale& g, nutzerfehler f);
QString loeschenmeldung(nutzerfehler f);

}  // namespace kalvera
