#pragma once
// The installation settings of the log-on, in the user's own configuration folder ("kalvera.ini"): the
// default access data of the maker's server, its web host name and the hosts of the web look-ups. A password
// among them is stored encrypted with the key of that folder.

#include <QString>

#include "frame/context/nutzer.h"

namespace kalvera {

struct anmeldeeinstellungen {
    zugangsdaten zugang;
    QString webhost;
    // the hosts of the place look-up page and of the encyclopedia that the contacts window opens, and the
    // address of the online ICD catalogue that it shows in its side panel
    QString nachschlagehost;
    QString lexikonhost;
    QString icdkatalog;
};

// Reads the settings; missing entries get the installation's defaults and are written back, a password in
// clear text is replaced by its encrypted form.
anmeldeeinstellungen einstellungen_lesen(const QString& konfigordner);

}  // namespace kalvera
