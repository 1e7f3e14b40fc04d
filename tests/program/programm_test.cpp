// The program itself: the real object graph on a demo program folder, driven through its windows with
// the dialogs and the browser start scripted.
#include "program/programm.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QDialog>
#include <QCalendarWidget>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <functional>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/context/programmsteuerung.h"
#include "platform/net/connectionstate.h"
#include "platform/os/processes.h"
#include "platform/ui/htmlview.h"
#include "platform/ui/accessible.h"
#include "platform/ui/desktoptest.h"
#include "platform/ui/form.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/fakedialogs.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

// Runs one of the demo tools and waits for it.
int werkzeug(const char* programm, const std::vector<std::string>& argumente) {
    // Gives the tool's exit code, or -1 if it could not be started or the wait brought no result.
    // Callers compare with 0, so either case fails their set-up.
    os::Processes p;
    auto pid = p.start(programm, argumente);
    if (!pid) return -1;
    auto ende = p.wait(*pid, 60000);
    return ende ? *ende : -1;
}

// A script of steps, each waiting for its condition and then acting; polled from the running program's
// event loops, however slow the machine is.
class drehbuch {
  public:
    // The name appears in failure reports, bereit is asked again on each tick until it holds, and
    // tun then runs once.
    struct schritt {
        const char* name;
        std::function<bool()> bereit;
        std::function<void()> tun;
    };
    // Appended steps run in the order they were added. They may be queued before the program
    // starts, since nothing is polled until starten().
    void dazu(const char* name, std::function<bool()> bereit, std::function<void()> tun) {
        schritte_.push_back({name, std::move(bereit), std::move(tun)});
    }
    // Needs a Qt application, because the timer ticks from its event loops. The fixture therefore
    // calls this from the program's gestartet callback.
    void starten() {
        QObject::connect(&takt_, &QTimer::timeout, [this] { weiter(); });
        takt_.start(20);
    }
    // Puts a step before all waiting ones.
    void vorne(const char* name, std::function<bool()> bereit, std::function<void()> tun) {
        // The step pushed last runs first, so a caller that inserts a series has to push it in
        // reverse.
        schritte_.push_front({name, std::move(bereit), std::move(tun)});
    }
    // Becomes true once the last step has been taken off the queue, just before its action runs.
    // It is also true after the script gave up, where the recorded failure tells the difference.
    bool fertig() const { return schritte_.empty(); }
    // Names the step at the front, or gives an empty text when none is left.
    QString offen() const {
        return schritte_.empty() ? QString() : QString::fromUtf8(schritte_.front().name);
    }

  private:
    void weiter() {
        // Between taking a step and starting its action, further ticks must not take the next one,
        // or the order would depend on timing.
        if (laeuft_ || schritte_.empty()) return;
        // The front step is asked on each 20 ms tick. 1500 misses in a row, about 30 seconds at
        // the least, count as never ready, and the count starts anew for the following step.
        if (!schritte_.front().bereit()) {
            // a step that never gets ready ends the program, so that the test reports it instead of hanging
            if (++wartetakte_ == 1500) {
                ADD_FAILURE() << "step never ready: " << schritte_.front().name;
                // Emptying the queue keeps later ticks from working on the abandoned script while
                // the program is ending.
                schritte_.clear();
                QCoreApplication::exit(1);
            }
            return;
        }
        wartetakte_ = 0;
        // The step is moved out before the pop, which destroys the front element. The queue is
        // then consistent when the action adds steps of its own through vorne().
        schritt s = std::move(schritte_.front());
        schritte_.pop_front();
        // A step may open a modal window whose nested event loop runs the next steps.
        laeuft_ = true;
        // The action runs from a timer of its own, not inside the tick. Qt does not fire a
        // repeating timer again while its handler is still running, so a modal window opened
        // within the tick would silence the script until it closed.
        QTimer::singleShot(0, [this, tun = std::move(s.tun)] {
            // Released before the action, not after it: otherwise a step that opens a modal window
            // would block the very steps meant to close that window.
            laeuft_ = false;
            tun();
        });
    }
    std::deque<schritt> schritte_;
    QTimer takt_;
    // Covers just the gap between taking a step and starting its action, not the time the action
    // takes.
    bool laeuft_ = false;
    int wartetakte_ = 0;
};

// Finds an open top-level window by object name. A hidden window counts as absent, so nullptr also
// serves the scripts as the sign that a window has closed.
QWidget* fenster(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

template <class W>
W* kind(QWidget* in, const char* name) {
    // A null parent is allowed and ends in the same reported failure as a missing child. The
    // failure is not fatal, so callers have to check the result before using it.
    W* w = in ? in->findChild<W*>(QString::fromUtf8(name)) : nullptr;
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Sends real key events instead of setting the text, so the field's own handlers run. Selecting
// the old content lets the first key replace it, and Return ends the entry, which may itself start
// an action.
void tippen(QWidget* in, const char* name, const QString& text) {
    auto* e = kind<QLineEdit>(in, name);
    if (!e) return;
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

// A missing button is a test failure here, in contrast to druecken(), which passes over it.
void klicken(QWidget* in, const char* name) {
    if (auto* b = kind<QPushButton>(in, name)) QTest::mouseClick(b, Qt::LeftButton);
}

// What assistive technology cannot tell apart in every window that is open at the moment.
QStringList falschbenannt() {
    QStringList fehler;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            for (const QString& f : ui::misnamedControls(w))
                fehler << w->objectName() + QStringLiteral(": ") + f;
    return fehler;
}

// Logs on as the demo user.
void anmelden(drehbuch& buch) {
    // Just queues the step; the log-on happens later, while the program runs.
    buch.dazu(
        "log-on window", [] { return fenster("anmeld") != nullptr; },
        [] {
            QWidget* f = fenster("anmeld");
            tippen(f, "NUTZER1", QStringLiteral("ADMIN"));
            tippen(f, "KENNWORT1", QStringLiteral("kalvera"));  // its Return starts the log-on
        });
}

void beenden(drehbuch& buch) {
    // Queues the way out in two steps: leave the contacts window, then quit from the toolbar once
    // that window is gone. It belongs at the end of a script, as later steps would find no
    // program.
    buch.dazu(
        "contacts window closed", [] { return fenster("pv_run") != nullptr; },
        [] { klicken(fenster("pv_run"), "beenden"); });
    buch.dazu(
        "main window alone", [] { return fenster("pv_run") == nullptr; },
        [] {
            // The toolbar is looked up among all widgets, because fenster() sees top-level windows
            // only.
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == QLatin1String("toolbarzrk")) klicken(w, "beenden");
        });
}

// The visible push buttons of a page that belong to its window (not to a popup of their own).
QList<QPointer<QPushButton>> knoepfe(QWidget* seite) {
    // The guarded pointers turn null when a button is destroyed, so the list can outlive the
    // page's widgets. It is a snapshot: a button that is hidden at this moment is left out.
    QList<QPointer<QPushButton>> k;
    for (QPushButton* b : seite->findChildren<QPushButton*>())
        if (b->isVisible() && b->window() == seite->window()) k << QPointer<QPushButton>(b);
    return k;
}

void druecken(const QPointer<QPushButton>& b) {
    // Buttons that are gone, hidden or disabled by now are skipped without a failure, since
    // pressing an earlier button may have changed the page.
    if (b && b->isVisible() && b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton);
}

QTabWidget* seitenrahmen() {
    QWidget* f = fenster("pv_run");
    return f ? f->findChild<QTabWidget*>(QStringLiteral("Pageframe1")) : nullptr;
}

int seitennummer() {
    QTabWidget* r = seitenrahmen();
    // Pages count from 1 while tab indexes count from 0, so index 1 is page 2. The result 0 means
    // that the contacts window is not open.
    return r ? r->currentIndex() + 1 : 0;
}

// Closes the windows that a button opened beside the contacts window: dialogs and notes.
void nebenfensterschliessen() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !qobject_cast<QDialog*>(w)) continue;
        w->close();
    }
}

// Prepares a demo program folder and the start settings, but does not start the program. A test
// queues its steps in buch and then calls programmausfuehren(start), which returns when the
// program has ended. GoogleTest builds a new fixture for each test, so folder, script and recorded
// calls are not shared.
class Programm : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running on an incomplete folder.
        ASSERT_TRUE(ordner.isValid());
        const std::string programmordner = ordner.filePath("programm").toStdString();
        ASSERT_EQ(werkzeug(DEMOKATALOGE_PATH, {programmordner, KATALOGE_PATH}), 0);
        ASSERT_EQ(werkzeug(DEMOORDNER_PATH, {programmordner}), 0);
        start.argumente = {QStringLiteral("--programmordner"), ordner.filePath("programm")};
        start.programmdatei = ordner.filePath("programm/kalvera");
        start.konfigordner = ordner.filePath("konfig");
        start.lokalordner = ordner.filePath("laufwerke");
        // The settings hold plain pointers to fixture members, which outlive the run.
        start.dialoge = &dialoge;
        start.verbindungszustand = &netz;
        start.kosten = kennwortkosten::minimal();
        // The HTML panels show their pages in a stand-in: the web engine is tested on its own.
        start.htmlansicht = [](QWidget* parent) { return std::make_unique<ui::FakeHtmlView>(parent); };
        // Nothing is launched: the program name and its arguments are appended to one flat list,
        // and the result reports success with a made-up process number.
        start.browser = [this](const std::string& programm, const std::vector<std::string>& argumente) {
            browseraufrufe.push_back(programm);
            for (const std::string& a : argumente) browseraufrufe.push_back(a);
            return Result<int>(4711);
        };
        // The script starts ticking only when the program reports itself started. The context is
        // kept for the steps, which are the only places that use it.
        start.gestartet = [this](ui::MainWindow&, globale& g) {
            kontext = &g;
            buch.starten();
        };
    }

    // Declared first and so destroyed last: the folder is removed after the other members are
    // gone.
    QTemporaryDir ordner;
    programmstart start;
    ui::FakeDialogs dialoge;
    net::FakeConnectionState netz;
    std::vector<std::string> browseraufrufe;
    drehbuch buch;
    globale* kontext = nullptr;
};

TEST_F(Programm, LogsOnOpensTheContactsWindowAndQuits) {
    // Copied out by a step, because the context is read only while the program runs.
    bool angemeldet = false;
    anmelden(buch);
    buch.dazu(
        "contacts window", [] { return fenster("pv_run") != nullptr; },
        [&] {
            angemeldet = kontext && kontext->nutzer && kontext->nutzer->angemeldet;
            klicken(fenster("pv_run"), "beenden");
        });
    buch.dazu(
        "main window alone", [] { return fenster("pv_run") == nullptr; },
        [this] {
            ASSERT_TRUE(kontext && kontext->anw && kontext->anw->leiste());
            QWidget* leiste = nullptr;
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == QLatin1String("toolbarzrk")) leiste = w;
            // If no toolbar was found, the null pointer is passed on and kind() reports the
            // failure.
            klicken(leiste, "beenden");
        });

    // Blocks until the program quits; the queued steps run inside this call.
    const int code = programmausfuehren(start);
    EXPECT_TRUE(buch.fertig()) << "waiting for: " << buch.offen().toStdString();
    EXPECT_TRUE(angemeldet);
    EXPECT_EQ(code, 0);
    // After an orderly end the file must be gone from the program folder.
    EXPECT_FALSE(QFileInfo::exists(ordner.filePath("programm/pvsperre.dbf")));
}

TEST_F(Programm, MenuPadsOpenTheUsersFormAndTheSystemInformation) {
    anmelden(buch);
    // Filled by the steps and compared after the run, when the windows they came from are closed.
    QString nutzerzeile, system;
    buch.dazu(
        "contacts window up", [] { return fenster("pv_run") != nullptr; },
        [this] {
            ui::MainWindow* bildschirm = kontext->bildschirm;
            ASSERT_NE(bildschirm, nullptr);
            ASSERT_NE(bildschirm->menuItem("nutzer"), nullptr);
            bildschirm->menuItem("nutzer")->trigger();
        });
    buch.dazu(
        "users form", [] { return fenster("nutzer") != nullptr; },
        [&] {
            nutzerzeile = kind<QLineEdit>(fenster("nutzer"), "Text1")->text();
            auto* f = qobject_cast<ui::Form*>(fenster("nutzer"));
            ASSERT_NE(f, nullptr);
            // The form has to agree to close before the next menu entry is triggered.
            EXPECT_TRUE(f->requestClose());
            kontext->bildschirm->menuItem("system")->trigger();
        });
    buch.dazu(
        "system information", [] { return fenster("info") != nullptr; },
        [&] {
            system = kind<QLineEdit>(fenster("info"), "Text1")->text();
            klicken(fenster("info"), "beenden");
        });
    beenden(buch);
    EXPECT_EQ(programmausfuehren(start), 0);
    EXPECT_TRUE(buch.fertig()) << "waiting for: " << buch.offen().toStdString();
    EXPECT_EQ(nutzerzeile, "ADMIN");
    EXPECT_TRUE(system.startsWith("Linux")) << system.toStdString();
}

TEST_F(Programm, EveryWindowIsReadByItsCaptionOrName) {
    QStringList fehler;
    // This check is queued ahead of the log-on step, which would otherwise close the window before
    // it was examined.
    buch.dazu(
        "log-on window up", [] { return fenster("anmeld") != nullptr; }, [&] { fehler << falschbenannt(); });
    anmelden(buch);
    buch.dazu(
        "contacts window up", [] { return fenster("pv_run") != nullptr; },
        [&] {
            QWidget* f = fenster("pv_run");
            // Its popups too.
            klicken(f, "lastdiagnose");
            // Must follow the click, as only visible windows are examined and the popup is hidden
            // until then.
            fehler << falschbenannt();
        });
    beenden(buch);
    EXPECT_EQ(programmausfuehren(start), 0);
    EXPECT_TRUE(buch.fertig()) << "waiting for: " << buch.offen().toStdString();
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(u'\n').toStdString();
}

TEST_F(Programm, FormsBelongToTheMainWindowAndWorkingFoldersDoNotOutliveTheirPrograms) {
    // A folder that a crashed program left, under a process id that no program of this name holds.
    const QString temp = ordner.filePath("programm/temp");
    ASSERT_TRUE(QDir().mkpath(temp + "/999999999/sub"));
    // A folder whose name is not a number stands for the user's own data and must survive the
    // clean-up, as the last check shows.
    ASSERT_TRUE(QDir().mkpath(temp + "/briefe"));
    QString eigener;
    ui::Form* kontakte = nullptr;
    QWidget* haupt = nullptr;
    anmelden(buch);
    buch.dazu(
        "contacts window up", [] { return fenster("pv_run") != nullptr; },
        [&] {
            kontakte = qobject_cast<ui::Form*>(fenster("pv_run"));
            haupt = fenster("hauptfenster");
            ASSERT_TRUE(kontakte && haupt);
            EXPECT_EQ(kontakte->owner(), haupt);
            // The tie must exist at window-system level as well as in the form's own record of its
            // owner.
            EXPECT_EQ(kontakte->windowHandle()->transientParent(), haupt->windowHandle());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the toolbar would be blocked";
            EXPECT_FALSE(QFileInfo::exists(temp + "/999999999"));
            eigener = temp + "/" + QString::number(kontext->pidna);
            // Makes sure the folder exists, so that its absence after the run proves a removal.
            QDir().mkpath(eigener);
        });
    beenden(buch);
    EXPECT_EQ(programmausfuehren(start), 0);
    EXPECT_TRUE(buch.fertig()) << "waiting for: " << buch.offen().toStdString();
    // Shows that the step above ran. With an empty path the next check would pass without testing
    // anything.
    EXPECT_FALSE(eigener.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(eigener)) << "the program's own working folder stayed";
    EXPECT_TRUE(QFileInfo::exists(temp + "/briefe"));
}

// The texts that the machine's locale could change, in the open windows: spin boxes (distance, settings)
// and calendars.
TEST_F(Programm, EveryButtonOfTheListAndTheEbmPageOnce) {
    // The script first saves a contact, then presses the list's buttons and then those of the EBM
    // page. The buttons become steps only once their page is visible, so the queue grows while the
    // program runs.
    anmelden(buch);
    // a contact on the list, so that the list's buttons have one to work on
    buch.dazu(
        "contacts window", [] { return fenster("pv_run") != nullptr && seitennummer() == 1; },
        [] { klicken(fenster("pv_run"), "neu_ebm"); });
    buch.dazu(
        "EBM page", [] { return seitennummer() == 2; },
        [] {
            // Tab index 1 is the page that seitennummer() calls 2.
            QWidget* seite = seitenrahmen()->widget(1);
            tippen(seite, "Namen", QStringLiteral("Muster"));
            tippen(seite, "vornamen", QStringLiteral("Erika"));
            tippen(seite, "Gebdat", QStringLiteral("01.05.60"));
            tippen(seite, "Plz", QStringLiteral("12345"));
            tippen(seite, "ort", QStringLiteral("Musterstadt"));
            if (auto* gruppe = kind<QWidget>(seite, "Optiongroup2"))
                if (auto* w = kind<QRadioButton>(gruppe, "Option2")) w->click();
            if (auto* d = kind<QPlainTextEdit>(seite, "diagedit"))
                d->setPlainText(QStringLiteral("J06.9 Infekt"));
            klicken(seite, "okspeichern");
        });
    // The steps capture this list by reference, which holds because the program runs and ends
    // within this test body.
    QStringList gedrueckt;
    // Each button is its own step: one that opens a window with an event loop of its own does not stop the
    // script. After it, the list is shown again whatever the button did.
    auto zurueckzurliste = [this] {
        // Side windows are closed first, so that the discard click reaches the contacts window.
        nebenfensterschliessen();
        if (seitennummer() != 1) klicken(fenster("pv_run"), "verwerfen");
    };
    buch.dazu(
        "the list's buttons", [] { return seitennummer() == 1; },
        [&, zurueckzurliste] {
            auto liste = knoepfe(seitenrahmen()->widget(0));
            // deleting the contact comes last, the other buttons need it
            std::stable_partition(liste.begin(), liste.end(),
                                  [](const auto& b) { return b->objectName() != QLatin1String("Command4"); });
            // Walked backwards because vorne() puts each step at the front. For buttons A and B
            // the queue becomes A, wait, B, wait, followed by the steps that were already queued.
            for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
                const QPointer<QPushButton> b = *it;
                buch.vorne(
                    "back on the list", [] { return seitennummer() == 1; }, [] {});
                buch.vorne(
                    "list button", [] { return seitennummer() == 1; },
                    [&, b, zurueckzurliste] {
                        // Noted before the press, so a button that is disabled or hidden by now
                        // still counts as having had its turn; a destroyed one does not.
                        if (b) gedrueckt << QStringLiteral("1:") + b->objectName();
                        druecken(b);
                        // Queued after the press returns. If the press opens a window with its own
                        // event loop, the script goes on inside that loop, and the clean-up of a
                        // later button can close the window.
                        QTimer::singleShot(0, zurueckzurliste);
                    });
            }
        });
    buch.dazu(
        "the EBM page's buttons", [] { return seitennummer() == 1; },
        [&] {
            klicken(fenster("pv_run"), "neu_ebm");
            // Goes to the front, so the page's buttons are handled before the discarding and
            // quitting steps that are already waiting.
            buch.vorne(
                "EBM page", [] { return seitennummer() == 2; },
                [&] {
                    QWidget* seite = seitenrahmen()->widget(1);
                    tippen(seite, "ort", QStringLiteral("Musterstadt"));
                    auto liste = knoepfe(seite);
                    // saving leaves the page: it comes last
                    std::stable_partition(liste.begin(), liste.end(), [](const auto& b) {
                        return b->objectName() != QLatin1String("okspeichern");
                    });
                    // Reversed for the same reason as the list's buttons, here without a waiting
                    // step between two presses.
                    for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
                        const QPointer<QPushButton> b = *it;
                        buch.vorne(
                            "EBM button", [] { return seitennummer() == 2; },
                            [&, b] {
                                if (b) gedrueckt << QStringLiteral("2:") + b->objectName();
                                druecken(b);
                                QTimer::singleShot(0, [] {
                                    nebenfensterschliessen();
                                    // Unlike the list's clean-up, this one stays on page 2, where
                                    // the next button is needed, and accepts page 1, where saving
                                    // leads.
                                    if (seitennummer() != 2 && seitennummer() != 1)
                                        klicken(fenster("pv_run"), "verwerfen");
                                });
                            });
                    }
                });
        });
    // an entry left open is discarded, then the window and the program close
    buch.dazu(
        "discard", [] { return fenster("pv_run") != nullptr; },
        [] {
            nebenfensterschliessen();
            if (seitennummer() != 1) klicken(fenster("pv_run"), "verwerfen");
        });
    beenden(buch);

    const int code = programmausfuehren(start);
    EXPECT_TRUE(buch.fertig()) << "waiting for: " << buch.offen().toStdString();
    EXPECT_EQ(code, 0);
    // The prefix is the page number. These names are a required selection; other buttons may be
    // pressed too.
    for (const char* k :
         {"1:Command1", "1:Command3", "1:Command4", "1:lastdiagnose", "1:kontaktsuche", "2:okspeichern",
          "2:Command5", "2:kmpruefen", "2:page1hlocal2", "2:Textanfuegen", "2:Command4022", "2:DIMDI"})
        EXPECT_TRUE(gedrueckt.contains(QString::fromUtf8(k)))
            << k << " " << gedrueckt.join(' ').toStdString();
    // the place search and the place article went to the scripted browser
    EXPECT_FALSE(browseraufrufe.empty());
    EXPECT_FALSE(QFileInfo::exists(ordner.filePath("programm/pvsperre.dbf")));
}

QStringList ortstexte() {
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        // Spin boxes are written as name=text, so a difference between two runs can be traced to
        // its field.
        for (QAbstractSpinBox* s : w->findChildren<QAbstractSpinBox*>())
            out << s->objectName() + QLatin1Char('=') + s->text();
        // The month button and the table are found by the object names Qt gives them inside the
        // calendar. Row 0 of that table carries the weekday names.
        for (QCalendarWidget* c : w->findChildren<QCalendarWidget*>()) {
            if (auto* m = c->findChild<QToolButton*>("qt_calendar_monthbutton")) out << m->text();
            if (auto* v = c->findChild<QTableView*>("qt_calendar_calendarview"))
                for (int i = 0; i < v->model()->columnCount(); ++i)
                    out << v->model()->index(0, i).data().toString();
        }
    }
    QCalendarWidget kalender;  // as the calendar window makes one
    // A fixed December date makes the month's name independent of today and different in English
    // and German, December against Dezember.
    kalender.setSelectedDate(QDate(2026, 12, 24));
    if (auto* m = kalender.findChild<QToolButton*>("qt_calendar_monthbutton")) out << m->text();
    return out;
}

// Meant to run in a process of its own, since Qt takes the system locale from the environment. Its
// output is the TEXTS: line that ortstexteUnter() looks for.
KALVERA_CHILD_TEST(ProgrammChild, PrintLocaleTexts) {
    QTemporaryDir ordner;
    const std::string programmordner = ordner.filePath("programm").toStdString();
    ASSERT_EQ(werkzeug(DEMOKATALOGE_PATH, {programmordner, KATALOGE_PATH}), 0);
    ASSERT_EQ(werkzeug(DEMOORDNER_PATH, {programmordner}), 0);
    programmstart start;
    ui::FakeDialogs dialoge;
    net::FakeConnectionState netz;
    drehbuch buch;
    start.argumente = {QStringLiteral("--programmordner"), ordner.filePath("programm")};
    start.programmdatei = ordner.filePath("programm/kalvera");
    start.konfigordner = ordner.filePath("konfig");
    start.lokalordner = ordner.filePath("laufwerke");
    start.dialoge = &dialoge;
    start.verbindungszustand = &netz;
    start.kosten = kennwortkosten::minimal();
    start.htmlansicht = [](QWidget* parent) { return std::make_unique<ui::FakeHtmlView>(parent); };
    start.gestartet = [&buch](ui::MainWindow&, globale&) { buch.starten(); };
    anmelden(buch);
    buch.dazu(
        "contacts window up", [] { return fenster("pv_run") != nullptr; },
        [] { QTextStream(stdout) << "TEXTS:" << ortstexte().join(u'|') << Qt::endl; });
    beenden(buch);
    EXPECT_EQ(programmausfuehren(start), 0);
    EXPECT_TRUE(buch.fertig()) << "waiting for: " << buch.offen().toStdString();
}

QString ortstexteUnter(const char* lang) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables take precedence over LANG, so one inherited from the machine would hide the
    // locale under test.
    for (const char* v : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LANGUAGE"}) env.remove(v);
    env.insert("LANG", lang);
    const auto lauf = testing::runChildTest("ProgrammChild.PrintLocaleTexts", env);
    EXPECT_EQ(lauf.exitCode, 0) << lauf.output.toStdString();
    // Takes the first marked line and drops the six characters of "TEXTS:". Without such a line
    // the result is empty.
    for (const QString& zeile : lauf.output.split(u'\n'))
        if (zeile.startsWith("TEXTS:")) return zeile.mid(6);
    return {};
}

TEST(ProgrammOrt, TextsAreTheSameWhateverTheMachinesLocale) {
    const QString c = ortstexteUnter("C.UTF-8");
    const QString de = ortstexteUnter("de_DE.UTF-8");
    // Two failed runs would both give an empty text and compare as equal, so this is checked
    // first.
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(c, de);
    // Equal texts could still be equally wrong. This and the decimal comma in 0,0 show that German
    // forms are used under the C locale too.
    EXPECT_TRUE(c.contains("Dezember")) << c.toStdString();
    EXPECT_TRUE(c.contains("km_haus=0,0")) << c.toStdString();
}

}  // namespace
}  // namespace kalvera
