/*
 * Supplies the fixed column table, the message texts and the page choice for the contact list.
 * Nothing here shows a dialog or touches a table: the functions build values from their arguments,
 * and the caller displays or applies them. Numbers in the texts share one width through breite10.
 */
#include "contacts/kontaktliste.h"

namespace kalvera {

namespace {

// Pads on the left to ten characters, so 4711 gets six blanks in front; a longer number is kept
// whole, not cut.
QString breite10(long long n) { return QString::number(n).rightJustified(10); }

}  // namespace

const std::vector<listenspalte>& listenspalten() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. feld holds the table's column name, kopf the heading, and the flag locks the
    // column against typing.
    static const std::vector<listenspalte> spalten = {
        {"marke", QStringLiteral("Marke"), false},
        {"quartal", QStringLiteral("Quartal"), false},
        {"jahr", QStringLiteral("Jahr"), true},
        {"m_w", QStringLiteral("M_w"), false},
        {"dienstart", QStringLiteral("Dienstart"), false},
        {"lfdnr", QStringLiteral("Lfdnr"), true},
        {"zeitpunkt", QStringLiteral("Zeitpunkt"), true},
        {"abart", QStringLiteral("Abart"), true},
        {"kasse", QStringLiteral("Kasse"), false},
        {"namen", QStringLiteral("Namen"), false},
        {"vornamen", QStringLiteral("Vornamen"), false},
        {"gebdat", QStringLiteral("Gebdat"), false},
        {"strasse", QStringLiteral("Strasse"), false},
        {"hausnr", QStringLiteral("Hausnr"), false},
        {"plz", QStringLiteral("Plz"), false},
        {"ort", QStringLiteral("Ort"), false},
        {"km_haus", QStringLiteral("Km_haus"), false},
        {"weit_arzt", QStringLiteral("Weit_arzt"), false},
        {"vert_arzt", QStringLiteral("Vert_arzt"), false},
        {"nf_gebuehr", QStringLiteral("Nf_gebuehr"), false},
        {"nf_grund", QStringLiteral("Nf_grund"), false},
        {"diagnose", QStringLiteral("Diagnose"), false},
        {"notiz", QStringLiteral("Notiz"), false},
    };
    return spalten;
}

ui::Message loeschfrage(long long lfdnr, const QDateTime& zeitpunkt, const QString& namen,
                        const QString& vornamen) {
    ui::Message m;
    m.text = QStringLiteral("Soll die lfdnr :") + breite10(lfdnr) + QStringLiteral(" Zeit :") +
             (zeitpunkt.isValid() ? zeitpunkt.toString(QStringLiteral("dd.MM.yy hh:mm:ss")) : QString()) +
             QStringLiteral("\r\n") + namen.trimmed() + QLatin1Char(',') + vornamen.trimmed() +
             QStringLiteral("\r\ngelöscht werden?");
    m.title = QStringLiteral("Kalvera-APK löschen");
    m.buttons = ui::Buttons::YesNo;
    m.icon = ui::Icon::Question;
    return m;
}

ui::Message loeschmeldung(long long lfdnr) {
    ui::Message m;
    m.text = QStringLiteral("lfdnr=") + breite10(lfdnr) + QStringLiteral(" wurde gelöscht");
    m.title = QStringLiteral("kalvera-APK löschen");
    m.timeoutMs = 1;
    return m;
}

// The comparison ignores surrounding blanks but not case: "E " gives 2, while "e" and an empty
// kind give 3.
int detailsseite(const QString& abart) { return abart.trimmed() == QStringLiteral("E") ? 2 : 3; }

QString detailswartetext(std::int64_t satznr, int seite) {
    // The page number is padded like the record number, so page 2 appears as nine blanks and the
    // digit.
    return QStringLiteral("Kontaktsatz Nr ") + breite10(satznr) + QStringLiteral(" wurde gesichert. ACTP=") +
           breite10(seite);
}

}  // namespace kalvera
