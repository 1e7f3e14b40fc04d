#pragma once
// The field rules of the EBM contact page: the minute that wraps into the hour, the birth date's
// century, the doctor name copy, the default postcode and the text of the last diagnosis from the
// patient history.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kalvera {

struct uhrzeit {
    int stunde = 0;
    int minute = 0;
    friend bool operator==(const uhrzeit&, const uhrzeit&) = default;
};

// After a change of the minute: 60 or more becomes 0 with the next hour, below 0 becomes 55 with the
// hour before (the date stays).
uhrzeit minutenueberlauf(uhrzeit z);

// On leaving the birth date: a year after the current one is moved back by 100 years.
QDate geburtsdatumkorrigiert(const QDate& gebdat, const QDate& heute);

// "_=_": one doctor name into the empty other field.
struct aerztenamen {
    QString weiterarzt;
    QString vertragsarzt;
    friend bool operator==(const aerztenamen&, const aerztenamen&) = default;
};
aerztenamen namensgleichsetzung(aerztenamen a);

// The postcode typed into the empty postcode field when it gets the focus; nothing when it is filled.
// (An empty field of a numeric postcode shows 0.)
bool plzvorgabenoetig(const QString& plztext);

// " wird ", " wird heute " or " ist ", the years (today's year less the birth year) and " Jahre alt".
QString alterstext(const QDate& gebdat, const QDate& heute);

// The diagnosis after "...?": the last contact of the history with its time stamp and the age text,
// its diagnosis, a dash line and the contact's diagnosis so far.
QString letztediagnose(const QDateTime& historienzeitpunkt, const QString& historiendiagnose,
                       const QDate& gebdat, const QString& bisherigediagnose, const QDate& heute);

}  // namespace kalvera
