/*
 * Manages two kinds of lock file: one start lock per folder and one session file per user. What
 * tells a running program is the lock held on the file, not the file's presence. A start lock is
 * written and locked under a temporary name and then moved to its real one; releasing it also
 * removes the file.
 */
#include "frame/sitzung.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>

#include "frame/sperrtabelle.h"

namespace kalvera {

namespace {
std::filesystem::path fspfad(const QString& p) { return std::filesystem::path(QFile::encodeName(p).toStdString()); }
}  // namespace

Result<startsperre> startsperre::anlegen(const QString& ordner, const QDateTime& zeit) {
    const QString ziel = QDir(ordner).filePath(dateiname());
    // The process id in the name keeps simultaneous starts from writing the same file; a leftover
    // under that name is removed first.
    const QString vorlage =
        QDir(ordner).filePath(QStringLiteral(".pvsperre.%1.neu").arg(static_cast<long long>(::getpid())));
    QFile::remove(vorlage);
    // The file is complete and locked before it appears under its name: a second start never sees a
    // lock file that nobody holds yet.
    if (Status s = sperrtabelle_schreiben(vorlage, zeit); !s) {
        QFile::remove(vorlage);
        return s;
    }
    os::FileLock::Options o;
    // The file has just been written; if it is gone, locking must fail rather than make an empty
    // one.
    o.create = false;
    auto lock = os::FileLock::acquire(fspfad(vorlage), o);
    if (!lock) {
        QFile::remove(vorlage);
        return lock.status();
    }
    const QByteArray v = QFile::encodeName(vorlage), z = QFile::encodeName(ziel);
    // Unlike rename, link refuses a name that exists. Both names then mean the same file, so
    // dropping the temporary one leaves the lock in place.
    if (::link(v.constData(), z.constData()) == 0) {
        ::unlink(v.constData());
    } else if (errno == EEXIST) {
        if (aktiv(ordner)) {
            ::unlink(v.constData());
            return Status::fail(err::FileInUse, "die Startsperre hält ein laufendes Programm");
        }
        // left by a program that has ended
        if (std::rename(v.constData(), z.constData()) != 0) {
            ::unlink(v.constData());
            return Status::fail(err::Io, "die Startsperre kann nicht angelegt werden");
        }
    } else {
        ::unlink(v.constData());
        return Status::fail(err::Io, "die Startsperre kann nicht angelegt werden");
    }
    startsperre s;
    s.pfad_ = ziel;
    struct stat st {};
    // Device and inode identify the file itself; freigeben compares them before it deletes by
    // name.
    if (::stat(z.constData(), &st) == 0) {
        s.inode_ = st.st_ino;
        s.geraet_ = st.st_dev;
    }
    s.sperre_ = std::move(lock.value());
    return s;
}

bool startsperre::aktiv(const QString& ordner) {
    const auto r = os::FileLock::heldElsewhere(fspfad(QDir(ordner).filePath(dateiname())), os::FileLock::Mode::Shared);
    // A query that fails counts as not active.
    return r.isOk() && r.value();
}

startsperre::~startsperre() { freigeben(); }

void startsperre::freigeben() {
    if (!sperre_.held()) return;
    // Only the file this lock holds is removed; a file another start has put in its place stays.
    struct stat st {};
    const QByteArray p = QFile::encodeName(pfad_);
    // Deleted while still locked: after a release, another start could put its own file there
    // between the comparison and the deletion.
    if (::stat(p.constData(), &st) == 0 && st.st_ino == inode_ && st.st_dev == geraet_) ::unlink(p.constData());
    sperre_.release();
}

QString sitzungssperre::ordner(const QString& datenordner) {
    return QDir(datenordner).filePath(QStringLiteral("sitzungen"));
}

QString sitzungssperre::datei(const QString& datenordner, const QString& kennzeichen) {
    // Hex digits make any mark a valid file name, even one with a slash: "A/1" becomes
    // nutzer_412f31.lck.
    const QByteArray hex = kennzeichen.trimmed().toUtf8().toHex();
    return QDir(ordner(datenordner)).filePath(QStringLiteral("nutzer_") + QString::fromLatin1(hex) +
                                              QStringLiteral(".lck"));
}

Result<sitzungssperre> sitzungssperre::halten(const QString& datenordner, const QString& kennzeichen) {
    if (!QDir().mkpath(ordner(datenordner))) return Status::fail(err::Io, "Sitzungsordner fehlt");
    os::FileLock::Options o;
    // Shared mode lets several sessions of one user hold the file together.
    o.mode = os::FileLock::Mode::Shared;
    auto lock = os::FileLock::acquire(fspfad(datei(datenordner, kennzeichen)), o);
    if (!lock) return lock.status();
    sitzungssperre s;
    s.sperre_ = std::move(lock.value());
    return s;
}

bool sitzungssperre::lebt(const QString& datenordner, const QString& kennzeichen) {
    // The sessions hold shared locks, which a shared request would not conflict with, so the
    // question is asked for exclusive mode.
    const auto r =
        os::FileLock::heldElsewhere(fspfad(datei(datenordner, kennzeichen)), os::FileLock::Mode::Exclusive);
    return r.isOk() && r.value();
}

}  // namespace kalvera
