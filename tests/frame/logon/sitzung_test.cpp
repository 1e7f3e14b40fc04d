/*
 * Checks what guards and describes a running program: the start lock, the lock per user mark, the
 * count of processes and the invoice list built at logon. Both locks are taken with a call that
 * returns a holder, queried by folder, and ended by freigeben on that holder. Two tests fork a
 * child that takes a lock and is then killed, which shows that a lock ends with its process even
 * when no cleanup code ran. The process test uses a faked process table, while the rest work on
 * real files in a temporary folder.
 */
#include "frame/logon/sitzung.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "frame/context/arbeitsordner.h"
#include "frame/context/globale.h"
#include "frame/logon/prozess.h"
#include "frame/logon/rechfiles.h"
#include "frame/services/tabellenwerte.h"
#include "platform/os/processtable.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

TEST(Startsperre, IsHeldAndDeletedOnRelease) {
    QTemporaryDir tmp;
    const QString datei = QDir(tmp.path()).filePath(startsperre::dateiname());
    EXPECT_FALSE(startsperre::aktiv(tmp.path()));
    auto a = startsperre::anlegen(tmp.path(), QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
    ASSERT_TRUE(a.isOk()) << a.status().message;
    EXPECT_TRUE(QFile::exists(datei));
    EXPECT_TRUE(startsperre::aktiv(tmp.path()));
    // a second start while the first one holds it
    auto b = startsperre::anlegen(tmp.path(), QDateTime::currentDateTime());
    // The refused attempt must leave the file in place, since it still belongs to the first
    // holder.
    EXPECT_FALSE(b.isOk());
    EXPECT_EQ(b.status().number, err::FileInUse);
    EXPECT_TRUE(QFile::exists(datei));
    // the lock file holds its one row with the time
    {
        // The table is read while the lock is still held. Its time is that of the first anlegen,
        // so the refused second call neither added a row nor changed the existing one. The block
        // ends the workspace before freigeben deletes the file.
        tables::Workspace ws(tables::Settings::unbuffered());
        auto c = ws.useFile(pfad(datei));
        ASSERT_TRUE(c.isOk());
        EXPECT_EQ(c.value()->count().valueOr(0), 1);
        EXPECT_TRUE(c.value()->top().isOk());
        EXPECT_EQ(zeitfeld(*c.value(), "zeit").value_or(QDateTime()),
                  QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
    }
    a.value().freigeben();
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_FALSE(startsperre::aktiv(tmp.path()));
    // Hidden files are included, so that no side file with pvsperre in its name can stay behind
    // unnoticed.
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).filter("pvsperre").isEmpty())
        << QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).join(",").toStdString();
}

TEST(Startsperre, AnOrphanedFileDoesNotBlock) {
    QTemporaryDir tmp;
    const QString datei = QDir(tmp.path()).filePath(startsperre::dateiname());
    {
        // The content is plain text, not a table. Mere existence of the file therefore must not
        // count as a lock, and anlegen has to replace or reuse it whatever it holds.
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("von einem abgestürzten Programm");
    }
    EXPECT_FALSE(startsperre::aktiv(tmp.path()));
    auto a = startsperre::anlegen(tmp.path(), QDateTime::currentDateTime());
    ASSERT_TRUE(a.isOk()) << a.status().message;
    EXPECT_TRUE(startsperre::aktiv(tmp.path()));
}

TEST(Startsperre, TheFileOfACrashedProgramIsTakenOver) {
    QTemporaryDir tmp;
    int bereit[2];
    ASSERT_EQ(::pipe(bereit), 0);
    // The child takes the lock, reports the outcome as one byte through the pipe and then sleeps
    // for good, so it never returns into the test framework. SIGKILL cannot be caught, hence no
    // destructor or freigeben runs in it and the file remains.
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        auto s = startsperre::anlegen(tmp.path(), QDateTime(QDate(2024, 1, 1), QTime(7, 0)));
        const char c = s.isOk() ? '1' : '0';
        (void)!::write(bereit[1], &c, 1);
        for (;;) ::pause();
    }
    char c = 0;
    // This read blocks until the child has made its attempt; otherwise the parent could get to the
    // lock first.
    ASSERT_EQ(::read(bereit[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    // Here the holder is another process, whereas the earlier refusal came from within the same
    // one.
    EXPECT_EQ(startsperre::anlegen(tmp.path(), QDateTime::currentDateTime()).status().number, err::FileInUse);
    ::kill(kind, SIGKILL);
    ::waitpid(kind, nullptr, 0);
    ::close(bereit[0]);
    ::close(bereit[1]);
    // waitpid has returned by now, so the child is gone and the system has closed its open files.
    const QString datei = QDir(tmp.path()).filePath(startsperre::dateiname());
    ASSERT_TRUE(QFile::exists(datei));  // left behind with its row
    auto a = startsperre::anlegen(tmp.path(), QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
    ASSERT_TRUE(a.isOk()) << a.status().message;
    tables::Workspace ws(tables::Settings::unbuffered());
    auto k = ws.useFile(pfad(datei));
    ASSERT_TRUE(k.isOk()) << k.status().message;
    // Still one row, now with the new time: the takeover must not add to the row of 1 January that
    // the child wrote.
    EXPECT_EQ(k.value()->count().valueOr(0), 1);
    ASSERT_TRUE(k.value()->top().isOk());
    EXPECT_EQ(zeitfeld(*k.value(), "zeit").value_or(QDateTime()), QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
}

TEST(Sitzungssperre, LebtSolangeEineSitzungSieHaelt) {
    QTemporaryDir tmp;
    EXPECT_FALSE(sitzungssperre::lebt(tmp.path(), "MAX"));
    auto a = sitzungssperre::halten(tmp.path(), "MAX");
    // Blanks around the mark are ignored, so both holders share one session file.
    auto b = sitzungssperre::halten(tmp.path(), " MAX ");  // a second instance under the same mark
    ASSERT_TRUE(a.isOk() && b.isOk());
    EXPECT_TRUE(sitzungssperre::lebt(tmp.path(), "MAX"));
    EXPECT_FALSE(sitzungssperre::lebt(tmp.path(), "EVA"));
    // The whole mark is compared; a beginning of a held mark does not match.
    EXPECT_FALSE(sitzungssperre::lebt(tmp.path(), "MA"));
    a.value().freigeben();
    // Releasing one of two holders changes nothing. Only when the last one lets go does the
    // session end and its file disappear.
    EXPECT_TRUE(sitzungssperre::lebt(tmp.path(), "MAX"));
    EXPECT_TRUE(QFile::exists(sitzungssperre::datei(tmp.path(), "MAX")));
    b.value().freigeben();
    EXPECT_FALSE(sitzungssperre::lebt(tmp.path(), "MAX"));
    EXPECT_FALSE(QFile::exists(sitzungssperre::datei(tmp.path(), "MAX")));
    // a mark with characters a file name must not hold still makes a plain file name
    EXPECT_EQ(QFileInfo(sitzungssperre::datei(tmp.path(), "../x")).path(),
              sitzungssperre::ordner(tmp.path()));
}

TEST(Sitzungssperre, AKilledProgramHoldsNoSession) {
    QTemporaryDir tmp;
    int bereit[2];
    ASSERT_EQ(::pipe(bereit), 0);
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        // Same arrangement as for the start lock: take it, report one byte, sleep until killed.
        auto s = sitzungssperre::halten(tmp.path(), "EVA");
        const char c = s.isOk() ? '1' : '0';
        (void)::write(bereit[1], &c, 1);
        for (;;) ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(bereit[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    EXPECT_TRUE(sitzungssperre::lebt(tmp.path(), "EVA"));
    ::kill(kind, SIGKILL);
    int status = 0;
    ::waitpid(kind, &status, 0);
    // Nobody called freigeben for EVA, so lebt has to notice the death of the holder by itself.
    EXPECT_FALSE(sitzungssperre::lebt(tmp.path(), "EVA"));
    ::close(bereit[0]);
    ::close(bereit[1]);
}

TEST(Prozess, OwnIdAndNumberOfInstances) {
    // The real process id goes into the faked table because pid looks for the entry of the running
    // process there.
    const int ich = os::ownPid();
    os::FakeProcessTable t;
    t.entries = {{1200, 1, "kalvera", {}},
                 {ich, 1, "kalvera", {}},
                 {3500, 1, "KALVERA", {}},
                 {3600, 1, "xkalvera", {}}};
    globale g;
    EXPECT_EQ(pid(g, t, "kalvera"), ich);
    EXPECT_EQ(g.prozesszahl, 2);
    // another program of that name runs, but this process is not it
    t.entries = {{1200, 1, "kalvera", {}}, {ich, 1, "frame_tests", {}}};
    EXPECT_EQ(pid(g, t, "kalvera"), ich);
    // Entry 1200 bears the name asked for, yet the count is 0 because the own entry is called
    // frame_tests. The returned id stays the own one in either case.
    EXPECT_EQ(g.prozesszahl, 0);
}

TEST(Rechfiles, ListsTheFolderByItsPath) {
    QTemporaryDir tmp;
    globale g;
    ui::FakeDialogs dialoge;
    g.dialoge = &dialoge;
    g.sys2008 = tmp.path();
    g.systemp = tmp.filePath("temp");
    tables::Workspace ws(tables::Settings::unbuffered());

    // The rechnungen folder does not exist yet: the call returns 0 and names the folder in a
    // dialog.
    EXPECT_EQ(makeverzfile(g, ws, "rechnungen", "rechfiles", "rechfiles", "*.doc"), 0);
    std::cerr << QDir(arbeitsordner(g)).entryList(QDir::Files).join(",").toStdString() << std::endl;
    ASSERT_NE(dialoge.last(), nullptr);
    EXPECT_EQ(dialoge.last()->text, "Das Verzeichnis rechnungen fehlt!");

    QDir().mkpath(tmp.filePath("rechnungen"));
    for (const char* name : {"r12_2019.doc", "R13_2019.DOC", "notiz.txt", "pv_rvorlage.doc"}) {
        QFile f(QDir(tmp.path()).filePath(QStringLiteral("rechnungen/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QFile vorlage(tmp.filePath("pv_rvorlage_ok.doc"));  // a template of the program folder is no invoice
    ASSERT_TRUE(vorlage.open(QIODevice::WriteOnly));
    vorlage.close();
    // Removes any table of that name first, so the rows read below can only come from the second
    // call.
    ASSERT_TRUE(
        tables::Database::removeTableFile(pfad(QDir(arbeitsordner(g)).filePath("rechfiles.dbf"))).isOk());
    // Of the four files in rechnungen, notiz.txt fails the pattern, which leaves 3. The template
    // one level up matches *.doc but lies outside the listed folder.
    EXPECT_EQ(makeverzfile(g, ws, "rechnungen", "rechfiles", "rechfiles", "*.doc"), 3);
    auto c = ws.useFile(pfad(QDir(arbeitsordner(g)).filePath("rechfiles.dbf")));
    ASSERT_TRUE(c.isOk());
    QStringList namen;
    for (Status s = c.value()->top(); s && !c.value()->eof(); s = c.value()->skip())
        namen << textvon(*c.value(), "fn");
    // No order was set for the walk, so sorting keeps the comparison independent of the row
    // sequence.
    namen.sort();
    EXPECT_EQ(namen, QStringList({"PV_RVORLAGE.DOC", "R12_2019.DOC", "R13_2019.DOC"}));
    EXPECT_TRUE(c.value()->setOrder("ffdes").isOk());
}

}  // namespace
}  // namespace kalvera
