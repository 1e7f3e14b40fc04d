/*
 * Drives a real MainWindow without a user: menu entries are triggered through their QAction and
 * closing is asked for in code, so lambdas and counters show which callbacks ran. The menu part
 * looks entries up by the name given when they were added. The close part depends on order,
 * because one window goes from no handler to a handler to being closed for good. The last test
 * checks how a control's name and caption become its spoken name.
 */
#include "platform/ui/mainwindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include "platform/ui/accessible.h"

using namespace kalvera::ui;

TEST(MainWindow, MenuPadsAndBarsTriggerTheirActions) {
    MainWindow w;
    QStringList ran;
    w.addPad(
        "stammdaten", "&Datenservice", [&] { ran << "service"; }, "Pflege der Stammdaten");
    w.addPad("nutzer", "&Nutzer", [&] { ran << "nutzer"; });
    w.addPopupPad("hilfe", "&Hilfe");
    ASSERT_NE(w.addBar("hilfe", "system", "&System", [&] { ran << "info"; }), nullptr);
    w.addSeparator("hilfe");
    // No popup is called "fehlt", so the call gives nullptr, and the pad count of 3 below shows
    // that it adds no pad of its own.
    EXPECT_EQ(w.addBar("fehlt", "x", "X", [] {}), nullptr);

    const QList<QAction*> pads = w.menuBar()->actions();
    ASSERT_EQ(pads.size(), 3);
    EXPECT_EQ(pads[0]->text(), "&Datenservice");
    EXPECT_EQ(pads[0]->statusTip(), "Pflege der Stammdaten");
    EXPECT_EQ(pads[2]->menu(), w.popup("hilfe"));
    ASSERT_EQ(w.popup("hilfe")->actions().size(), 2);
    // The bar "system" was added before the separator, so the separator is the second action,
    // index 1.
    EXPECT_TRUE(w.popup("hilfe")->actions()[1]->isSeparator());

    w.menuItem("stammdaten")->trigger();
    w.menuItem("system")->trigger();
    w.menuItem("nutzer")->trigger();
    EXPECT_EQ(ran, (QStringList{"service", "info", "nutzer"}));
    EXPECT_EQ(w.menuItem("unbekannt"), nullptr);

    w.clearMenu();
    EXPECT_TRUE(w.menuBar()->actions().isEmpty());
}

TEST(MainWindow, CloseRequestGoesToTheHandler) {
    MainWindow w;
    w.setCaption("Kalvera - rechner#zrk PID:4711");
    w.setScreenSize(640, 480);
    auto* tb = new QToolBar("Formularsteuerung");
    w.dockTopToolBar(tb);
    w.show();
    EXPECT_EQ(w.caption(), "Kalvera - rechner#zrk PID:4711");
    EXPECT_EQ(w.size(), QSize(640, 480));
    EXPECT_EQ(w.toolBarArea(tb), Qt::TopToolBarArea);
    EXPECT_FALSE(tb->isMovable());

    int requests = 0;
    EXPECT_FALSE(w.close());  // no handler: ignored
    w.setCloseHandler([&] { ++requests; });
    EXPECT_FALSE(w.close());
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(w.isVisible());

    // QWidget::setWindowFlags hides a window that is already shown, so visibility is tested again
    // after the flag change.
    w.setControlBoxVisible(false);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    w.setControlBoxVisible(true);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);

    // The count stays at 1, so this way out does not pass through the close handler.
    w.closeForGood();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(requests, 1);
}

TEST(Accessible, ControlNameAndCaption) {
    struct Case {
        QString name, caption, spoken;
    } cases[] = {
        {"Start1", "&Anmelden", "Anmelden"},
        {"neu_goae", "Neu->GOÄ", "Neu->GOÄ"},
        {"KENNWORT1", "", "KENNWORT1"},
        {"ruf", "Rock && Roll", "Rock & Roll"},
        {"leer", "  ", "leer"},
    };
    // In a caption, "&" marks the shortcut letter and "&&" stands for one ampersand, so "Rock &&
    // Roll" is spoken as "Rock & Roll". A caption of blanks counts as none: "leer" is spoken by
    // its control name.
    for (const auto& c : cases) {
        // A button shows its caption and is read by it; a field is read by the caption it is given,
        // else by its control name.
        QPushButton b(c.caption);
        QPushButton* same = named(&b, c.name);
        EXPECT_EQ(same, &b);
        EXPECT_EQ(b.objectName(), c.name);
        if (!c.caption.trimmed().isEmpty()) {
            EXPECT_EQ(spokenName(&b), c.spoken) << c.name.toStdString();
        }
        QLineEdit f;
        named(&f, c.name, c.caption);
        EXPECT_EQ(spokenName(&f), c.spoken) << c.name.toStdString();
    }
}
