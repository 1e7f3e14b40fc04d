#pragma once
// Every message box, timed message, wait window, question, input box, memo window, calendar and file
// dialog of the program goes through Dialogs. QtDialogs shows real windows; FakeDialogs answers from a script
// and records what would have been shown, so that no test ever blocks on a dialog.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace kalvera::ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Exclamation, Question, Stop };
enum class Answer { Ok, Cancel, Yes, No, Retry, TimedOut };

// The answers a button set offers, in the order of its buttons (first button first).
QList<Answer> answersOf(Buttons buttons);

struct Message {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 1;  // 1 = first button; out of range falls back to the first
    int timeoutMs = 0;      // 0: the box waits for an answer; otherwise it answers TimedOut
    // A message that tells the user why something was refused or failed: a time-out shorter than
    // Dialogs::minimumReadableMs() is raised to it, so that the text can be read.
    bool explains = false;
};

// The place (from 0) of the message's default button among its `count` buttons.
qsizetype defaultButtonIndex(const Message& message, qsizetype count);

class Dialogs {
  public:
    static constexpr int kDefaultMinimumReadableMs = 3000;

    virtual ~Dialogs() = default;

    // A message box; with a time-out it answers TimedOut when the time runs out unanswered.
    virtual Answer messageBox(const Message& message) = 0;

    // The message window: a modal window with a caption and a text that closes on a click, a key, on
    // losing the focus or after timeoutMs (0: no time-out).
    virtual void timedMessage(const QString& caption, const QString& text, int timeoutMs) = 0;

    // Wait windows: shown for timeoutMs or until a key or click (a key or click ends it early);
    // waitForKey waits for the key or click alone. Both clear a non-waiting wait window first.
    virtual void waitWindow(const QString& text, int timeoutMs) = 0;
    virtual void waitForKey(const QString& text) = 0;
    // A wait window that stays while the code goes on; the next wait window or clearWaitWindow
    // removes it.
    virtual void showWaitWindow(const QString& text) = 0;
    virtual void clearWaitWindow() = 0;

    // An input box: the typed text, or nothing when cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& preset = {}) = 0;
    // The memo editing window: a modal window titled with the memo field's name, in which its text is
    // edited as plain text over several lines. The edited text after OK; nothing when cancelled or closed,
    // so that the field keeps its text.
    virtual std::optional<QString> memoEdit(const QString& title, const QString& text) = 0;
    // The calendar window opened on a date: the picked date, or nothing when closed without a pick.
    virtual std::optional<QDate> calendar(const QDate& on) = 0;
    // A file-open dialog showing files with one of the extensions (without dot, e.g. "htm"; empty:
    // all files): the chosen file's path, or nothing when cancelled.
    virtual std::optional<QString> openFile(const QString& title, const QStringList& extensions,
                                            const QString& folder = {}) = 0;

    // The title a window really gets: a title or caption that is empty (or only blanks) shows the
    // program's name, never a window without a title or the executable's file name.
    QString effectiveTitle(const QString& title) const;
    const QString& programName() const { return programName_; }
    void setProgramName(const QString& name) { programName_ = name; }

    int minimumReadableMs() const { return minimumReadableMs_; }
    void setMinimumReadableMs(int ms) { minimumReadableMs_ = ms < 0 ? 0 : ms; }
    // The time-out a message box really gets (see Message::explains).
    int effectiveTimeoutMs(const Message& message) const;

  private:
    int minimumReadableMs_ = kDefaultMinimumReadableMs;
    QString programName_ = QStringLiteral("Kalvera");
};

}  // namespace kalvera::ui
