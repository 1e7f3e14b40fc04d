/*
 * Finds the desktop file registered for application/msword and reads a version digit from such a
 * name. textverarbeitung_suchen goes through the configuration folders and then the data folders,
 * gives eintrag one file at a time with the sections that count in it, and stops at the first hit,
 * so the order of the folders is their rank. textverarbeitung_version works on the name alone and
 * opens no file.
 */
#include "frame/logon/textverarbeitung.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace kalvera {

namespace {
const QString mimetyp = QStringLiteral("application/msword");

// The first entry of `typ` in the listed sections of an ini-like file; entries are ";"-separated.
std::optional<QString> eintrag(const QString& datei, const QStringList& abschnitte) {
    QFile f(datei);
    // A file that is missing or unreadable counts as one without an entry, so the search goes on
    // with the next.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    QTextStream in(&f);
    bool drin = false;
    while (!in.atEnd()) {
        const QString zeile = in.readLine().trimmed();
        if (zeile.startsWith(QLatin1Char('['))) {
            // Headers must match whole, brackets included. Among the wanted sections the order in
            // the file decides, not the order in `abschnitte`.
            drin = abschnitte.contains(zeile);
            continue;
        }
        // The "=" is part of the comparison, so a longer type with the same beginning does not
        // match.
        if (!drin || !zeile.startsWith(mimetyp + QLatin1Char('='))) continue;
        // "application/msword=;a.desktop;b.desktop;" gives "a.desktop"; a line without names lets
        // the reading go on.
        for (const QString& e : zeile.mid(mimetyp.size() + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!e.trimmed().isEmpty()) return e.trimmed();
    }
    return std::nullopt;
}
}  // namespace

std::optional<QString> textverarbeitung_suchen(const QStringList& konfigordner,
                                               const QStringList& datenordner) {
    // Each list falls back on its own. standardLocations puts the user's folder first, so a
    // personal choice beats a system-wide one.
    const QStringList konfig = konfigordner.isEmpty()
                                   ? QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)
                                   : konfigordner;
    const QStringList daten = datenordner.isEmpty()
                                  ? QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)
                                  : datenordner;
    for (const QString& o : konfig)
        if (auto e =
                eintrag(QDir(o).filePath(QStringLiteral("mimeapps.list")),
                        {QStringLiteral("[Default Applications]"), QStringLiteral("[Added Associations]")}))
            return e;
    for (const QString& o : daten) {
        const QString apps = QDir(o).filePath(QStringLiteral("applications"));
        if (auto e =
                eintrag(QDir(apps).filePath(QStringLiteral("mimeapps.list")),
                        {QStringLiteral("[Default Applications]"), QStringLiteral("[Added Associations]")}))
            return e;
        // The cache comes after the mimeapps.list of its own folder, but before that of the next
        // folder.
        if (auto e = eintrag(QDir(apps).filePath(QStringLiteral("mimeinfo.cache")),
                             {QStringLiteral("[MIME Cache]")}))
            return e;
    }
    return std::nullopt;
}

int textverarbeitung_version(const QString& desktopdatei) {
    QString name = desktopdatei.trimmed();
    if (name.endsWith(QLatin1String(".desktop"))) name.chop(8);
    if (name.isEmpty() || !name.back().isDigit()) return 0;
    // Only the last character counts: "writer7.desktop" gives 7, "writer12.desktop" gives 2.
    return name.back().digitValue();
}

}  // namespace kalvera
