/*
 * Answers dialog calls at once, without a window, and adds a record of each call to one list.
 * Message boxes, input boxes, memo windows, calendars and file dialogs each take their answers
 * from a queue of their own, oldest first. Titles and message box time-outs pass through the rules
 * of the base class before they are recorded, so a test sees the values after those rules.
 */
#include "platform/uicore/fakedialogs.h"

namespace kalvera::ui {

namespace {
// An empty queue and a queued cancel both come back as nothing; scriptsUsedUp shows whether
// entries are left.
template <class T>
std::optional<T> take(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto v = std::move(queue.front());
    queue.pop_front();
    return v;
}
FakeDialogs::Shown make(FakeDialogs::Kind kind, const QString& text, const QString& title) {
    FakeDialogs::Shown s;
    s.kind = kind;
    s.text = text;
    s.title = title;
    return s;
}
}  // namespace

QStringList FakeDialogs::shownTexts() const {
    QStringList texts;
    for (const auto& s : shown_) texts << s.text;
    return texts;
}

Answer FakeDialogs::messageBox(const Message& message) {
    Shown s = make(Kind::MessageBox, message.text, effectiveTitle(message.title));
    s.buttons = message.buttons;
    s.icon = message.icon;
    s.defaultButton = message.defaultButton;
    s.requestedTimeoutMs = message.timeoutMs;
    // The time-out is only recorded, next to the one asked for; no time passes here.
    s.timeoutMs = effectiveTimeoutMs(message);
    shown_ << s;
    // A queued answer goes before the default button. TimedOut can come only from the queue, as no
    // button set offers it.
    if (!answers_.empty()) {
        Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    const auto offered = answersOf(message.buttons);
    // The index is always valid, since answersOf gives at least one answer and a default out of
    // range becomes 0.
    return offered[defaultButtonIndex(message, offered.size())];
}

void FakeDialogs::timedMessage(const QString& caption, const QString& text, int timeoutMs) {
    Shown s = make(Kind::TimedMessage, text, effectiveTitle(caption));
    // Both fields get the same value, as the readable minimum applies only to a Message.
    s.requestedTimeoutMs = s.timeoutMs = timeoutMs;
    shown_ << s;
}

void FakeDialogs::waitWindow(const QString& text, int timeoutMs) {
    standing_.clear();
    Shown s = make(Kind::WaitWindow, text, {});
    s.requestedTimeoutMs = s.timeoutMs = timeoutMs;
    shown_ << s;
}

void FakeDialogs::waitForKey(const QString& text) {
    standing_.clear();
    shown_ << make(Kind::WaitForKey, text, {});
}

void FakeDialogs::showWaitWindow(const QString& text) {
    // The new text replaces the one standing, so at most one wait window stands at a time.
    standing_ = text;
    shown_ << make(Kind::ShowWaitWindow, text, {});
}

void FakeDialogs::clearWaitWindow() {
    standing_.clear();
    // The call is recorded even when no wait window was standing.
    shown_ << make(Kind::ClearWaitWindow, {}, {});
}

std::optional<QString> FakeDialogs::inputBox(const QString& prompt, const QString& title,
                                             const QString& preset) {
    Shown s = make(Kind::InputBox, prompt, effectiveTitle(title));
    s.preset = preset;
    shown_ << s;
    // The record is made before the answer is taken, so a cancelled box is listed too.
    return take(inputs_);
}

std::optional<QString> FakeDialogs::memoEdit(const QString& title, const QString& text) {
    shown_ << make(Kind::MemoEdit, text, effectiveTitle(title));
    return take(memos_);
}

std::optional<QDate> FakeDialogs::calendar(const QDate& on) {
    Shown s = make(Kind::Calendar, {}, {});
    s.date = on;
    shown_ << s;
    return take(dates_);
}

std::optional<QString> FakeDialogs::openFile(const QString& title, const QStringList& extensions,
                                             const QString& folder) {
    Shown s = make(Kind::OpenFile, {}, effectiveTitle(title));
    s.extensions = extensions;
    s.folder = folder;
    shown_ << s;
    return take(files_);
}

}  // namespace kalvera::ui
