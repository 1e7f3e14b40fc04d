#pragma once
// What the entry pages need of the billing members of the contacts window: the points of 01210 for the
// contact date, the web look-ups of place and distance, and the distance the look-up server left. The billing
// library implements it and the program plugs it in, so that the contacts library does not depend on the
// billing one.

#include <QString>
#include <optional>

#include "platform/result.h"

namespace kalvera {

// What the look-ups take from the settings record: the practice address and the browser program (none
// for an older settings table without that field).
// The public HTML edition of the ICD-10-GM of 2011, the online catalogue of "DIMDI" unless the
// installation sets another.
inline const QString icdkatalogvorgabe =
    QStringLiteral("https://www.dimdi.de/static/de/klassifikationen/icd/icd-10-gm/kode-suche/htmlgm2011/");

struct ebmeinstellungen {
    QString plz;
    QString ort;
    QString strasse;
    std::optional<QString> browserexe;
};

class ebmdienste {
  public:
    virtual ~ebmdienste() = default;
    // Points of 01210 on the contact date (the date picker's text dd.mm.yyyy).
    virtual int modify1210(const QString& kontaktdatumstext) = 0;
    // "?" beside the place: the place on the look-up page.
    virtual Status ortsuche(const ebmeinstellungen& e, long long plz, const QString& ort) = 0;
    // "?" beside the distance: the distance from the practice on the look-up page.
    virtual Status kmpruefung(const ebmeinstellungen& e, long long plz, const QString& ort,
                              const QString& strasse, const QString& hausnr) = 0;
    // "Info(ort)": the encyclopedia article of the place.
    virtual Status ortsinfo(const ebmeinstellungen& e, const QString& ort) = 0;
    // The distance in km that the look-up server left in its result file, -1 when there is none (then the
    // distance field stays as it is). With `ftp_is_ok` false nothing is fetched.
    virtual double hlocalresult(bool ftp_is_ok) = 0;
    // The address of the online ICD-10 catalogue that "DIMDI" shows in the side panel.
    virtual QString icdkatalog() const { return icdkatalogvorgabe; }
};

}  // namespace kalvera
