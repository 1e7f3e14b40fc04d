/*
 * Holds the rules for what a dialog really shows and offers: the answers behind a button set, the
 * default button, the title and the time-out.
 */
#include "platform/uicore/dialogs.h"

namespace kalvera::ui {

QList<Answer> answersOf(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return {Answer::Ok};
        case Buttons::OkCancel:
            return {Answer::Ok, Answer::Cancel};
        case Buttons::YesNo:
            return {Answer::Yes, Answer::No};
        case Buttons::YesNoCancel:
            return {Answer::Yes, Answer::No, Answer::Cancel};
        case Buttons::RetryCancel:
            return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

qsizetype defaultButtonIndex(const Message& message, qsizetype count) {
    // Counts from 0 instead of 1: with 3 buttons, 2 gives 1, while 0 and 4 both fall back to 0.
    const qsizetype i = message.defaultButton - 1;
    return i >= 0 && i < count ? i : 0;
}

QString Dialogs::effectiveTitle(const QString& title) const {
    return title.trimmed().isEmpty() ? programName_ : title;
}

int Dialogs::effectiveTimeoutMs(const Message& message) const {
    if (message.timeoutMs <= 0) return 0;
    // With the minimum at 3000, an explaining message asking for 1000 gets 3000; one asking for 0
    // has already returned and still waits without limit.
    if (message.explains && message.timeoutMs < minimumReadableMs_) return minimumReadableMs_;
    return message.timeoutMs;
}

}  // namespace kalvera::ui
