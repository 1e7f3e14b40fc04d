#include "platform/ui/placement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QToolBar>

#include "platform/ui/form.h"
#include "platform/ui/mainwindow.h"

using namespace kalvera::ui;

TEST(FormPlacement, BelowTheOwnersToolbarAndInsideTheScreen) {
    const QRect screen(0, 0, 1600, 1000);
    struct Case {
        const char* what;
        QSize form;
        QRect ownerArea;  // below the main window's menu and toolbar
        QPoint corner;
    } cases[] = {
        {"centred in the room below the toolbar", {600, 400}, {0, 100, 1600, 900}, {500, 350}},
        {"owner on the right half", {400, 300}, {800, 100, 800, 500}, {1000, 200}},
        {"as tall as the room: starts at the toolbar", {600, 900}, {0, 100, 1600, 900}, {500, 100}},
        {"taller than the room below: moves up only as far as it must",
         {600, 950},
         {0, 100, 1600, 900},
         {500, 50}},
        {"taller than the screen: the screen's top", {600, 1200}, {0, 100, 1600, 900}, {500, 0}},
        {"owner partly off the screen to the left", {600, 400}, {-700, 100, 1000, 800}, {0, 300}},
        {"owner partly off the bottom: up as far as it must", {600, 400}, {0, 700, 1600, 600}, {500, 600}},
        {"wider than the screen", {1800, 400}, {0, 100, 1600, 900}, {0, 350}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formFramePosition(c.form, c.ownerArea, screen), c.corner) << c.what;
    }
    // A main working window in the corner below the toolbar, pushed in where the screen ends.
    EXPECT_EQ(formFramePosition({600, 400}, {40, 100, 1500, 800}, screen, Placement::TopLeft),
              QPoint(40, 100));
    EXPECT_EQ(formFramePosition({600, 400}, {1200, 100, 400, 800}, screen, Placement::TopLeft),
              QPoint(1000, 100));
    // A screen whose available area leaves out a panel at the top.
    EXPECT_EQ(formFramePosition({600, 400}, {0, 0, 1600, 300}, {0, 40, 1600, 960}), QPoint(500, 40));
}

TEST(FormPlacement, MainWindowsFormAreaStartsBelowMenuAndToolbar) {
    MainWindow main;
    main.addPopupPad("hilfe", "&Hilfe");
    auto* bar = new QToolBar("Formularsteuerung");
    bar->addAction("Weiter");
    main.dockTopToolBar(bar);
    main.setGeometry(50, 40, 900, 600);
    main.show();
    const QRect area = main.formArea();
    EXPECT_EQ(area.top(), bar->mapToGlobal(QPoint(0, bar->height())).y());
    EXPECT_GE(area.top(), main.menuBar()->mapToGlobal(QPoint(0, main.menuBar()->height())).y());
    EXPECT_EQ(area.bottom(), main.mapToGlobal(QPoint(0, main.height() - 1)).y());
    EXPECT_EQ(area.left(), main.mapToGlobal(QPoint(0, 0)).x());

    // A form with that owner opens there, each time it is made anew.
    for (int i = 0; i < 2; ++i) {
        Form f("pv_run");
        f.setOwner(&main);
        f.resize(400, 300);
        f.show();
        EXPECT_GE(f.geometry().top(), area.top());
        // Centred up to the width of a frame border, which platforms count in differently before a window
        // is first shown.
        EXPECT_NEAR(f.geometry().center().x(), area.center().x(), 3);
        f.release();
    }
}
