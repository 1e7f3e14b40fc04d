#pragma once
// Scripted Dialogs for tests: answers come from queues filled by the test, every call is recorded in
// order. Nothing blocks. With an empty queue a message box answers its default button (as if Enter
// were pressed), an input box, memo window, calendar or file dialog answers "cancelled".

#include <QList>
#include <deque>

#include "platform/uicore/dialogs.h"

namespace kalvera::ui {

class FakeDialogs : public Dialogs {
  public:
    enum class Kind {
        MessageBox,
        TimedMessage,
        WaitWindow,
        WaitForKey,
        ShowWaitWindow,
        ClearWaitWindow,
        InputBox,
        MemoEdit,
        Calendar,
        OpenFile
    };

    struct Shown {
        Kind kind = Kind::MessageBox;
        QString text;   // message, wait text, prompt, the memo's text as opened
        QString title;  // title or caption
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        int defaultButton = 1;
        int requestedTimeoutMs = 0;
        int timeoutMs = 0;  // after the minimum for explaining messages was applied
        QString preset;     // input box
        QDate date;         // calendar
        QStringList extensions;
        QString folder;
    };

    // Scripts.
    void queueAnswer(Answer a) { answers_.push_back(a); }
    void queueInput(std::optional<QString> text) { inputs_.push_back(std::move(text)); }
    // The text a memo window ends with after OK; nothing: cancelled.
    void queueMemo(std::optional<QString> text) { memos_.push_back(std::move(text)); }
    void queueDate(std::optional<QDate> date) { dates_.push_back(date); }
    void queueFile(std::optional<QString> path) { files_.push_back(std::move(path)); }

    // What was shown, oldest first.
    const QList<Shown>& shown() const { return shown_; }
    QStringList shownTexts() const;
    const Shown* last() const { return shown_.isEmpty() ? nullptr : &shown_.last(); }
    void clear() { shown_.clear(); }
    // The text of the non-waiting wait window standing at the moment; empty when none.
    const QString& standingWaitText() const { return standing_; }
    bool scriptsUsedUp() const {
        return answers_.empty() && inputs_.empty() && memos_.empty() && dates_.empty() && files_.empty();
    }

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

  private:
    std::deque<Answer> answers_;
    std::deque<std::optional<QString>> inputs_;
    std::deque<std::optional<QString>> memos_;
    std::deque<std::optional<QDate>> dates_;
    std::deque<std::optional<QString>> files_;
    QList<Shown> shown_;
    QString standing_;
};

}  // namespace kalvera::ui
