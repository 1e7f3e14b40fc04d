#pragma once
// Dialogs shown as Qt windows over the main window. Every dialog runs its own event loop, so timers,
// the toolbar and other windows go on working while it waits.

#include <QPointer>
#include <QWidget>

#include "platform/uicore/dialogs.h"

namespace kalvera::ui {

class QtDialogs : public Dialogs {
  public:
    explicit QtDialogs(QWidget* parent = nullptr);
    ~QtDialogs() override;

    Answer messageBox(const Message& message) override;
    void timedMessage(const QString& caption, const QString& text, int timeoutMs) override;
    void waitWindow(const QString& text, int timeoutMs) override;
    void waitForKey(const QString& text) override;
    void showWaitWindow(const QString& text) override;
    void clearWaitWindow() override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& preset) override;
    std::optional<QDate> calendar(const QDate& on) override;
    std::optional<QString> openFile(const QString& title, const QStringList& extensions,
                                    const QString& folder) override;

    // The window standing for showWaitWindow, null when none (for tests and the frame).
    QWidget* standingWaitWindow() const { return standing_; }

  private:
    void runWait(const QString& text, int timeoutMs);

    QPointer<QWidget> parent_;
    QPointer<QWidget> standing_;
};

}  // namespace kalvera::ui
