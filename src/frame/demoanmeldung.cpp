/*
 * Takes the start lock before marking the user as logged in, so a failed attempt leaves the user
 * object untouched.
 */
#include "frame/demoanmeldung.h"

#include <QFile>

#include "frame/globale.h"
#include "frame/startsperre.h"

namespace kalvera {

demoanmeldung::~demoanmeldung() {
    if (!sperre_.held()) return;
    // Deleted while the lock is still held; after the release another start could already own the
    // file.
    QFile::remove(sperrdatei_);
    sperre_.release();
}

void demoanmeldung::ausfuehren(globale& g, nutzer& n) {
    if (!erlaubt_) return;
    sperrdatei_ = g.sys2008 + QStringLiteral("/pvsperre.dbf");
    auto s = startsperreNehmen(sperrdatei_);
    if (!s) return;  // another start took it in the meantime
    sperre_ = std::move(s).value();
    n.kennzeichen = QStringLiteral("demo");
    n.angemeldet = true;
}

}  // namespace kalvera
