/*
 * Checks the start of an outside program whose result is awaited as a file, and the table of
 * running processes. The tests start real programs: printf, false and sleep, plus a name that does
 * not exist. The result of a start has separate parts for the file, the exit code and the status,
 * so that a failed program and a failed start can be told apart. Wait windows are counted through
 * the fake dialogs.
 */
#include "frame/services/shelldatei.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/services/tabellenwerte.h"
#include "frame/services/tasks.h"
#include "platform/os/processes.h"
#include "platform/os/processtable.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakedialogs.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

QByteArray lesen(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

class Shelldatei : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    globale g;
    ui::FakeDialogs dialoge;
    os::Processes prozesse;
    void SetUp() override { g.dialoge = &dialoge; }
    QString datei(const QString& name) const { return dir.path() + "/" + name; }
    int wartefenster() const {
        int n = 0;
        // The comparison adds 1 for a wait window and 0 for other kinds of dialog.
        for (const auto& s : dialoge.shown()) n += s.kind == ui::FakeDialogs::Kind::WaitWindow;
        return n;
    }
};

TEST_F(Shelldatei, OutputFileOfAnArgumentListWithoutAShell) {
    const QString dn = datei("xxx_AB.txt");
    // printf repeats its format for each argument, giving three pieces that end in "|". A shell
    // would have split at the semicolon, replaced $HOME and taken "> x" as a redirection.
    const auto e = shelldatei(g, prozesse, "printf", {"%s|", "a b;c", "$HOME", "> x"}, dn, 10, true);
    EXPECT_TRUE(e.vorhanden);
    ASSERT_TRUE(e.exitcode.has_value());
    EXPECT_EQ(*e.exitcode, 0);
    EXPECT_EQ(lesen(dn), "a b;c|$HOME|> x|");
    EXPECT_EQ(wartefenster(), 0);
}

TEST_F(Shelldatei, AStaleResultFileIsDeletedBeforeTheStart) {
    const QString dn = datei("ergebnis.txt");
    QFile f(dn);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("alt");
    // Closing writes the buffered "alt" to disk, so a stale file really is there when the program
    // starts.
    f.close();
    // the program fails and writes no file: the old one must not count as its result
    const auto e = shelldatei(g, prozesse, "false", {}, dn, 3);
    EXPECT_FALSE(e.vorhanden);
    EXPECT_FALSE(QFile::exists(dn));
    ASSERT_TRUE(e.exitcode.has_value());
    EXPECT_EQ(*e.exitcode, 1);
    // No file turns up, so the limit of 3 is used up in full with three wait windows.
    EXPECT_EQ(wartefenster(), 3);
}

TEST_F(Shelldatei, AProgramThatCannotStartIsReportedNotWaitedFor) {
    const auto e = shelldatei(g, prozesse, "kein-solches-programm-xyz", {}, datei("a.txt"), 5);
    EXPECT_FALSE(e.vorhanden);
    // No exit code means the program did not run at all, unlike the run of false above, which
    // reports 1.
    EXPECT_FALSE(e.exitcode.has_value());
    EXPECT_FALSE(e.status.isOk());
    EXPECT_EQ(wartefenster(), 0);
}

TEST_F(Shelldatei, TasksTableHoldsAChildTheTestStartedWithItsImageAndId) {
    g.sys2008 = dir.path();
    // The test does not create this folder itself. The padded user mark is trimmed in the file
    // name, giving tasks_AB.dbf.
    g.systemp = datei("temp");
    g.nutzer = std::make_unique<nutzer>();
    g.nutzer->kennzeichen = "AB   ";
    // The sleep must outlast the checks; it is ended explicitly in the last line and not waited
    // for.
    auto kind = prozesse.start("sleep", {"30"});
    ASSERT_TRUE(kind);
    // The child's image is its executable, however long the wait for its exec takes.
    os::ProcProcessTable tabelle;
    // Between fork and exec the child still carries the image of the test program. The loop looks
    // up to 400 times with pauses of 5 ms, about two seconds.
    for (int i = 0; i < 400; ++i) {
        auto l = tabelle.list();
        ASSERT_TRUE(l);
        const auto named = os::processesNamed(*l, "sleep");
        // The id has to match as well, because other sleep processes may be running on the
        // machine.
        if (std::any_of(named.begin(), named.end(), [&](const auto& p) { return p.pid == *kind; })) break;
        QThread::msleep(5);
    }
    auto r = tasksaufbauen(g, tabelle);
    ASSERT_TRUE(r) << r.status().message;
    EXPECT_TRUE(tasksdatei(g).endsWith("temp/tasks_AB.dbf"));
    EXPECT_TRUE(QFile::exists(taskslistendatei(g)));

    tables::Workspace ws;
    auto c = ws.useFile(pfad(tasksdatei(g)));
    ASSERT_TRUE(c);
    // The id is stored as text with the blanks of its column, hence ALLTRIM and a search value
    // passed as text.
    auto gefunden = (*c)->locate("ALLTRIM(cpid) == ?1", {wert(QString::number(*kind))});
    ASSERT_TRUE(gefunden && *gefunden);
    EXPECT_EQ(textvon(**c, "pname").trimmed(), "sleep");
    ASSERT_TRUE((*c)->top());
    EXPECT_EQ(textvon(**c, "cpid").trimmed(), "PID");  // the heading lines are rows as well
    ws.closeAll();
    EXPECT_TRUE(prozesse.end(*kind, os::Authority::Program));
}

}  // namespace
}  // namespace kalvera
