/*
 * Builds look-up addresses from contact data and starts an external browser on them. The query
 * functions return ordered key and value pairs in plain text; encoding happens when an address is
 * assembled, so values must not arrive encoded already. The two functions at the end join an
 * address builder to the browser start, which picks the program, reports problems in a dialog and
 * leaves the start itself to an injected function.
 */
#include "billing/webabfrage.h"

#include <QFileInfo>

#include "platform/text/urlencode.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

// 1234 becomes 01234; a text longer than five characters is left uncut.
QString plzfuenf(const QString& plz) { return plz.trimmed().rightJustified(5, QLatin1Char('0')); }

abfrageteil praxisteil(const praxisadresse& p) {
    return {QStringLiteral("xort"),
            plzfuenf(p.plz) + QLatin1Char(' ') + p.ort.trimmed() + QLatin1Char(' ') + p.strasse.trimmed()};
}

// Works on the UTF-8 bytes, so an umlaut turns into two encoded bytes.
std::string enc(const QString& s) { return text::percentEncode(s.toUtf8().toStdString()); }

}  // namespace

abfrage ortsuche(long long plz, const QString& ort, const praxisadresse& praxis) {
    // Postcode 1234 gets six leading blanks here, while the practice part pads its own with zeros.
    return {
        {QStringLiteral("ort"), QString::number(plz).rightJustified(10) + QLatin1Char(' ') + ort.trimmed()},
        praxisteil(praxis),
        {QStringLiteral("mst"), QStringLiteral("11")}};
}

abfrage kmpruefung(long long plz, const QString& ort, const QString& strasse, const QString& hausnr,
                   const praxisadresse& praxis) {
    QString patient = plzfuenf(QString::number(plz)) + QLatin1Char(' ') + ort.trimmed() + QLatin1Char(' ');
    // A house number without a street is left out; the text then ends with the blank after the
    // place.
    if (!strasse.trimmed().isEmpty()) patient += strasse.trimmed() + QLatin1Char(' ') + hausnr.trimmed();
    return {
        {QStringLiteral("ort"), patient}, praxisteil(praxis), {QStringLiteral("mst"), QStringLiteral("11")}};
}

QString ortsartikel(const QString& ort) {
    const QString o = ort.trimmed();
    // Matches the name anywhere in the text, so a place with an addition to its name leads to the
    // same article.
    return o.contains(QStringLiteral("Sarnheim")) ? QStringLiteral("Sarnheim (Virla)") : o;
}

QString nachschlageadresse(const webziele& ziele, const abfrage& teile) {
    text::Query q;
    for (const auto& t : teile) q.add(t.schluessel.toStdString(), t.wert.toUtf8().toStdString());
    return QStringLiteral("https://") + ziele.nachschlagehost.trimmed() +
           QStringLiteral("/hlocalxkalvera.php?") + QString::fromStdString(q.str());
}

QString lexikonadresse(const webziele& ziele, const QString& artikel) {
    return QStringLiteral("https://") + ziele.lexikonhost.trimmed() + QStringLiteral("/wiki/") +
           QString::fromStdString(enc(artikel));
}

Status browserstart::oeffnen(const QString& adresse, const std::optional<QString>& browserexe) {
    QString programm = standardbrowser;
    // No setting at all goes to the standard browser without a message. An empty entry, a folder
    // or a missing file is reported first, and then the start goes on with the standard browser.
    if (browserexe) {
        const QString pfad = browserexe->trimmed();
        if (QFileInfo(pfad).isFile()) {
            programm = pfad;
        } else {
            ui::Message m;
            m.text = QStringLiteral("Fehlerhafte Browsereintragung\r\n->Schaltfläche Einstellungen");
            m.title = QStringLiteral("Browsertest");
            m.timeoutMs = 1;
            m.explains = true;
            dialoge_.messageBox(m);
        }
    }
    // The address is an argument of its own, kept apart from the program path, which may contain
    // blanks.
    const Result<int> r = start_(programm.toStdString(), {adresse.toStdString()});
    if (!r) {
        ui::Message m;
        m.text = QStringLiteral("Der Browser konnte nicht gestartet werden:\r\n") + programm;
        m.title = QStringLiteral("Browsertest");
        m.icon = ui::Icon::Exclamation;
        m.explains = true;
        dialoge_.messageBox(m);
        return r.status();
    }
    return Status::ok();
}

Status hlocalxkalveraruf(browserstart& browser, const webziele& ziele, const abfrage& teile,
                         const std::optional<QString>& browserexe) {
    return browser.oeffnen(nachschlageadresse(ziele, teile), browserexe);
}

Status wikikalveraruf(browserstart& browser, const webziele& ziele, const QString& artikel,
                      const std::optional<QString>& browserexe) {
    return browser.oeffnen(lexikonadresse(ziele, artikel), browserexe);
}

}  // namespace kalvera
