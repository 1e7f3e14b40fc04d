#include "frame/app/startsperre.h"

namespace kalvera {

bool startsperreBelegt(const QString& datei) {
    auto r = os::FileLock::heldElsewhere(datei.toStdString(), os::FileLock::Mode::Exclusive);
    return !r.isOk() || *r;
}

Result<os::FileLock> startsperreNehmen(const QString& datei) {
    os::FileLock::Options o;
    o.mode = os::FileLock::Mode::Exclusive;
    o.create = true;
    return os::FileLock::acquire(datei.toStdString(), o);
}

}  // namespace kalvera
