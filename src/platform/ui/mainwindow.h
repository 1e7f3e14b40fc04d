#pragma once
// The program's main window stands for the screen: it carries the caption, the main menu bar with its
// pads and pop-ups, and the navigation toolbar docked at the top. Closing it is only a request: the
// close handler (the program's shut-down handler) decides, the window never closes by itself.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolBar;

namespace kalvera::ui {

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const;
    void setScreenSize(int width, int height);

    // The window's control box (its close, minimise and maximise buttons) shown or hidden.
    void setControlBoxVisible(bool visible);
    bool controlBoxVisible() const { return controlBox_; }

    // Main menu. A caption's '&' marks the hot key (Alt + that letter). Names become objectNames.
    void clearMenu();
    // The menu bar as it stands, taken off the bar and kept until it is put back by restoreMenu, which
    // replaces whatever the bar shows then.
    struct SavedMenu {
        std::shared_ptr<QWidget> holder;
        QList<QAction*> actions;
    };
    SavedMenu takeMenu();
    void restoreMenu(SavedMenu& saved);
    // A pad that acts itself when chosen.
    QAction* addPad(const QString& name, const QString& caption, std::function<void()> action,
                    const QString& statusTip = {});
    // A pad that opens a pop-up of bars.
    QMenu* addPopupPad(const QString& name, const QString& caption, const QString& statusTip = {});
    // A bar of the pop-up of pad padName; null when there is no such pop-up pad.
    QAction* addBar(const QString& padName, const QString& name, const QString& caption,
                    std::function<void()> action, const QIcon& icon = {});
    void addSeparator(const QString& padName);
    QAction* menuItem(const QString& name) const;  // a pad or a bar, null when unknown
    QMenu* popup(const QString& padName) const;

    // The navigation toolbar, docked at the top for the whole run; neither movable nor floatable.
    void dockTopToolBar(QToolBar* toolBar);

    // Where forms open: the window's part below its menu bar and top toolbars, in screen coordinates.
    QRect formArea() const;

    // Called instead of closing when the window's close is requested (close box, the system's
    // shut-down). Without a handler the request is ignored.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }
    // Closes the window for good (the program's quit).
    void closeForGood();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::function<void()> closeHandler_;
    bool closingForGood_ = false;
    bool controlBox_ = true;
};

}  // namespace kalvera::ui
