/*
 * Derives the user object's dependent settings and answers its rights queries. Both constructors
 * run Init, which takes over the access data before it computes the rest.
 */
#include "frame/context/nutzer.h"

#include "frame/context/globale.h"

namespace kalvera {

nutzer::nutzer() { Init(); }
nutzer::nutzer(const zugangsdaten& vorgabe) { Init(vorgabe); }
nutzer::~nutzer() = default;

void nutzer::zugangsvorgabe(const zugangsdaten& vorgabe) {
    pv_host = vorgabe.pv_host;
    pv_user = vorgabe.pv_user;
    pv_pass = vorgabe.pv_pass;
    pingadresse = vorgabe.pingadresse;
    // Reads pv_user and pv_host, so it must follow their assignment.
    zugangsadressen_bilden();
    httpcom = QStringLiteral("HTTP://") + pv_host;
}

void nutzer::Init(const zugangsdaten& vorgabe) {
    zugangsvorgabe(vorgabe);
    tempverz = templw + QStringLiteral("/temp/");
    // With the defaults the squares are 0.0001 and 1e14; they do not follow later changes of
    // dezgru or dezgro.
    dezgruqua = dezgru * dezgru;
    dezgroqua = dezgro * dezgro;
    datumstr = QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
}

void nutzer::zugangsadressen_bilden() {
    ftpcom = QStringLiteral("FTP://") + pv_user + QStringLiteral("@") + pv_host + QStringLiteral("/");
    ftpweb = ftpcom + QStringLiteral("web");
}

bool nutzer::autorisiert(int pos) const {
    if (kennzeichen.trimmed() == Administrator) return true;
    // With rechte "X X", positions 1 and 3 are granted, 2 is blank and 4 lies outside.
    if (pos < 1 || pos > rechte.size()) return false;
    return rechte.at(pos - 1) != QLatin1Char(' ');
}

}  // namespace kalvera
