#pragma once
// The company record `pvxfirma` as the log-on reads it, and what the log-on makes of it in the user object.

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace kalvera {

class nutzer;

// The five display languages in the order the company record's flags are tested.
inline const std::array<QString, 5> sprachen = {QStringLiteral("deu"), QStringLiteral("eng"),
                                                QStringLiteral("fra"), QStringLiteral("ita"),
                                                QStringLiteral("spa")};

struct firmensatz {
    std::array<bool, 5> pv = {};        // pv_deu ... pv_spa
    std::array<bool, 5> pv2 = {};       // pv_deu2 ... pv_spa2
    std::array<QString, 5> pv_url;      // pv_url_deu ...
    std::array<QString, 5> pv_std;      // pv_std_deu ...
    QString pv_host, pv_user, pv_pass;  // pv_pass in clear text (stored encrypted)
    QString pingadresse;
    double wwwtimeout = 0, wwwversuche = 0;
    QString locftpdir, locftpuser, locftpserver, locftppass;  // locftppass in clear text
    bool autostart = false;
    double genau = 0;
    bool runden = false;
    double dezgru = 0, dezgro = 0, msglen = 0, debugtime = 0, save_zeit = 0;
    bool protokoll = false;
    QString resultapp;
    double linkerrand = 0;
    bool kommersatz = false, funcexpo = false, variexpo = false, autostern = false, implivar = false;
    double ruklatime = 0, dimklatime = 0;
    std::array<double, 8> col = {};  // col_op, col_fu, col_za, col_di, col_ko, col_pv, col_va, col_in
    QString pvfontname;
    QString waehrung;
    std::optional<QDate> waehrdate;
    QString progpfad, beisppfad;
};

// The language of the first true flag (deu, eng, fra, ita, spa order); none when no flag is true.
std::optional<QString> erste_sprache(const std::array<bool, 5>& flaggen);
// The language of the last true flag.
std::optional<QString> letzte_sprache(const std::array<bool, 5>& flaggen);

// A key-click time of the calculator: the field plus 0.1 when it lies between 0 and 5, else 0.1.
double klickzeit(double feld);

// Copies the settings of the company record into the user object (calculator settings, languages, date
// text, web access, paths); `aplsprache` is the program's display language, `heute` today's date and
// `programmordner` the folder written into progpfad and beisppfad.
void firma_uebernehmen(nutzer& n, const firmensatz& f, const QString& aplsprache, const QDate& heute,
                       const QString& programmordner);

}  // namespace kalvera
