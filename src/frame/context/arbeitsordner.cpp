#include "frame/context/arbeitsordner.h"

#include <QCoreApplication>
#include <QDir>

#include "frame/context/globale.h"

namespace kalvera {

QString arbeitsordner(const globale& g) {
    const long long pid = g.pidna > 0 ? g.pidna : QCoreApplication::applicationPid();
    const QString temp = g.systemp.isEmpty() ? g.sys2008 + QStringLiteral("/temp") : g.systemp;
    return QDir(temp).filePath(QString::number(pid));
}

}  // namespace kalvera
