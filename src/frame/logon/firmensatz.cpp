/*
 * Turns one company record into the settings of the user object. firma_uebernehmen copies most
 * fields unchanged and derives the rest, such as squares, click times, the date text, the web
 * start folder and the paths. The language flags steer two choices from opposite ends: the last
 * true flag sets the language and the date text, the first one the web address. The access
 * addresses are formed only after host, user, password and start folder have been written.
 */
#include "frame/logon/firmensatz.h"

#include "frame/context/nutzer.h"
#include "frame/texts/datumstexte.h"

namespace kalvera {

namespace {
// The slash is added only when it is missing, so "/opt/k" and "/opt/k/" both give "/opt/k/"; an
// empty folder becomes "/".
QString mitSchraegstrich(QString p) {
    p = p.trimmed();
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}
}  // namespace

std::optional<QString> erste_sprache(const std::array<bool, 5>& flaggen) {
    for (size_t i = 0; i < flaggen.size(); ++i)
        if (flaggen[i]) return sprachen[i];
    return std::nullopt;
}

std::optional<QString> letzte_sprache(const std::array<bool, 5>& flaggen) {
    // The index is tested before it is lowered, so the unsigned counter runs from 4 to 0 and stops
    // without wrapping. With deu and fra set this gives "fra", where erste_sprache gives "deu".
    for (size_t i = flaggen.size(); i-- > 0;)
        if (flaggen[i]) return sprachen[i];
    return std::nullopt;
}

// Both limits count as inside: 0 gives 0.1 and 5 gives 5.1, while -1 and 5.5 both give 0.1.
double klickzeit(double feld) { return (feld >= 0 && feld <= 5) ? feld + 0.1 : 0.1; }

void firma_uebernehmen(nutzer& n, const firmensatz& f, const QString& aplsprache, const QDate& heute,
                       const QString& programmordner) {
    n.protokoll = f.protokoll;
    n.col_op = f.col[0];
    n.col_fu = f.col[1];
    n.col_za = f.col[2];
    n.col_di = f.col[3];
    n.col_ko = f.col[4];
    n.col_pv = f.col[5];
    n.col_va = f.col[6];
    n.col_in = f.col[7];
    n.pvfontname = f.pvfontname;
    n.autostern = f.autostern;
    n.implivar = f.implivar;
    n.debugtime = f.debugtime;
    n.save_zeit = f.save_zeit;
    n.runden = f.runden;
    n.genau = f.genau;
    n.resultapp = f.resultapp;
    n.linkerrand = f.linkerrand;
    n.kommersatz = f.kommersatz;
    n.dezgru = f.dezgru;
    n.dezgro = f.dezgro;
    // The record holds a double; the cast drops the fraction, so 80.9 becomes 80.
    n.msglen = static_cast<int>(f.msglen);
    n.funcexpo = f.funcexpo;
    n.variexpo = f.variexpo;
    n.w = f.waehrung.trimmed();
    // The squares are stored values: a later change of dezgru or dezgro does not reach them.
    n.dezgruqua = f.dezgru * f.dezgru;
    n.dezgroqua = f.dezgro * f.dezgro;
    n.ruklatime = klickzeit(f.ruklatime);
    n.dimklatime = klickzeit(f.dimklatime);

    n.pv_deu = f.pv[0];
    n.pv_eng = f.pv[1];
    n.pv_fra = f.pv[2];
    n.pv_ita = f.pv[3];
    n.pv_spa = f.pv[4];
    n.pv_deu2 = f.pv2[0];
    n.pv_eng2 = f.pv2[1];
    n.pv_fra2 = f.pv2[2];
    n.pv_ita2 = f.pv2[3];
    n.pv_spa2 = f.pv2[4];
    // With no flag set, AplSprache and datumstr keep their earlier values. The final else serves
    // "spa", the one code left after the four tests.
    if (const auto s = letzte_sprache(f.pv)) {
        n.AplSprache = *s;
        const QString t = heute.toString(QStringLiteral("dd.MM.yy"));
        if (*s == QLatin1String("deu"))
            n.datumstr = dd(t);
        else if (*s == QLatin1String("eng"))
            n.datumstr = dde(t);
        else if (*s == QLatin1String("fra"))
            n.datumstr = ddf(t);
        else if (*s == QLatin1String("ita"))
            n.datumstr = ddi(t);
        else
            n.datumstr = dds(t);
    }
    n.wwwtimeout = f.wwwtimeout;
    n.wwwversuche = f.wwwversuche;
    n.locftpdir = f.locftpdir;
    n.locftpuser = f.locftpuser;
    n.locftpserver = f.locftpserver;
    n.locftppass = f.locftppass;
    n.waehrdate = f.waehrdate;

    // the maker's web server: the company's own access data replace the installation's only as a whole
    n.pv_host = f.pv_host.trimmed();
    if (f.pv_pass.trimmed().toDouble() > 0) {
        n.pv_pass = f.pv_pass.trimmed();
        n.pv_user = f.pv_user.trimmed();
        n.pv_host = f.pv_host.trimmed();
    }
    // An aplsprache outside the five codes matches nothing and leaves pv_startdir as it was.
    for (size_t i = 0; i < sprachen.size(); ++i)
        if (aplsprache == sprachen[i]) n.pv_startdir = f.pv_std[i].trimmed();
    n.zugangsadressen_bilden();

    n.vlcok = false;

    n.progpfad = mitSchraegstrich(programmordner);
    n.beisppfad = mitSchraegstrich(programmordner);
    // progpfad already ends in a slash, so "/opt/k/" and "eng" give "/opt/k/eng/".
    n.progpfadx = n.progpfad + aplsprache + QLatin1Char('/');
    n.beisppfadx = n.beisppfad + aplsprache + QLatin1Char('/');

    for (size_t i = 0; i < f.pv.size(); ++i)
        if (f.pv[i]) {
            n.httpcom = QStringLiteral("HTTP://") + f.pv_url[i].trimmed();
            break;
        }
    if (!f.pingadresse.trimmed().isEmpty()) n.pingadresse = f.pingadresse.trimmed();
}

}  // namespace kalvera
