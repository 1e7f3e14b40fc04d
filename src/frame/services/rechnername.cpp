/*
 * Splits the machine identification at its first "#" into machine name and log-on name, and joins
 * the operating system's name and build into one text.
 */
#include "frame/services/rechnername.h"

#include "frame/texts/texte.h"
#include "platform/os/machine.h"

namespace kalvera {

namespace {
QString kennungDesRechners() { return QString::fromStdString(os::machineIdentity()); }
}  // namespace

QString aplname(const QString& kennung) {
    const qsizetype raute = kennung.indexOf(QLatin1Char('#'));
    return rtrim(raute < 0 ? kennung : kennung.left(raute));
}

QString aplname() { return aplname(kennungDesRechners()); }

QString anmname(const QString& kennung) {
    const qsizetype raute = kennung.indexOf(QLatin1Char('#'));
    // Without a "#" the index is -1, so the cut starts at 0 and takes the first 16 characters of
    // the whole text.
    return kennung.mid(raute + 1, 16).trimmed();
}

QString anmname() { return anmname(kennungDesRechners()); }

QString systembezeichnung() {
    const os::OsInfo info = os::osInfo();
    return QString::fromStdString(info.system + " " + info.build).trimmed();
}

}  // namespace kalvera
