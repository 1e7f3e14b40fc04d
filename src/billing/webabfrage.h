#pragma once
// The web look-ups of the contact pages: the place and the driving distance on the look-up page of the
// program's web server, and the encyclopedia article of a place, each opened in the external browser.
// Addresses use https; every value is percent-encoded on its own before the keys join them.

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "contacts/ebmdienste.h"
#include "platform/result.h"

namespace kalvera {

namespace ui {
class Dialogs;
}

// Hosts of the two servers and the address of the online ICD catalogue (settings of the installation).
struct webziele {
    QString nachschlagehost = QStringLiteral("www.kalvera.de");
    QString lexikonhost = QStringLiteral("de.wikipedia.org");
    QString icdkatalog = icdkatalogvorgabe;
};

// The practice address of the settings record, as `xort` sends it.
struct praxisadresse {
    QString plz;
    QString ort;
    QString strasse;
};

struct abfrageteil {
    QString schluessel;
    QString wert;
};
using abfrage = std::vector<abfrageteil>;

// "?" beside the place ("Ortssuche im Internet "): the postcode right-aligned in ten characters and the
// place; `xort` the practice; `mst` 11.
abfrage ortsuche(long long plz, const QString& ort, const praxisadresse& praxis);
// "?" beside the distance ("km-Angabe im Internet prüfen "): the postcode in five digits, the place and,
// when given, street and house number.
abfrage kmpruefung(long long plz, const QString& ort, const QString& strasse, const QString& hausnr,
                   const praxisadresse& praxis);
// The article of "Info(ort)".
QString ortsartikel(const QString& ort);

QString nachschlageadresse(const webziele& ziele, const abfrage& teile);
QString lexikonadresse(const webziele& ziele, const QString& artikel);

// Starts the browser with an address. The browser is the program the settings name (`browserexe`, none
// for an older settings table without the field) when that file exists, started by its full path;
// otherwise the standard browser. A setting naming no file and a browser that does not start are
// reported.
class browserstart {
  public:
    using starter =
        std::function<Result<int>(const std::string& programm, const std::vector<std::string>& args)>;
    static inline const QString standardbrowser = QStringLiteral("firefox");

    browserstart(ui::Dialogs& dialoge, starter start) : dialoge_(dialoge), start_(std::move(start)) {}

    Status oeffnen(const QString& adresse, const std::optional<QString>& browserexe);

  private:
    ui::Dialogs& dialoge_;
    starter start_;
};

// `hlocalxkalveraruf` and `wikikalveraruf` of the contacts window.
Status hlocalxkalveraruf(browserstart& browser, const webziele& ziele, const abfrage& teile,
                         const std::optional<QString>& browserexe);
Status wikikalveraruf(browserstart& browser, const webziele& ziele, const QString& artikel,
                      const std::optional<QString>& browserexe);

}  // namespace kalvera
