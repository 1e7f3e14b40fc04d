/*
 * Runs the application object through start, event loop, quit and restart, with the outside world
 * replaced by hooks and fakes. The fixture sets up a folder, a users table and a main window;
 * haken() supplies the hooks, which record form calls, log-offs and process ends. A test builds an
 * anwendung, calls Init and, where the event loop matters, start, having first queued a timer that
 * ends the loop. Afterwards it compares the records and checks that the caller's surroundings are
 * back. Further tests cover the shut-down handler, the SIGTERM watcher and the reading of the
 * command line.
 */
#include "frame/app/anwendung.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>

#include "daten/anmeldetabellen.h"
#include "frame/app/haupt.h"
#include "frame/app/signalwaechter.h"
#include "frame/app/startsperre.h"
#include "frame/context/navigationsleiste.h"
#include "frame/context/nutzer.h"
#include "frame/forms/toolbarzrk.h"
#include "frame/testtexte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/ui/form.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/fakedialogs.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

// A log-on without a dialog whose outcome is fixed at construction. It sets the mark "ab" even
// when it fails, so angemeldet alone tells success from cancellation; "ab" is also the row that
// the fixture puts into the users table.
class festeanmeldung : public anmeldung {
  public:
    explicit festeanmeldung(bool gelingt) : gelingt_(gelingt) {}
    void ausfuehren(globale&, nutzer& n) override {
        ++laeufe;
        n.kennzeichen = "ab";
        n.angemeldet = gelingt_;
    }
    int laeufe = 0;

  private:
    bool gelingt_;
};

// One recorded call of the DoForm hook. The hook fills the fields by position, so their order
// matters.
struct aufruf {
    QString form;
    QStringList parameter;
    QString titel;  // the main window's caption at the call
};

// A program folder of its own and a fresh context with fakes; records what the application object calls.
class Anwendung : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so folder, context and records start fresh.
    // The process-wide current folder is the exception: it is saved here and set back in the
    // destructor.
    Anwendung() : anmeldeform(true) {
        alterOrdner = QDir::currentPath();
        QDir::setCurrent(ordner.path());
        g.dialoge = &dialoge;
        g.bildschirm = &fenster;
        g.formulare = &formulare;
        g.textquelle = &texte;
        texte.ct("341", "neu", "new");
        // A marker for the caller's caption, which erwarteAufruferumgebung looks for afterwards.
        fenster.setCaption("vorher");
        // the users table with the row of the scripted log-on, which the log-on marks
        QDir(ordner.path()).mkpath("daten");
        auto db = tables::Database::openProgramFolder(ordner.path().toStdString());
        EXPECT_TRUE(db.isOk());
        // The fatal ASSERT macros cannot be used in a constructor, so EXPECT reports the failure
        // and the return avoids using a handle that is not there.
        if (!db) return;
        EXPECT_TRUE(db.value()->ensureTable(daten::nutzer()).isOk());
        tables::Workspace ws(tables::Settings::unbuffered());
        auto n = ws.use(db.value(), "nutzer");
        EXPECT_TRUE(n.isOk());
        if (!n) return;
        EXPECT_TRUE(n.value()->appendBlank().isOk());
        EXPECT_TRUE(n.value()->replace("nutzer", tables::Value("ab")).isOk());
    }
    // The body runs before the members are destroyed, so the process has left the temporary folder
    // by the time ordner removes it.
    ~Anwendung() override { QDir::setCurrent(alterOrdner); }

    // Each call builds a fresh set that a test may alter before passing it on. Several hooks
    // capture this, so the set must not outlive the fixture.
    anwendungshaken haken() {
        anwendungshaken h;
        h.anmeldeform = &anmeldeform;
        // The caption is read during the call because it has been restored by the time the test
        // can look.
        h.DoForm = [this](globale&, const QString& f, const QStringList& p) {
            formaufrufe.push_back({f, p, fenster.caption()});
        };
        h.notabmeld = [this](globale&) { ++abmeldungen; };
        h.symbolleisteErzeugen = [](globale& g) { return std::make_unique<toolbarzrk>(g); };
        // A fixed process number and machine mark give a caption that can be compared word for
        // word.
        h.eigenePid = [] { return 4711LL; };
        h.rechnerkennung = [] { return QString("pc1#anna"); };
        // Records the exit code and returns, so the test process goes on.
        h.prozessende = [this](int code) { enden.push_back(code); };
        // Reads the flag when it is called, so a test can still change it after the hooks are
        // built.
        h.sperreBelegt = [this](const QString&) { return sperreGehalten; };
        return h;
    }
    umgebung aufrufer() {
        umgebung u;
        u.verzeichnis = ordner.path();
        return u;
    }
    // Creates an empty file. Whether it counts as a running program is decided by the sperreBelegt
    // hook and not by the file's content.
    void sperreAnlegen() {
        QFile f(ordner.filePath("pvsperre.dbf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The environment as the caller left it.
    void erwarteAufruferumgebung() {
        EXPECT_EQ(fenster.caption(), QString("vorher"));
        EXPECT_FALSE(g.fehlerbehandlung);
        EXPECT_FALSE(g.beimbeenden);
        // The canonical path is compared because the temporary folder may be reached through a
        // symbolic link, while currentPath can report the resolved path.
        EXPECT_EQ(QDir::currentPath(), QDir(ordner.path()).canonicalPath());
    }

    QString alterOrdner;
    QTemporaryDir ordner;
    globale g;
    ui::FakeDialogs dialoge;
    ui::MainWindow fenster;
    ui::FormRegistry formulare;
    test::testtexte texte;
    festeanmeldung anmeldeform;
    std::vector<aufruf> formaufrufe;
    std::vector<int> enden;
    int abmeldungen = 0;
    // By default an existing lock file counts as held.
    bool sperreGehalten = true;
};

// The refusal has to come first of all: no log-on has run, no user object exists and the bitmap
// file has not been written. The process end is requested with code 1.
TEST_F(Anwendung, SecondStartIsRefusedBeforeAnythingChanges) {
    sperreAnlegen();
    anwendung anw(g, haken(), aufrufer());
    EXPECT_FALSE(anw.Init());
    ASSERT_EQ(dialoge.shown().size(), 1);
    EXPECT_EQ(dialoge.shown()[0].title, QString("Kalvera -Startproblem!"));
    EXPECT_EQ(dialoge.shown()[0].text, "das Programm wurde doppelt gestartet!\r\nggf. " +
                                           QDir::currentPath() + "/pvsperre.dbf manuell löschen ");
    EXPECT_EQ(enden, std::vector<int>{1});
    EXPECT_EQ(anmeldeform.laeufe, 0);
    EXPECT_FALSE(g.nutzer);
    erwarteAufruferumgebung();
    EXPECT_FALSE(QFile::exists(ordner.filePath("pv_leer.bmp")));
}

// The file alone does not stop the start; it must also be held by someone.
TEST_F(Anwendung, LockFileLeftByACrashDoesNotBlock) {
    sperreAnlegen();
    sperreGehalten = false;
    anwendung anw(g, haken(), aufrufer());
    EXPECT_TRUE(anw.Init());
    EXPECT_TRUE(dialoge.shown().isEmpty());
    // Marks the program as ended, so that destroying anw at the end of the test does not set off
    // another quit.
    anw.istbeendet = true;
}

TEST_F(Anwendung, StartLockCountsOnlyWhileItsHolderRuns) {
    auto h = haken();
    // Uses the real check in place of the hook's flag, together with a real lock taken below.
    h.sperreBelegt = startsperreBelegt;
    auto sperre = startsperreNehmen(ordner.filePath("pvsperre.dbf"));
    ASSERT_TRUE(sperre.isOk());
    {
        anwendung anw(g, h, aufrufer());
        EXPECT_FALSE(anw.Init());
        EXPECT_EQ(enden, std::vector<int>{1});
    }
    sperre.value().release();  // as a crash would: the file stays, its lock is gone
    ASSERT_TRUE(QFile::exists(ordner.filePath("pvsperre.dbf")));
    // Clears the refusal message, so the check below sees only what the second start shows.
    dialoge.clear();
    anwendung anw(g, h, aufrufer());
    EXPECT_TRUE(anw.Init());
    EXPECT_TRUE(dialoge.shown().isEmpty());
    anw.istbeendet = true;
}

// A cancelled log-on is no error: Init returns false and no process end is requested, unlike a
// refused second start, which ends with code 1.
TEST_F(Anwendung, CancelledLoginRestoresTheEnvironment) {
    festeanmeldung abgebrochen(false);
    auto h = haken();
    h.anmeldeform = &abgebrochen;
    anwendung anw(g, h, aufrufer());
    EXPECT_FALSE(anw.Init());
    EXPECT_EQ(abgebrochen.laeufe, 1);
    erwarteAufruferumgebung();
    // the globals stay
    EXPECT_EQ(g.zeichen.uint[207], 8730);
    EXPECT_EQ(g.sys2008, QDir::currentPath());
    EXPECT_EQ(g.systemp, QDir::currentPath() + "/temp");
    EXPECT_TRUE(QFile::exists(ordner.filePath("pv_leer.bmp")));
    EXPECT_TRUE(enden.empty());
}

TEST_F(Anwendung, DatabaseThatCannotBeOpenedIsReportedAndEndsTheStart) {
    auto h = haken();
    QString geoeffnet;
    // Notes the requested path and then fails with number 1, which the test finds again in the
    // message and in aplfehler.
    h.datenbankOeffnen = [&](globale&, const QString& datei) {
        geoeffnet = datei;
        return Status::fail(1, "Datei nicht gefunden");
    };
    // The answers are used up in the order they are queued: OK for the first dialog, Cancel for
    // the second.
    dialoge.queueAnswer(ui::Answer::Ok);
    dialoge.queueAnswer(ui::Answer::Cancel);
    anwendung anw(g, h, aufrufer());
    EXPECT_FALSE(anw.Init());
    EXPECT_EQ(geoeffnet, QDir::currentPath() + "/daten/pvdaten.db");
    ASSERT_EQ(dialoge.shown().size(), 2);
    EXPECT_TRUE(dialoge.shown()[1].text.startsWith("-->Fehlernummer: 1\r"));
    // The user object exists although the start failed, and it keeps the error number.
    EXPECT_EQ(g.nutzer->aplfehler, 1);
    erwarteAufruferumgebung();
}

TEST_F(Anwendung, RunAndQuitThroughTheShutDownHandler) {
    // the caller's own menu bar comes back at the quit
    fenster.addPad("aufrufer", "&Aufrufer", [] {});
    anwendung anw(g, haken(), aufrufer());
    ASSERT_TRUE(anw.Init());
    EXPECT_TRUE(g.fehlerbehandlung);
    EXPECT_TRUE(g.beimbeenden);
    g.aplsprache = "eng";
    // the system's shut-down request once the main event loop runs
    QTimer::singleShot(0, [this] { g.beimbeenden(g); });
    anw.start("eng");

    // German is in force when start returns, although both the field and the argument said "eng".
    EXPECT_EQ(g.aplsprache, QString("deu"));
    ASSERT_EQ(formaufrufe.size(), 1u);
    EXPECT_EQ(formaufrufe[0].form, QString("pv_run"));
    // No start file is set, so the form is asked for a new one. "neu" is the German text that the
    // fixture stored under 341.
    EXPECT_EQ(formaufrufe[0].parameter, QStringList({"new", "neu"}));
    EXPECT_EQ(g.nutzer->apldatei, QString("neu"));
    EXPECT_EQ(g.pidna, 4711);
    // Recorded during the run; by now the window has its old caption again.
    EXPECT_EQ(formaufrufe[0].titel, QString("Kalvera - pc1#anna PID:4711"));

    EXPECT_TRUE(anw.istbeendet);
    EXPECT_EQ(abmeldungen, 1);
    EXPECT_EQ(enden, std::vector<int>{0});
    EXPECT_FALSE(anw.symbolleiste);
    // The program's own entry is gone after the quit, while the caller's entry is back with its
    // text.
    EXPECT_EQ(fenster.menuItem("kontakte"), nullptr);  // the menu bar is restored
    ASSERT_NE(fenster.menuItem("aufrufer"), nullptr);
    EXPECT_EQ(fenster.menuItem("aufrufer")->text(), "&Aufrufer");
    erwarteAufruferumgebung();
}

TEST_F(Anwendung, MenuAndStartFile) {
    // With a start file set, the first form call gets "file" and this name in place of "new".
    g.apldatei = QString("start.pvd");
    anwendung anw(g, haken(), aufrufer());
    ASSERT_TRUE(anw.Init());
    // The entries are triggered from inside the running loop, while the program's menu is in
    // place.
    QTimer::singleShot(0, [&] {
        const struct {
            const char* eintrag;
            const char* form;
        } faelle[] = {
            {"stammdaten", "service"}, {"nutzer", "nutzer"}, {"kontakte", "pv_run"}, {"system", "info"}};
        for (const auto& f : faelle) {
            QAction* a = fenster.menuItem(f.eintrag);
            ASSERT_NE(a, nullptr) << f.eintrag;
            a->trigger();
            // back() is the call just triggered; the first record belongs to the start itself.
            EXPECT_EQ(formaufrufe.back().form, QString(f.form));
        }
        EXPECT_EQ(fenster.menuItem("stammdaten")->statusTip(), QString("Pflege der Stammdaten"));
        // Ends only the loop. start then carries out the quit with its single log-off before it
        // returns.
        anw.schleifeBeenden();
    });
    anw.start("deu");
    EXPECT_EQ(formaufrufe[0].parameter, QStringList({"file", "start.pvd"}));
    EXPECT_TRUE(anw.istbeendet);  // the end of the loop quits
    EXPECT_EQ(abmeldungen, 1);
}

// The calculation tables are emptied only if nobody is logged on any more: with 0 users they are,
// with 2 they stay. Both times there is one log-off and no process end.
TEST_F(Anwendung, RestartEndsTheLoopWithoutEndingTheProcess) {
    const struct {
        int angemeldete;
        bool geleert;
    } faelle[] = {{0, true}, {2, false}};
    for (const auto& f : faelle) {
        // Each case gets its own context, so nothing set by the previous run influences the next
        // one.
        globale frisch;
        frisch.dialoge = &dialoge;
        frisch.formulare = &formulare;
        frisch.textquelle = &texte;
        auto h = haken();
        bool geleert = false;
        h.nutzerzahl = [&](globale&) { return f.angemeldete; };
        h.rechentabellenLeeren = [&](globale&) { geleert = true; };
        enden.clear();
        abmeldungen = 0;
        anwendung anw(frisch, h, aufrufer());
        ASSERT_TRUE(anw.Init());
        // The restart is asked for from inside the loop, because ending that loop is what lets
        // start return.
        QTimer::singleShot(0, [&] { EXPECT_TRUE(anw.neustart()); });
        anw.start("deu");  // returns once the restart has ended the loop
        EXPECT_TRUE(anw.istbeendet);
        EXPECT_TRUE(enden.empty());
        EXPECT_EQ(abmeldungen, 1);
        EXPECT_EQ(geleert, f.geleert) << f.angemeldete;
        EXPECT_FALSE(frisch.fehlerbehandlung);
    }
}

// A form that agrees to close or refuses, depending on the flag. setClosable can change the
// decision later, as the test below does.
class Fenster : public ui::Form {
  public:
    Fenster(const QString& name, bool schliessbar) : Form(name) { setClosable(schliessbar); }
};

TEST_F(Anwendung, QuitStopsAtAWindowThatRefuses) {
    // Held by pointer so that the test can destroy the object at a chosen moment and check what
    // that does.
    auto app = std::make_unique<anwendung>(g, haken(), aufrufer());
    anwendung& anw = *app;
    ASSERT_TRUE(anw.Init());
    auto* a = new Fenster("a", true);
    auto* b = new Fenster("b", false);
    auto* c = new Fenster("c", true);
    for (auto* f : {a, b, c}) {
        // Qt deletes the form once it has closed, which is why the test does not delete the forms
        // it creates with new.
        f->setAttribute(Qt::WA_DeleteOnClose);
        formulare.showModeless(f);
    }
    // The forms are closed in the order they were opened: a goes, b refuses, and c is not touched
    // after that.
    EXPECT_FALSE(anw.beenden(true));
    EXPECT_EQ(abmeldungen, 1);  // the log-off has been done and stays
    EXPECT_FALSE(anw.istbeendet);
    // Lets events left over from closing a run before the remaining forms are listed.
    QCoreApplication::processEvents();
    QStringList offen;
    for (auto* f : formulare.forms()) offen << f->name();
    EXPECT_EQ(offen, QStringList({"b", "c"}));
    EXPECT_TRUE(enden.empty());

    b->setClosable(true);
    EXPECT_TRUE(anw.beenden(true));
    EXPECT_TRUE(formulare.forms().isEmpty());
    // The second attempt logs off again, so the count goes from 1 to 2 and not back to 1.
    EXPECT_EQ(abmeldungen, 2);
    // Destroy after the quit does nothing
    app.reset();
    EXPECT_EQ(abmeldungen, 2);
    EXPECT_EQ(enden, std::vector<int>{0});
}

TEST_F(Anwendung, CloseButtonClosesTheActiveFormThenTheProgram) {
    anwendung anw(g, haken(), aufrufer());
    ASSERT_TRUE(anw.Init());
    // Set by hand because start is not called here, and the shut-down handler does nothing without
    // a toolbar.
    anw.symbolleiste = std::make_unique<toolbarzrk>(g);
    auto* f = new Fenster("nutzer", true);
    f->setAttribute(Qt::WA_DeleteOnClose);
    formulare.showModeless(f);
    BeimBeendenFox(g);  // the only form closes, and with it the program
    EXPECT_TRUE(anw.istbeendet);
    EXPECT_EQ(enden, std::vector<int>{0});
}

TEST_F(Anwendung, CloseButtonLeavesARefusingForm) {
    anwendung anw(g, haken(), aufrufer());
    ASSERT_TRUE(anw.Init());
    anw.symbolleiste = std::make_unique<toolbarzrk>(g);
    auto* f = new Fenster("service", false);
    f->setAttribute(Qt::WA_DeleteOnClose);
    formulare.showModeless(f);
    // The refusing form stops the handler: the program stays up and the form remains registered.
    BeimBeendenFox(g);
    EXPECT_FALSE(anw.istbeendet);
    EXPECT_EQ(formulare.forms().size(), 1);
    // The form has refused to close, so the test releases it itself.
    f->release();
    anw.istbeendet = true;
}

TEST_F(Anwendung, ClosingTheMainWindowQuitsThroughTheHandler) {
    // The handler is empty before Init and again after the quit, so it is tested at the moment of
    // the call.
    fenster.setCloseHandler([this] {
        if (g.beimbeenden) g.beimbeenden(g);
    });
    anwendung anw(g, haken(), aufrufer());
    ASSERT_TRUE(anw.Init());
    anw.symbolleiste = std::make_unique<toolbarzrk>(g);
    fenster.show();
    fenster.close();
    EXPECT_TRUE(anw.istbeendet);
    EXPECT_EQ(enden, std::vector<int>{0});
    EXPECT_EQ(abmeldungen, 1);
}

// Stands for a shut-down request that arrives after Init but before start: without a toolbar the
// request is ignored and the program is not marked as ended.
TEST_F(Anwendung, ShutDownHandlerWithoutToolbarDoesNothing) {
    anwendung anw(g, haken(), aufrufer());
    ASSERT_TRUE(anw.Init());
    BeimBeendenFox(g);
    EXPECT_FALSE(anw.istbeendet);
    anw.istbeendet = true;
}

TEST_F(Anwendung, SigtermReachesTheHandler) {
    int gerufen = 0;
    signalwaechter w([&] { ++gerufen; });
    // The watcher must be active before the signal is raised, because the default action of
    // SIGTERM would end the test process.
    ASSERT_TRUE(w.aktiv());
    ::raise(SIGTERM);
    // The signal reaches the callback through the event loop, so events are processed until it
    // arrives. The number of rounds is limited, so a lost signal makes the test fail and not hang.
    for (int i = 0; i < 50 && gerufen == 0; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(gerufen, 1);
}

// The switch "l:e" selects English; an unknown word such as "kein" leaves German but is still
// shown in the wait window. Without a further argument no window appears.
TEST_F(Anwendung, MainProgramReadsLanguageAndProgramFolder) {
    QDir(ordner.path()).mkdir("pv");
    const QString pv = QDir(ordner.path()).filePath("pv");
    const struct {
        QStringList argumente;
        QString sprache;
        bool wartefenster;
    } faelle[] = {
        {{"--programmordner", pv, "start.pvd", "l:e"}, "eng", true},
        {{"--programmordner", pv, "start.pvd", "kein"}, "deu", true},
        {{"--programmordner", pv, "start.pvd"}, "deu", false},
    };
    for (const auto& f : faelle) {
        dialoge.clear();
        globale frisch;
        frisch.dialoge = &dialoge;
        // The cancelled log-on ends the start before the event loop, so haupt returns and the
        // values it has set can be read.
        festeanmeldung abgebrochen(false);
        auto h = haken();
        h.anmeldeform = &abgebrochen;
        // The last argument is a program path that plays no part here, because the folder given on
        // the command line takes precedence. A cancelled log-on still yields exit code 0.
        EXPECT_EQ(haupt(frisch, kommandozeileLesen(f.argumente), h, "/nirgends/kalvera"), 0);
        EXPECT_EQ(frisch.aplsprache, f.sprache);  // the cancelled login leaves the switch's language
        EXPECT_EQ(frisch.aplpfad, QDir(pv).canonicalPath());
        EXPECT_EQ(frisch.sys2008, QDir(pv).canonicalPath());
        EXPECT_EQ(frisch.apldatei, QString("start.pvd"));
        EXPECT_EQ(QDir::currentPath(), QDir(ordner.path()).canonicalPath());  // the caller's folder again
        // Only the first dialog counts, so the wait window has to come before anything else that
        // is shown.
        const bool gezeigt =
            !dialoge.shown().isEmpty() && dialoge.shown()[0].kind == ui::FakeDialogs::Kind::WaitWindow;
        EXPECT_EQ(gezeigt, f.wartefenster);
        if (gezeigt) {
            EXPECT_EQ(dialoge.shown()[0].text, "Sprachparameter>>>" + f.argumente.last() + "<<<");
            EXPECT_EQ(dialoge.shown()[0].requestedTimeoutMs, 1000);
        }
    }
}

}  // namespace
}  // namespace kalvera
