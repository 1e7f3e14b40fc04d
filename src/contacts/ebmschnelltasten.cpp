/*
 * Holds the table of quick keys and turns a key press into calls on ebmauswahl.
 * schnelltastedruecken looks the key's code up there, reports a missing one in a message, and
 * hands the decision on the take-over back to its caller, who carries it out. The travel-fee key
 * stays outside the table because its search prefix depends on the hour.
 */
#include "contacts/ebmschnelltasten.h"

#include "contacts/ebmauswahl.h"

namespace kalvera {

namespace {

ui::Message fehltimkatalog(const QString& code) {
    ui::Message m;
    m.text = code + QStringLiteral(
                        " fehlt im EBM-Katalog!\r\nNachtragen unter Datenservice -> EBM-Ziffer bearbeiten.");
    m.title = QStringLiteral("EBM-Schnelltaste");
    m.icon = ui::Icon::Exclamation;
    m.explains = true;
    return m;
}

}  // namespace

const std::vector<ebmschnelltaste>& ebmschnelltasten() {
    // Built once on the first call and constant afterwards, so an index or reference to an entry
    // stays valid. Captions drop a leading zero that the code keeps: the key 1210 looks up 01210.
    static const std::vector<ebmschnelltaste> tasten = {
        {"Command3", QStringLiteral("1210"), QStringLiteral("01210"), true, {}},
        {"Command4", QStringLiteral("1212"), QStringLiteral("01212"), true, {}},
        {"Command5", QStringLiteral("1216"), QStringLiteral("01216"), true, {}},
        {"Command6", QStringLiteral("1218"), QStringLiteral("01218"), true, {}},
        {"Command7", QStringLiteral("1413"), QStringLiteral("01413"), true, {}},
        {"Command8", QStringLiteral("1418"), QStringLiteral("01418"), true, {}},
        {"Command11", QStringLiteral("1440"), QStringLiteral("01440"), true, {}},
        {"Command9", QStringLiteral("2100"), QStringLiteral("02100"), true, {}},
        {"Command10", QStringLiteral("2300"), QStringLiteral("02300"), true, {}},
        {"Command13", QStringLiteral("32030"), QStringLiteral("32030"), true, {}},
        {"Command14", QStringLiteral("1205"), QStringLiteral("01205"), false,
         QStringLiteral("Abkl.-pausch. Sprechzeit (4,74)")},
        {"Command15", QStringLiteral("1207"), QStringLiteral("01207"), false,
         QStringLiteral("Abkl.-pausch.Unzeit (8,42)")},
        {"Command16", QStringLiteral("1223"), QStringLiteral("01223"), true,
         QStringLiteral("Zuschlag zu 1210 def. Erkrankung")},
        {"Command17", QStringLiteral("1224"), QStringLiteral("01224"), true,
         QStringLiteral("Zuschlag zu 1212 def. Erkrankung")},
        {"Command18", QStringLiteral("1226"), QStringLiteral("01226"), true,
         QStringLiteral("Zuschlag zu 1210/1212  Kommunikationsstörung")},
    };
    return tasten;
}

bool schnelltastedruecken(const ebmschnelltaste& taste, ebmauswahl& auswahl, std::optional<double> punkte1210,
                          ui::Dialogs& dialoge) {
    if (!auswahl.eingabe(taste.code, taste.automatik)) {
        dialoge.messageBox(fehltimkatalog(taste.code));
        return false;
    }
    // Reached once eingabe has found the code, so the points go to a row that exists.
    if (taste.code == QStringLiteral("01210") && punkte1210) auswahl.vorgabepunkte(taste.code, *punkte1210);
    return taste.automatik;
}

wegegeldsuche ebmwegegeldsuche(int stunde) {
    // Both ends count: 8 and 19 search 4022, while 7 and 20 search 40228.
    if (stunde >= 8 && stunde <= 19) return {QStringLiteral("4022"), QStringLiteral("4022..")};
    return {QStringLiteral("40228"), QStringLiteral("40228..")};
}

void wegegeldtastedruecken(int stunde, ebmauswahl& auswahl, ui::Dialogs& dialoge) {
    const wegegeldsuche w = ebmwegegeldsuche(stunde);
    // The false keeps the take-over manual, since several codes can share the prefix and the user
    // has to choose one.
    if (!auswahl.eingabe(w.praefix, false)) dialoge.messageBox(fehltimkatalog(w.praefix));
}

QString wegegeldbeschriftung(int stunde) {
    return stunde >= 8 && stunde < 20 ? QStringLiteral("4022...") : QStringLiteral("4023...");
}

}  // namespace kalvera
