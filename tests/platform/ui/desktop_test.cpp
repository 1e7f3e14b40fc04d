// Forms, their owner and their dialogs on a real desktop: a window manager stacks and focuses the
// windows, which the offscreen platform cannot show.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "desktoptest.h"
#include "platform/ui/form.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/qtdialogs.h"
#include "xdesktop.h"

using namespace kalvera::ui;
using namespace kalvera::testing;

namespace {

// Whether the window manager shows the form above the main window and gives it the focus.
bool inFrontAndActive(QWidget& form, QWidget& main) {
    const QList<quint64> stack = stackingOrder();
    const qsizetype f = stack.indexOf(form.winId());
    const qsizetype m = stack.indexOf(main.winId());
    return f >= 0 && m >= 0 && f > m && activeWindow() == form.winId();
}

}  // namespace

KALVERA_CHILD_TEST(DesktopChild, FormStaysInFrontWhileItsDialogsComeAndGo) {
    MainWindow main;
    main.setCaption("Kalvera");
    main.addPopupPad("hilfe", "&Hilfe");
    auto* leiste = new QToolBar("Formularsteuerung");
    leiste->setObjectName("toolbarzrk");
    int clicks = 0;
    QAction* weiter = leiste->addAction("Weiter", [&] { ++clicks; });
    main.dockTopToolBar(leiste);
    main.setGeometry(80, 60, 1300, 850);
    main.show();
    // Forms open over the main window once it stands where the window manager put it, frame and all.
    ASSERT_TRUE(waitUntil([&] {
        return activeWindow() == main.winId() && main.frameGeometry().top() < main.geometry().top();
    })) << "main window never active";

    FormRegistry forms;
    QtDialogs dialogs(&main, &forms);
    Form form("pv_run");
    form.setCaption("Formular");
    form.setOwner(&main);
    form.resize(700, 500);
    auto* popup = new QWidget(&form, Qt::Tool);
    popup->setObjectName("diagnosen");

    bool checked = false;
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(waitUntil([&] { return inFrontAndActive(form, main); })) << "form not in front at first";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a form must block no other window";

        // It opens below the main window's menu and toolbar, inside the screen.
        const QRect frame = frameOfClient(form.winId());
        const QRect bar(leiste->mapToGlobal(QPoint(0, 0)), leiste->size());
        EXPECT_GE(frame.top(), bar.bottom())
            << "frame " << frame.top() << ", toolbar bottom " << bar.bottom();
        EXPECT_TRUE(QApplication::primaryScreen()->availableGeometry().contains(frame));

        // A message box over the form; when it is gone the form is in front and has the focus.
        Message m{"Bitte zum Schließen die Schaltflächen im Fenster benutzen!", "Kalvera"};
        m.timeoutMs = 400;
        QWidget* boxOwner = nullptr;
        QTimer::singleShot(150, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) boxOwner = box->parentWidget();
        });
        EXPECT_EQ(dialogs.messageBox(m), Answer::TimedOut);
        EXPECT_EQ(boxOwner, &form);
        EXPECT_TRUE(waitUntil([&] { return inFrontAndActive(form, main); }))
            << "form fell behind after a message";

        // The same after a wait window and with the form's popup up.
        popup->show();
        dialogs.waitWindow("Daten werden geladen ...", 300);
        EXPECT_TRUE(waitUntil([&] { return inFrontAndActive(form, main); }))
            << "form fell behind after waiting";

        // A real click on the main window's toolbar reaches it while the form's caller waits.
        QWidget* knopf = leiste->widgetForAction(weiter);
        const QPoint mitte = knopf->mapToGlobal(knopf->rect().center());
        EXPECT_TRUE(clickAt(mitte.x(), mitte.y()));
        EXPECT_TRUE(waitUntil([&] { return clicks == 1; })) << "the toolbar did not take the click";
        EXPECT_TRUE(waitUntil([&] {
            return stackingOrder().indexOf(form.winId()) > stackingOrder().indexOf(main.winId());
        })) << "clicking the main window put it over the form";
        checked = true;
        form.release();
    });
    EXPECT_TRUE(forms.runModal(&form));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(popup->isVisible()) << "the popup outlived its form";
}

TEST(Desktop, FormStaysInFrontWhileItsDialogsComeAndGo) {
    KALVERA_RUN_ON_DESKTOP("DesktopChild.FormStaysInFrontWhileItsDialogsComeAndGo");
}
