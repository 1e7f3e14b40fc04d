#pragma once
// The checks of an entry page before its contact is saved. Each check runs whatever the earlier ones
// found; the answer is the code of the last failing check (0: the entry may be saved), with the
// messages and calendar openings in the order the page shows them.

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "platform/uicore/dialogs.h"

namespace kalvera {

// What the entry page holds when it is saved.
struct kontakteingabe {
    QString namen;
    QDate gebdat;          // invalid: empty
    QString kontaktdatum;  // the date picker's text, dd.mm.yyyy
    QString nf_grund;
    double nf_gebuehr = 0;
    int jahr = 0;  // the record's two-digit billing year
    long long plz = 0;
    bool m = false;
    bool w = false;
};

struct pruefschritt {
    enum class art { meldung, kalender, fokusgebuehrengrund };
    art was = art::meldung;
    ui::Message meldung;  // art::meldung
    QDate datum;          // art::kalender: the date the calendar opens on
};

struct pruefergebnis {
    int code = 0;
    std::vector<pruefschritt> schritte;
    // The fee fields afterwards: a child pays no emergency fee.
    double nf_gebuehr = 0;
    QString nf_grund;
};

// `plzbekannt` answers whether the postcode stands in the postcode table.
pruefergebnis datenfehler(const kontakteingabe& e, const QDate& heute,
                          const std::function<bool(long long)>& plzbekannt);

// The contact date of the picker's text; invalid when it is no date.
QDate kontaktdatumaus(const QString& text);

}  // namespace kalvera
