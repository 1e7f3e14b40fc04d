#include "frame/logon/sitzung.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>

#include "frame/logon/sperrtabelle.h"

namespace kalvera {

namespace {
std::filesystem::path fspfad(const QString& p) {
    return std::filesystem::path(QFile::encodeName(p).toStdString());
}
}  // namespace

Result<startsperre> startsperre::anlegen(const QString& ordner, const QDateTime& zeit) {
    const QString ziel = QDir(ordner).filePath(dateiname());
    // One step: the file is created or opened as it is and locked on that same description without
    // waiting. It is never removed and made anew, so of any number of simultaneous starts exactly one holds
    // it, and a file left by a crash is simply taken over.
    auto lock = os::StartLock::take(fspfad(ziel));
    if (!lock) {
        if (lock.status().number == err::FileInUse)
            return Status::fail(err::FileInUse, "die Startsperre hält ein laufendes Programm");
        return lock.status();
    }
    // The content is written under the lock.
    if (Status s = sperrtabelle_schreiben(ziel, zeit); !s) return s;
    startsperre s;
    s.sperre_ = std::move(lock).value();
    return s;
}

bool startsperre::aktiv(const QString& ordner) {
    return os::StartLock::heldElsewhere(fspfad(QDir(ordner).filePath(dateiname())));
}

startsperre::~startsperre() { freigeben(); }

void startsperre::freigeben() {
    if (!sperre_.held()) return;
    // What the table engine keeps beside the file goes first, while nobody else can use the table; a start
    // that opened the file meanwhile finds its name gone once it gets the lock, and starts over.
    const QString pfad = QFile::decodeName(QByteArray::fromStdString(sperre_.file().string()));
    for (const char* neben : {"-wal", "-shm", ".lck"}) QFile::remove(pfad + QLatin1String(neben));
    sperre_.releaseAndRemove();
}

QString sitzungssperre::ordner(const QString& datenordner) {
    return QDir(datenordner).filePath(QStringLiteral("sitzungen"));
}

QString sitzungssperre::datei(const QString& datenordner, const QString& kennzeichen) {
    const QByteArray hex = kennzeichen.trimmed().toUtf8().toHex();
    return QDir(ordner(datenordner))
        .filePath(QStringLiteral("nutzer_") + QString::fromLatin1(hex) + QStringLiteral(".lck"));
}

namespace {
bool inode(const QString& datei, struct stat& st) {
    return ::stat(QFile::encodeName(datei).constData(), &st) == 0;
}
}  // namespace

Result<sitzungssperre> sitzungssperre::halten(const QString& datenordner, const QString& kennzeichen) {
    if (!QDir().mkpath(ordner(datenordner))) return Status::fail(err::Io, "Sitzungsordner fehlt");
    const QString d = datei(datenordner, kennzeichen);
    os::FileLock::Options o;
    o.mode = os::FileLock::Mode::Shared;
    o.retry = std::chrono::milliseconds(3000);
    // The last session of a mark removes the file when it ends; a lock that was taken on a file removed in
    // the meantime is taken again on the file that now stands under the name.
    for (int versuch = 0; versuch < 5; ++versuch) {
        struct stat vorher {
        }, nachher{};
        const bool da = inode(d, vorher);
        auto lock = os::FileLock::acquire(fspfad(d), o);
        if (!lock) return lock.status();
        if (da && inode(d, nachher) && nachher.st_ino == vorher.st_ino && nachher.st_dev == vorher.st_dev) {
            sitzungssperre s;
            s.datei_ = d;
            s.sperre_ = std::move(lock.value());
            return s;
        }
    }
    return Status::fail(err::FileInUse, "Sitzungssperre nicht zu halten");
}

void sitzungssperre::freigeben() {
    if (!sperre_.held()) return;
    sperre_.release();
    // The file goes when no other session of the mark holds it.
    os::FileLock::Options o;
    o.create = false;
    if (auto allein = os::FileLock::acquire(fspfad(datei_), o); allein.isOk()) QFile::remove(datei_);
}

bool sitzungssperre::lebt(const QString& datenordner, const QString& kennzeichen) {
    const auto r =
        os::FileLock::heldElsewhere(fspfad(datei(datenordner, kennzeichen)), os::FileLock::Mode::Exclusive);
    return r.isOk() && r.value();
}

}  // namespace kalvera
