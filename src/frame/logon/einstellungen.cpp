/*
 * Reads the log-on's settings from an INI file, creating folder and entries as needed, and returns
 * them as one structure. The password is handled last and separately, because it depends on the
 * key loaded from the same folder.
 */
#include "frame/logon/einstellungen.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include "frame/logon/geheimnis.h"

namespace kalvera {

anmeldeeinstellungen einstellungen_lesen(const QString& konfigordner) {
    anmeldeeinstellungen e;
    QDir().mkpath(konfigordner);
    const QString datei = QDir(konfigordner).filePath(QStringLiteral("kalvera.ini"));
    QSettings s(datei, QSettings::IniFormat);
    // Writes the default only when the entry is absent, so an entry deliberately left empty stays
    // empty.
    auto lesen = [&](const char* schluessel, const char* vorgabe) {
        const QString k = QStringLiteral("zugang/") + QLatin1String(schluessel);
        if (!s.contains(k)) s.setValue(k, QString::fromUtf8(vorgabe));
        return s.value(k).toString();
    };
    e.zugang.pv_host = lesen("pv_host", "ftp.kalvera.example");
    e.zugang.pv_user = lesen("pv_user", "kalvera");
    e.zugang.pingadresse = lesen("pingadresse", "192.0.2.10");
    e.webhost = lesen("webhost", "www.kalvera.example");
    e.nachschlagehost = lesen("nachschlagehost", "www.kalvera.de");
    e.lexikonhost = lesen("lexikonhost", "de.wikipedia.org");
    e.icdkatalog = lesen(
        "icdkatalog", "https://www.dimdi.de/static/de/klassifikationen/icd/icd-10-gm/kode-suche/htmlgm2011/");
    const QString gespeichert = lesen("pv_pass", "");
    // Without a key the password stays empty in the result and the file keeps its entry as it is.
    // A stored value that can't be decrypted also yields an empty password.
    if (auto k = geheimschluessel::laden(konfigordner); k.isOk()) {
        if (geheimschluessel::verschluesselt(gespeichert)) {
            e.zugang.pv_pass = k->entschluesseln(gespeichert).value_or(QString());
        } else {
            e.zugang.pv_pass = gespeichert;
            if (!gespeichert.isEmpty())
                s.setValue(QStringLiteral("zugang/pv_pass"), k->verschluesseln(gespeichert));
        }
    }
    // Writes the file out first, so that the permissions are set on the file as saved.
    s.sync();
    QFile::setPermissions(datei, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return e;
}

}  // namespace kalvera
