#pragma once
// Locks held by a running program, which the kernel drops when the program ends in any way:
// - the start lock of the program folder, `pvsperre.dbf`, held while a login form is open;
// - the liveness lock of a logged-in user's session, held from the log-on to the log-off. Whether a user
//   is still working is told by this lock, never by the flag in the users table alone.

#include <QDateTime>
#include <QString>

#include "platform/os/filelock.h"
#include "platform/os/startlock.h"
#include "platform/result.h"

namespace kalvera {

class startsperre {
  public:
    static QString dateiname() { return QStringLiteral("pvsperre.dbf"); }

    // Takes the lock file of the folder in one step (creating it when missing) and writes its one row holding
    // `zeit` under the lock. A file left behind by a program that has ended is taken over; one held by a
    // running program gives err::FileInUse.
    static Result<startsperre> anlegen(const QString& ordner, const QDateTime& zeit);
    // Whether a running program holds the lock file of the folder.
    static bool aktiv(const QString& ordner);

    startsperre() = default;
    startsperre(startsperre&&) noexcept = default;
    startsperre& operator=(startsperre&&) noexcept = default;
    ~startsperre();

    bool gehalten() const { return sperre_.held(); }
    // Removes the file and releases the lock.
    void freigeben();

  private:
    os::StartLock sperre_;
};

class sitzungssperre {
  public:
    // Folder of the session lock files below the data folder.
    static QString ordner(const QString& datenordner);
    // The lock file of a user mark (trimmed); the mark is written in hexadecimal so that any mark makes a
    // plain file name.
    static QString datei(const QString& datenordner, const QString& kennzeichen);

    // Starts holding the session lock of the mark. Several sessions of one mark may hold it at once.
    static Result<sitzungssperre> halten(const QString& datenordner, const QString& kennzeichen);
    // Whether some running program (this one included) holds a session of the mark.
    static bool lebt(const QString& datenordner, const QString& kennzeichen);

    sitzungssperre() = default;
    sitzungssperre(sitzungssperre&&) noexcept = default;
    sitzungssperre& operator=(sitzungssperre&&) noexcept = default;

    ~sitzungssperre() { freigeben(); }

    bool gehalten() const { return sperre_.held(); }
    // Ends holding the session; the lock file goes when no other session of the mark holds it.
    void freigeben();

  private:
    QString datei_;
    os::FileLock sperre_;
};

}  // namespace kalvera
