// The program itself: the real object graph on a demo program folder, driven through its windows with
// the dialogs and the browser start scripted.
#include "program/programm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/context/programmsteuerung.h"
#include "platform/net/connectionstate.h"
#include "platform/os/processes.h"
#include "platform/ui/form.h"
#include "platform/ui/formregistry.h"
#include "platform/uicore/fakedialogs.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

// Runs one of the demo tools and waits for it.
int werkzeug(const char* programm, const std::vector<std::string>& argumente) {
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
    struct schritt {
        const char* name;
        std::function<bool()> bereit;
        std::function<void()> tun;
    };
    void dazu(const char* name, std::function<bool()> bereit, std::function<void()> tun) {
        schritte_.push_back({name, std::move(bereit), std::move(tun)});
    }
    void starten() {
        QObject::connect(&takt_, &QTimer::timeout, [this] { weiter(); });
        takt_.start(20);
    }
    bool fertig() const { return schritte_.empty(); }
    QString offen() const {
        return schritte_.empty() ? QString() : QString::fromUtf8(schritte_.front().name);
    }

  private:
    void weiter() {
        if (laeuft_ || schritte_.empty()) return;
        if (!schritte_.front().bereit()) return;
        schritt s = std::move(schritte_.front());
        schritte_.pop_front();
        // A step may open a modal window whose nested event loop runs the next steps.
        laeuft_ = true;
        QTimer::singleShot(0, [this, tun = std::move(s.tun)] {
            laeuft_ = false;
            tun();
        });
    }
    std::deque<schritt> schritte_;
    QTimer takt_;
    bool laeuft_ = false;
};

QWidget* fenster(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

template <class W>
W* kind(QWidget* in, const char* name) {
    W* w = in ? in->findChild<W*>(QString::fromUtf8(name)) : nullptr;
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void tippen(QWidget* in, const char* name, const QString& text) {
    auto* e = kind<QLineEdit>(in, name);
    if (!e) return;
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

void klicken(QWidget* in, const char* name) {
    if (auto* b = kind<QPushButton>(in, name)) QTest::mouseClick(b, Qt::LeftButton);
}

class Programm : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        const std::string programmordner = ordner.filePath("programm").toStdString();
        ASSERT_EQ(werkzeug(DEMOKATALOGE_PATH, {programmordner, KATALOGE_PATH}), 0);
        ASSERT_EQ(werkzeug(DEMOORDNER_PATH, {programmordner}), 0);
        start.argumente = {QStringLiteral("--programmordner"), ordner.filePath("programm")};
        start.programmdatei = ordner.filePath("programm/kalvera");
        start.konfigordner = ordner.filePath("konfig");
        start.lokalordner = ordner.filePath("laufwerke");
        start.dialoge = &dialoge;
        start.verbindungszustand = &netz;
        start.kosten = kennwortkosten::minimal();
        start.browser = [this](const std::string& programm, const std::vector<std::string>& argumente) {
            browseraufrufe.push_back(programm);
            for (const std::string& a : argumente) browseraufrufe.push_back(a);
            return Result<int>(4711);
        };
        start.gestartet = [this](ui::MainWindow&, globale& g) {
            kontext = &g;
            buch.starten();
        };
    }

    QTemporaryDir ordner;
    programmstart start;
    ui::FakeDialogs dialoge;
    net::FakeConnectionState netz;
    std::vector<std::string> browseraufrufe;
    drehbuch buch;
    globale* kontext = nullptr;
};

TEST_F(Programm, LogsOnOpensTheContactsWindowAndQuits) {
    bool angemeldet = false;
    buch.dazu(
        "log-on window", [] { return fenster("anmeld") != nullptr; },
        [] {
            QWidget* f = fenster("anmeld");
            tippen(f, "NUTZER1", QStringLiteral("ADMIN"));
            tippen(f, "KENNWORT1", QStringLiteral("kalvera"));
            klicken(f, "Start1");
        });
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
            klicken(leiste, "beenden");
        });

    const int code = programmausfuehren(start);
    EXPECT_TRUE(buch.fertig()) << "waiting for: " << buch.offen().toStdString();
    EXPECT_TRUE(angemeldet);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(QFileInfo::exists(ordner.filePath("programm/pvsperre.dbf")));
}

}  // namespace
}  // namespace kalvera
