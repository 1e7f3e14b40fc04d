// The contacts window on a real desktop: a window manager stacks and focuses it, the navigation toolbar
// of the main window acts on it, and its message boxes and wait windows come and go over it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "contacts/kontaktfixture.h"
#include "contacts/positionszeile.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/ebmkontaktseite.h"
#include "contacts/ui/kontaktlistenseite.h"
#include "contacts/ui/pv_run.h"
#include "frame/context/nutzer.h"
#include "frame/forms/toolbarzrk.h"
#include "platform/ui/desktoptest.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/qtdialogs.h"

namespace kalvera {
namespace {

using namespace kalvera::testing;

// Whether the window manager shows the form above the main window and gives it the focus.
bool vornundaktiv(QWidget& form, QWidget& haupt) {
    const QList<quint64> stapel = stackingOrder();
    const qsizetype f = stapel.indexOf(form.winId());
    const qsizetype h = stapel.indexOf(haupt.winId());
    return f >= 0 && h >= 0 && f > h && activeWindow() == form.winId();
}

// Clicks the button of that name in the message box as soon as it is up, the way a user would.
void antworten(const char* knopf) {
    const QString name = QString::fromLatin1(knopf);
    auto* t = new QTimer(qApp);
    QObject::connect(t, &QTimer::timeout, t, [t, name] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible()) return;
        if (auto* b = box->findChild<QAbstractButton*>(name)) {
            t->deleteLater();
            QTest::mouseClick(b, Qt::LeftButton);
        }
    });
    t->start(100);
}

void tippen(QWidget* in, const char* name, const QString& text) {
    auto* e = in->findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(e, nullptr) << name;
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QMetaObject::invokeMethod(e, "editingFinished");
}

// A program on the desktop: main window with its toolbar, the contacts window owned by it, real dialogs.
struct Programm {
    QTemporaryDir tmp;
    std::filesystem::path ordner{tmp.path().toStdString()};
    std::shared_ptr<tables::Database> db;
    ui::FakeDialogs stumm;  // for the set-up steps, which are no part of the check
    ui::FakeClock uhr{QDateTime(QDate(2025, 4, 10), QTime(9, 0))};
    ui::FormRegistry formulare;
    ui::MainWindow hauptfenster;
    ui::QtDialogs dialoge{&hauptfenster, &formulare};
    globale g;
    fensterabrechnung abrechnung{g};
    std::unique_ptr<toolbarzrk> leiste;
    pv_run* fenster = nullptr;

    Programm() {
        std::filesystem::create_directories(ordner / "daten");
        db = *tables::Database::openProgramFolder(ordner);
        testing::parametersatzanlegen(db);
        g.datenbank = db;
        g.dialoge = &stumm;
        g.uhr = &uhr;
        g.formulare = &formulare;
        g.bildschirm = &hauptfenster;
        g.nutzer = std::make_unique<nutzer>();
        g.nutzer->kennzeichen = QStringLiteral("abc");
        g.pidna = 4711;
        formulare.setOwnerWindow(&hauptfenster);
        hauptfenster.setCaption(QStringLiteral("Kalvera"));
        hauptfenster.addPopupPad(QStringLiteral("hilfe"), QStringLiteral("&Hilfe"));
        leiste = std::make_unique<toolbarzrk>(g);
        leiste->zeigen();
        hauptfenster.setGeometry(40, 40, 1500, 920);
        hauptfenster.show();
        // The contacts window opens once the main window stands where the window manager put it.
        EXPECT_TRUE(waitUntil([this] {
            return activeWindow() == hauptfenster.winId() &&
                   hauptfenster.frameGeometry().top() < hauptfenster.geometry().top();
        }));
        fenster = new pv_run(g, &abrechnung, nullptr, ordner / "temp" / "programm");
        fenster->Init();
        formulare.showModeless(fenster);
    }
    ~Programm() {
        if (fenster) fenster->freigeben();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One saved contact in the list, entered through the window with the set-up's scripted dialogs.
    void kontaktanlegen() {
        fenster->findChild<QPushButton*>(QStringLiteral("neu_ebm"))->click();
        ebmkontaktseite* seite = fenster->seite2();
        tippen(seite, "Namen", QStringLiteral("Musterfrau"));
        tippen(seite, "vornamen", QStringLiteral("Erika"));
        tippen(seite, "Gebdat", QStringLiteral("1.5.60"));
        tippen(seite, "Plz", QStringLiteral("79100"));
        seite->geschlecht(true)->click();
        positionszeile z;
        z.ckey = QStringLiteral("01210");
        z.postext = QStringLiteral("Notfallpauschale");
        z.anz = 1;
        z.betrag = 15.20;
        EXPECT_TRUE(fenster->logik().positionanfuegen(z).isOk());
        seite->findChild<QPushButton*>(QStringLiteral("okspeichern"))->click();
    }
};

QPoint mitte(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

}  // namespace

KALVERA_CHILD_TEST(PvRunDesktopChild, ContactsWindowStaysInFrontOfTheMainWindow) {
    Programm p;
    pv_run& fenster = *p.fenster;
    ASSERT_TRUE(waitUntil([&] { return vornundaktiv(fenster, p.hauptfenster); })) << "not in front at first";
    p.kontaktanlegen();
    ASSERT_EQ(fenster.seite1()->grid()->model()->rowCount(), 1)
        << p.stumm.shownTexts().join('\n').toStdString();
    p.g.dialoge = &p.dialoge;

    // The toolbar's close button, clicked for real, acts on the form: the form refuses with a message box
    // over itself; once it is answered the form is in front and has the focus.
    QWidget* beenden = p.leiste->findChild<QWidget*>(QStringLiteral("beenden"));
    ASSERT_TRUE(beenden && beenden->isEnabled());
    antworten("ok");
    ASSERT_TRUE(clickAt(mitte(beenden).x(), mitte(beenden).y()));
    EXPECT_TRUE(waitUntil([&] { return vornundaktiv(fenster, p.hauptfenster); }))
        << "the form fell behind after the message box";
    EXPECT_TRUE(fenster.isOpen());

    // "Details->" for real: a wait window, then the contact on its page, the form still in front.
    fenster.seite1()->grid()->selectRow(0);
    QWidget* details = fenster.seite1()->detailsknopf();
    ASSERT_TRUE(details);
    ASSERT_TRUE(clickAt(mitte(details).x(), mitte(details).y()));
    EXPECT_TRUE(waitUntil([&] { return fenster.pageframe()->currentIndex() == 1; })) << "no correction page";
    EXPECT_TRUE(waitUntil([&] { return vornundaktiv(fenster, p.hauptfenster); }))
        << "the form fell behind after Details->";

    // The discard question of the correction, answered: the form again in front.
    antworten("ja");
    QWidget* verwerfen =
        fenster.findChild<QPushButton*>(QStringLiteral("verwerfen"), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(verwerfen && verwerfen->isVisible());
    ASSERT_TRUE(clickAt(mitte(verwerfen).x(), mitte(verwerfen).y()));
    EXPECT_TRUE(waitUntil([&] { return fenster.pageframe()->currentIndex() == 0; }));
    EXPECT_TRUE(waitUntil([&] { return vornundaktiv(fenster, p.hauptfenster); }))
        << "the form fell behind after the discard question";

    // Below the main window's menu and toolbar, inside the screen.
    const QRect rahmen = frameOfClient(fenster.winId());
    EXPECT_GE(rahmen.top(), p.leiste->mapToGlobal(QPoint(0, p.leiste->height())).y());
    EXPECT_TRUE(QApplication::primaryScreen()->availableGeometry().contains(rahmen));

    // The diagnosis popup belongs to the form, stands over it and goes with it.
    fenster.seite1()->diagnosezeigen();
    QWidget* diagnose = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("diagnose") && w->isVisible()) diagnose = w;
    ASSERT_TRUE(diagnose);
    EXPECT_EQ(diagnose->parentWidget() ? diagnose->parentWidget()->window() : nullptr, &fenster);
    EXPECT_TRUE(waitUntil([&] {
        const QList<quint64> stapel = stackingOrder();
        return stapel.indexOf(diagnose->winId()) > stapel.indexOf(fenster.winId());
    })) << "the diagnosis window is not over the form";
    diagnose->close();

    // Kept up for a screenshot when asked: a message box over the form for the first half of the time, the
    // form after it for the second.
    if (const int ms = qEnvironmentVariableIntValue("KALVERA_DESKTOP_HOLD_MS"); ms > 0) {
        ui::Message m{QStringLiteral("Daten wurden geändert; Bitte erst speichern!"), QString()};
        m.icon = ui::Icon::Information;
        m.timeoutMs = ms / 2;
        p.dialoge.messageBox(m);
        waitUntil([] { return false; }, ms / 2);
    }

    // The form's popups close with it.
    fenster.seite1()->diagnosezeigen();
    QPointer<QWidget> offen;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("diagnose") && w->isVisible()) offen = w;
    ASSERT_TRUE(offen);
    fenster.freigeben();
    p.fenster = nullptr;
    EXPECT_TRUE(!offen || !offen->isVisible()) << "the diagnosis window outlived the contacts window";
}

TEST(PvRunDesktop, ContactsWindowStaysInFrontOfTheMainWindow) {
    KALVERA_RUN_ON_DESKTOP("PvRunDesktopChild.ContactsWindowStaysInFrontOfTheMainWindow");
}

}  // namespace kalvera
