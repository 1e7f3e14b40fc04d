#include "frame/nutzer.h"

#include "frame/globale.h"
#include "frame/sitzung.h"

namespace kalvera {

nutzer::nutzer() { Init(); }
nutzer::nutzer(const zugangsdaten& vorgabe) { Init(vorgabe); }
nutzer::~nutzer() = default;

void nutzer::Init(const zugangsdaten& vorgabe) {
    pv_host = vorgabe.pv_host;
    pv_user = vorgabe.pv_user;
    pv_pass = vorgabe.pv_pass;
    pingadresse = vorgabe.pingadresse;
    tempverz = templw + QStringLiteral("/temp/");
    dezgruqua = dezgru * dezgru;
    dezgroqua = dezgro * dezgro;
    datumstr = QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
    zugangsadressen_bilden();
    httpcom = QStringLiteral("HTTP://") + pv_host;
}

void nutzer::zugangsadressen_bilden() {
    ftpcom = QStringLiteral("FTP://") + pv_user + QStringLiteral("@") + pv_host + QStringLiteral("/");
    ftpweb = ftpcom + QStringLiteral("web");
}

bool nutzer::autorisiert(int pos) const {
    if (kennzeichen.trimmed() == Administrator) return true;
    if (pos < 1 || pos > rechte.size()) return false;
    return rechte.at(pos - 1) != QLatin1Char(' ');
}

bool nutzer::anmelden(globale& g, anmeldung& form) {
    form.ausfuehren(g, *this);
    return angemeldet;
}

}  // namespace kalvera
