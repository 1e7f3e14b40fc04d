#pragma once
// Dialogs shown as Qt windows. Every dialog runs its own event loop, so timers, the toolbar and other
// windows go on working while it waits. A dialog is owned by the program's active form (else by the
// main window): it appears over that form, and when it ends the form is raised and gets the focus
// back, so that the window manager never lets the form fall behind the main window.

#include <QPointer>
#include <QWidget>

#include "platform/uicore/dialogs.h"

namespace kalvera::ui {

class QtDialogs : public Dialogs {
  public:
    // parent: the main window; forms: the open forms, whose active one owns the dialogs.
    explicit QtDialogs(QWidget* parent = nullptr, const class FormRegistry* forms = nullptr);
    ~QtDialogs() override;

    Answer messageBox(const Message& message) override;
    void timedMessage(const QString& caption, const QString& text, int timeoutMs) override;
    void waitWindow(const QString& text, int timeoutMs) override;
    void waitForKey(const QString& text) override;
    void showWaitWindow(const QString& text) override;
    void clearWaitWindow() override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& preset) override;
    std::optional<QString> memoEdit(const QString& title, const QString& text) override;
    std::optional<QDate> calendar(const QDate& on) override;
    std::optional<QString> openFile(const QString& title, const QStringList& extensions,
                                    const QString& folder) override;

    // The window standing for showWaitWindow, null when none (for tests and the frame).
    QWidget* standingWaitWindow() const { return standing_; }

    // The window that owns the next dialog.
    QWidget* owner() const;

  private:
    void runWait(const QString& text, int timeoutMs);

    QPointer<QWidget> parent_;
    QPointer<const FormRegistry> forms_;
    QPointer<QWidget> standing_;
};

}  // namespace kalvera::ui
