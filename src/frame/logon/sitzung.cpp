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

namespace {
// The file and what the table engine keeps beside it.
void wegmitNeben(const QString& datei) {
    QFile::remove(datei);
    for (const char* neben : {"-wal", "-shm", ".lck"}) QFile::remove(datei + QLatin1String(neben));
}
}  // namespace

Result<startsperre> startsperre::anlegen(const QString& ordner, const QDateTime& zeit) {
    const QString ziel = QDir(ordner).filePath(dateiname());
    const QString vorlage =
        QDir(ordner).filePath(QStringLiteral(".pvsperre.%1.neu").arg(static_cast<long long>(::getpid())));
    wegmitNeben(vorlage);
    // The file is complete and locked before it appears under its name: a second start never sees a
    // lock file that nobody holds yet.
    if (Status s = sperrtabelle_schreiben(vorlage, zeit); !s) {
        wegmitNeben(vorlage);
        return s;
    }
    os::FileLock::Options o;
    o.create = false;
    auto lock = os::FileLock::acquire(fspfad(vorlage), o);
    if (!lock) {
        wegmitNeben(vorlage);
        return lock.status();
    }
    const QByteArray v = QFile::encodeName(vorlage), z = QFile::encodeName(ziel);
    if (::link(v.constData(), z.constData()) == 0) {
        wegmitNeben(vorlage);
    } else if (errno == EEXIST) {
        if (aktiv(ordner)) {
            wegmitNeben(vorlage);
            return Status::fail(err::FileInUse, "die Startsperre hält ein laufendes Programm");
        }
        // left by a program that has ended
        if (std::rename(v.constData(), z.constData()) != 0) {
            wegmitNeben(vorlage);
            return Status::fail(err::Io, "die Startsperre kann nicht angelegt werden");
        }
    } else {
        wegmitNeben(vorlage);
        return Status::fail(err::Io, "die Startsperre kann nicht angelegt werden");
    }
    for (const char* neben : {"-wal", "-shm", ".lck"}) QFile::remove(vorlage + QLatin1String(neben));
    startsperre s;
    s.pfad_ = ziel;
    struct stat st {};
    if (::stat(z.constData(), &st) == 0) {
        s.inode_ = st.st_ino;
        s.geraet_ = st.st_dev;
    }
    s.sperre_ = std::move(lock.value());
    return s;
}

bool startsperre::aktiv(const QString& ordner) {
    const auto r =
        os::FileLock::heldElsewhere(fspfad(QDir(ordner).filePath(dateiname())), os::FileLock::Mode::Shared);
    return r.isOk() && r.value();
}

startsperre::~startsperre() { freigeben(); }

void startsperre::freigeben() {
    if (!sperre_.held()) return;
    // Only the file this lock holds is removed; a file another start has put in its place stays.
    struct stat st {};
    const QByteArray p = QFile::encodeName(pfad_);
    if (::stat(p.constData(), &st) == 0 && st.st_ino == inode_ && st.st_dev == geraet_) {
        ::unlink(p.constData());
        for (const char* neben : {"-wal", "-shm", ".lck"}) QFile::remove(pfad_ + QLatin1String(neben));
    }
    sperre_.release();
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
