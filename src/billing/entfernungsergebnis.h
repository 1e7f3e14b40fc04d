#pragma once
// The distance that the look-up page leaves on the maker's FTP server: a small XML result file with the
// distance in metres as the content of "<meter>". `hlocalresult` fetches it (a bounded number of tries),
// reads it, and answers the distance in kilometres for the distance field of the contact being entered.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace kalvera {

struct ftpumgebung;

// The distances the distance field can hold; a result outside is refused.
inline constexpr double kEntfernungMaxKm = 1000.0;

struct entfernungslesung {
    QStringList zeilen;        // the file's lines, each cut at 80 characters (the rows of the reading table)
    bool gefunden = false;     // a line holding "<meter>"
    double km = -1;            // the distance; -1 when none was found or it was refused
    bool unplausibel = false;  // a number was found, but none from 0 to kEntfernungMaxKm
};

// The first line holding "<meter>": the text between its first ">" and its first "</", a number of
// metres, divided by 1000.
entfernungslesung entfernung_lesen(const QByteArray& inhalt);

// The local copy of the result file: one per running program, in the machine's folder for temporary
// files, so that two programs never read each other's result.
QString hlocal_lokaldatei(qint64 prozess);

struct hlocalresult_einstellungen {
    QString webdatei = QStringLiteral("/kalvera.xml");  // the result file's path on the server
    QString lokaldatei;                                 // empty: hlocal_lokaldatei of this program
    int versuche = 30;                                  // fetches before giving up
    int pauseMs = 100;                                  // the wait window between two fetches
    int hoechstdauerMs = 10000;                         // the fetches end after this time in any case
};

// The distance in kilometres, or -1 when there is none (the distance field is then left as it is).
// With `ftp_is_ok` false nothing is fetched. `zeilen_zeigen` shows the read lines for inspection when
// they hold no distance.
double hlocalresult(ftpumgebung& u, bool ftp_is_ok, const hlocalresult_einstellungen& e = {},
                    const std::function<void(const QStringList&)>& zeilen_zeigen = {});

}  // namespace kalvera
