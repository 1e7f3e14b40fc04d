/*
 * Builds and searches the menu bar, takes it off and puts it back, measures the room left for
 * forms, and turns close requests into a callback. Menu entries are found by the objectName of
 * their QAction, so a pop-up pad must be added before bars can be put under it. A menu taken with
 * takeMenu is kept by its SavedMenu until restoreMenu hands it back to the bar. closeForGood sets
 * the flag that makes closeEvent accept; otherwise the event is ignored and the handler called.
 */
#include "platform/ui/mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>

#include "platform/ui/accessible.h"

namespace kalvera::ui {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) { setObjectName("hauptfenster"); }

void MainWindow::setCaption(const QString& caption) {
    setWindowTitle(caption);
    // With a caption, assistive technology reads the window title itself.
    setAccessibleName(caption.isEmpty() ? objectName() : QString());
}

QString MainWindow::caption() const { return windowTitle(); }

void MainWindow::setScreenSize(int width, int height) { resize(width, height); }

void MainWindow::setControlBoxVisible(bool visible) {
    if (visible == controlBox_) return;
    controlBox_ = visible;
    const bool wasVisible = isVisible();
    Qt::WindowFlags f = windowFlags();
    const Qt::WindowFlags box =
        Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint;
    // CustomizeWindowHint turns off Qt's default title bar hints; without it, clearing the button
    // flags could leave the defaults in force.
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    f = visible ? (f | box) : (f & ~box);
    setWindowFlags(f);
    if (wasVisible) show();  // changing the flags hides a shown window
}

void MainWindow::clearMenu() { menuBar()->clear(); }

MainWindow::SavedMenu MainWindow::takeMenu() {
    SavedMenu saved;
    // The holder becomes the parent of the menus and actions the bar owned, and deletes them with
    // the last copy of the SavedMenu if they are not restored.
    saved.holder = std::make_shared<QWidget>();
    for (QAction* a : menuBar()->actions()) {
        menuBar()->removeAction(a);
        // the bar deletes what it owns when it is cleared: the kept items belong to the holder
        if (QMenu* m = a->menu()) {
            // Passing the window flags keeps the menu a pop-up window; setParent without them
            // would reset it to an embedded child.
            if (m->parent() == menuBar()) m->setParent(saved.holder.get(), m->windowFlags());
        } else if (a->parent() == menuBar()) {
            a->setParent(saved.holder.get());
        }
        saved.actions << a;
    }
    return saved;
}

void MainWindow::restoreMenu(SavedMenu& saved) {
    menuBar()->clear();
    for (QAction* a : saved.actions) {
        if (QMenu* m = a->menu()) {
            m->setParent(menuBar(), m->windowFlags());
        } else if (a->parent() == saved.holder.get()) {
            a->setParent(menuBar());
        }
        menuBar()->addAction(a);
    }
    // The holder's items now belong to the bar, so releasing the holder deletes none of them.
    // Restoring the same SavedMenu again would only clear the bar.
    saved.actions.clear();
    saved.holder.reset();
}

QAction* MainWindow::addPad(const QString& name, const QString& caption, std::function<void()> action,
                            const QString& statusTip) {
    QAction* pad = menuBar()->addAction(caption);
    nameObject(pad, name);
    pad->setStatusTip(statusTip);
    if (action) connect(pad, &QAction::triggered, this, [action = std::move(action)] { action(); });
    return pad;
}

QMenu* MainWindow::addPopupPad(const QString& name, const QString& caption, const QString& statusTip) {
    QMenu* menu = menuBar()->addMenu(caption);
    nameControl(menu, name, caption);
    // popup() and menuItem() compare the action's name, not the menu's.
    menu->menuAction()->setObjectName(name);
    menu->menuAction()->setStatusTip(statusTip);
    return menu;
}

QMenu* MainWindow::popup(const QString& padName) const {
    for (QAction* a : menuBar()->actions()) {
        if (a->menu() && a->objectName() == padName) return a->menu();
    }
    return nullptr;
}

QAction* MainWindow::addBar(const QString& padName, const QString& name, const QString& caption,
                            std::function<void()> action, const QIcon& icon) {
    QMenu* menu = popup(padName);
    if (!menu) return nullptr;
    QAction* bar = menu->addAction(icon, caption);
    nameObject(bar, name);
    if (action) connect(bar, &QAction::triggered, this, [action = std::move(action)] { action(); });
    return bar;
}

void MainWindow::addSeparator(const QString& padName) {
    if (QMenu* menu = popup(padName)) menu->addSeparator();
}

QAction* MainWindow::menuItem(const QString& name) const {
    for (QAction* a : menuBar()->actions()) {
        if (a->objectName() == name) return a;
        if (a->menu()) {
            for (QAction* b : a->menu()->actions()) {
                if (b->objectName() == name) return b;
            }
        }
    }
    return nullptr;
}

void MainWindow::dockTopToolBar(QToolBar* toolBar) {
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setAllowedAreas(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, toolBar);
}

QRect MainWindow::formArea() const {
    QRect area(mapToGlobal(QPoint(0, 0)), size());
    int top = area.top();
    // Gives the first row below a widget: with the window's inside starting at y 100, a menu bar
    // 25 high and a toolbar 40 high under it, top goes from 100 to 125 to 165.
    const auto bottomOf = [](const QWidget* w) { return w->mapToGlobal(QPoint(0, w->height())).y(); };
    if (QWidget* bar = menuWidget(); bar && bar->isVisible()) top = std::max(top, bottomOf(bar));
    for (QToolBar* t : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        if (t->isVisible() && toolBarArea(t) == Qt::TopToolBarArea) top = std::max(top, bottomOf(t));
    }
    // In a window lower than its bars the area keeps one row instead of turning inside out.
    area.setTop(std::min(top, area.bottom()));
    return area;
}

void MainWindow::closeForGood() {
    closingForGood_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closingForGood_) {
        event->accept();
        return;
    }
    event->ignore();
    if (closeHandler_) closeHandler_();
}

}  // namespace kalvera::ui
