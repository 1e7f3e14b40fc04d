#pragma once
// Who is logged in: counts and lists of the users table, the stale log-on test, captions with the user mark.

#include <QDateTime>
#include <QString>
#include <vector>

namespace kalvera {

struct globale;

// A row of the users table as these procedures read it, in table order; deleted rows are not among them.
struct nutzerzeile {
    QString nutzer;  // user mark
    bool angemeldet = false;
    QDateTime an_ab_zeit;  // time of the last log-on or log-off
    QString kurz;          // short name
};

int nutzerzahl(const std::vector<nutzerzeile>& zeilen);

// The logged-in users joined by ",": with minutes "<mark>(<minutes since the log-on>Min)", without the mark
// padded to five characters. Empty when nobody is logged in.
QString nutzerliste(const std::vector<nutzerzeile>& zeilen, const QDateTime& jetzt, bool mitMinuten);
// The same restricted to users logged in for more than `grenze` minutes.
QString abmeldeliste(const std::vector<nutzerzeile>& zeilen, const QDateTime& jetzt, bool mitMinuten,
                     int grenze);

// "<user mark>(<number of logged-in users>):".
QString nutzeran(const globale& g, int angemeldete);

// A caption with the user mark: "(<mark>):" + caption, "(*):" + caption for the maintenance mark "zrk".
QString cm(const globale& g, const QString& caption);

// False when a logged-in user logged on another day than today; each such user is shown with message
// "303window".
bool datumtest(globale& g, const std::vector<nutzerzeile>& zeilen, const QDate& heute);

}  // namespace kalvera
