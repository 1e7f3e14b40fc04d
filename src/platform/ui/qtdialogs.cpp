/*
 * Shows message boxes, text windows and input, memo, calendar and file dialogs over the active
 * form, or over the parent given at construction when no open, visible form is active. The dialogs
 * run in exec(), so the call returns only when the dialog has ended; the wait window of
 * showWaitWindow is the exception and stands until clearWaitWindow, the next wait window or the
 * destructor removes it. Each modal call creates a FocusReturn before its dialog, so a visible
 * owner is brought forward afterwards. Cancelled entry dialogs answer with an empty optional.
 */
#include "platform/ui/qtdialogs.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/accessible.h"
#include "platform/ui/formregistry.h"

namespace kalvera::ui {

namespace {

// The strings are literals, so the pointers stay valid; messageBox reads name as Latin-1 and
// caption as UTF-8.
struct ButtonText {
    const char* name;
    const char* caption;
    QMessageBox::ButtonRole role;
};

ButtonText buttonText(Answer a) {
    switch (a) {
        case Answer::Ok:
            return {"ok", "OK", QMessageBox::AcceptRole};
        case Answer::Cancel:
            return {"abbrechen", "Abbrechen", QMessageBox::RejectRole};
        case Answer::Yes:
            return {"ja", "&Ja", QMessageBox::YesRole};
        case Answer::No:
            return {"nein", "&Nein", QMessageBox::NoRole};
        case Answer::Retry:
            return {"wiederholen", "&Wiederholen", QMessageBox::AcceptRole};
        // A time-out is an outcome, not a button; if it is asked for all the same, the OK entry
        // below stands in.
        case Answer::TimedOut:
            break;
    }
    return {"ok", "OK", QMessageBox::AcceptRole};
}

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
        case Icon::None:
            return QMessageBox::NoIcon;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Stop:
            return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// A small window with a text that ends on a key or a click, on its time-out, and, when asked, when it
// loses the focus. A close button is added when it has a name.
class TextWindow : public QDialog {
  public:
    TextWindow(QWidget* parent, const QString& name, const QString& text, bool closeOnDeactivate)
        : QDialog(parent), closeOnDeactivate_(closeOnDeactivate) {
        nameControl(this, name, text);  // read aloud by what it says
        auto* layout = new QVBoxLayout(this);
        label_ = named(new QLabel(text, this), "text");
        label_->setWordWrap(true);
        layout->addWidget(label_);
    }
    QPushButton* addCloseButton(const QString& name) {
        auto* b = named(new QPushButton(this), name, QStringLiteral("Schließen"));
        connect(b, &QPushButton::clicked, this, &QDialog::accept);
        layout()->addWidget(b);
        return b;
    }
    // With 0 or less no timer starts and the window stays until something else ends it. The timer
    // is a child of the window, so it cannot fire after the window is gone.
    void startTimeout(int ms) {
        if (ms <= 0) return;
        auto* t = new QTimer(this);
        t->setSingleShot(true);
        connect(t, &QTimer::timeout, this, &QDialog::accept);
        t->start(ms);
    }

  protected:
    void keyPressEvent(QKeyEvent*) override { accept(); }
    void mousePressEvent(QMouseEvent*) override { accept(); }
    bool event(QEvent* e) override {
        // Only a window that has once been active can lose the focus; a deactivation while it is
        // still opening must not close it.
        if (e->type() == QEvent::WindowActivate) wasActive_ = true;
        if (e->type() == QEvent::WindowDeactivate && closeOnDeactivate_ && wasActive_ && isVisible()) {
            // Deferred to the event loop, so the window is not closed while it is still handling
            // this event.
            QTimer::singleShot(0, this, &QDialog::accept);
        }
        return QDialog::event(e);
    }

  private:
    QLabel* label_;
    bool closeOnDeactivate_;
    bool wasActive_ = false;
};

// "OK" and "Abbrechen" at the foot of a dialog, accepting and rejecting it.
void addOkCancel(QDialog& d, QLayout* layout) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    nameControl(box->button(QDialogButtonBox::Ok), QStringLiteral("ok"), QStringLiteral("OK"));
    // Set by hand, since Qt's own caption follows the loaded translation.
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    nameControl(box->button(QDialogButtonBox::Cancel), QStringLiteral("abbrechen"),
                QStringLiteral("Abbrechen"));
    layout->addWidget(box);
    QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
}

// Hands the focus back to the dialog's owner when the dialog ends, however it ends.
class FocusReturn {
  public:
    // The guarded pointer turns null if the owner is deleted while the dialog runs; a hidden owner
    // is left alone.
    explicit FocusReturn(QWidget* owner) : owner_(owner) {}
    ~FocusReturn() {
        if (!owner_ || !owner_->isVisible()) return;
        QWidget* w = owner_->window();
        w->raise();
        w->activateWindow();
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

  private:
    QPointer<QWidget> owner_;
};

}  // namespace

QtDialogs::QtDialogs(QWidget* parent, const FormRegistry* forms) : parent_(parent), forms_(forms) {}

QWidget* QtDialogs::owner() const {
    if (forms_) {
        if (Form* f = forms_->active(); f && f->isOpen() && f->isVisible()) return f;
    }
    return parent_;
}

QtDialogs::~QtDialogs() { delete standing_.data(); }

Answer QtDialogs::messageBox(const Message& message) {
    // Declared before the box, so it is destroyed after it: the owner is raised only when the box
    // is gone.
    FocusReturn back(owner());
    QMessageBox box(owner());
    const QString title = effectiveTitle(message.title);
    nameControl(&box, QStringLiteral("meldung"), title);
    box.setWindowTitle(title);
    box.setText(message.text);
    box.setIcon(qtIcon(message.icon));
    const QList<Answer> offered = answersOf(message.buttons);
    // Kept in step with offered: the button at index i gives the answer at index i.
    QList<QAbstractButton*> buttons;
    for (Answer a : offered) {
        const ButtonText t = buttonText(a);
        QPushButton* b = box.addButton(QString::fromUtf8(t.caption), t.role);
        nameControl(b, QString::fromLatin1(t.name), QString::fromUtf8(t.caption));
        buttons << b;
        if (a == Answer::Cancel) box.setEscapeButton(b);
    }
    // A lone button also takes Escape and the close box, so the message can be dismissed without
    // clicking it.
    if (offered.size() == 1) box.setEscapeButton(buttons.front());
    // value() gives null for an index outside the list, where plain indexing would be invalid.
    box.setDefaultButton(
        static_cast<QPushButton*>(buttons.value(defaultButtonIndex(message, buttons.size()))));

    bool timedOut = false;
    if (const int ms = effectiveTimeoutMs(message); ms > 0) {
        // The box is the timer's context, so when the user answers first the pending call is
        // dropped together with the box.
        QTimer::singleShot(ms, &box, [&box, &timedOut] {
            timedOut = true;
            box.done(QDialog::Rejected);
        });
    }
    box.exec();
    // Tested before the buttons: done() clicks none, so with OK and Cancel offered a time-out
    // would otherwise come out as Cancel.
    if (timedOut) return Answer::TimedOut;
    const qsizetype i = buttons.indexOf(box.clickedButton());
    if (i >= 0) return offered[i];
    // Closed without a button (window manager): the escape answer, else the last button's.
    return offered.contains(Answer::Cancel) ? Answer::Cancel : offered.back();
}

void QtDialogs::timedMessage(const QString& caption, const QString& text, int timeoutMs) {
    FocusReturn back(owner());
    TextWindow w(owner(), QStringLiteral("pv_ww"), text, true);
    w.setWindowTitle(effectiveTitle(caption));
    // Flags are set before exec(), since changing them hides a shown window.
    w.setWindowFlag(Qt::WindowStaysOnTopHint);
    w.addCloseButton(QStringLiteral("beenden"));
    w.startTimeout(timeoutMs);
    w.exec();
}

// Removes a standing wait window first, so the two are not on the screen together. The new window
// ends on a key, a click or the time-out, but not on losing the focus.
void QtDialogs::runWait(const QString& text, int timeoutMs) {
    clearWaitWindow();
    FocusReturn back(owner());
    TextWindow w(owner(), QStringLiteral("wartefenster"), text, false);
    w.setWindowFlag(Qt::FramelessWindowHint);
    w.startTimeout(timeoutMs);
    w.exec();
}

void QtDialogs::waitWindow(const QString& text, int timeoutMs) {
    // A time-out of 0 would wait for a key; a timed wait window always ends by itself.
    runWait(text, timeoutMs > 0 ? timeoutMs : 1);
}

void QtDialogs::waitForKey(const QString& text) { runWait(text, 0); }

void QtDialogs::showWaitWindow(const QString& text) {
    clearWaitWindow();
    auto* w = new QLabel(text, owner(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    nameControl(w, QStringLiteral("wartefenster"), text);
    // The caller goes on working, so the label must not take the focus from the window in use.
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setAttribute(Qt::WA_QuitOnClose, false);
    w->setMargin(8);
    w->show();
    standing_ = w;
}

void QtDialogs::clearWaitWindow() {
    if (standing_) {
        // Hidden at once, while deletion waits for the event loop; clearing the pointer makes a
        // second call do nothing.
        standing_->hide();
        standing_->deleteLater();
        standing_ = nullptr;
    }
}

std::optional<QString> QtDialogs::inputBox(const QString& prompt, const QString& title,
                                           const QString& preset) {
    FocusReturn back(owner());
    QInputDialog d(owner());
    nameControl(&d, QStringLiteral("eingabe"), effectiveTitle(title));
    d.setWindowTitle(effectiveTitle(title));
    d.setLabelText(prompt);
    d.setTextValue(preset);
    d.setOkButtonText(QStringLiteral("OK"));
    d.setCancelButtonText(QStringLiteral("Abbrechen"));
    // Cancel gives no value, whereas OK on an empty field gives an empty string; callers must tell
    // the two apart.
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.textValue();
}

std::optional<QString> QtDialogs::memoEdit(const QString& title, const QString& text) {
    FocusReturn back(owner());
    QDialog d(owner());
    const QString t = effectiveTitle(title);
    nameControl(&d, QStringLiteral("memofenster"), t);
    d.setWindowTitle(t);
    auto* layout = new QVBoxLayout(&d);
    // read by the field's name, as the window is
    auto* editor = named(new QPlainTextEdit(&d), QStringLiteral("memotext"), t);
    editor->setPlainText(text);
    editor->setOverwriteMode(false);
    editor->moveCursor(QTextCursor::Start);
    layout->addWidget(editor);
    addOkCancel(d, layout);
    d.resize(560, 360);
    editor->setFocus();
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    // Read while the dialog still exists, as the editor is its child.
    return editor->toPlainText();
}

std::optional<QDate> QtDialogs::calendar(const QDate& on) {
    FocusReturn back(owner());
    QDialog d(owner());
    nameControl(&d, QStringLiteral("kalender"), QStringLiteral("Kalender"));
    d.setWindowTitle(QStringLiteral("Kalender"));
    auto* layout = new QVBoxLayout(&d);
    auto* cal = named(new QCalendarWidget(&d), QStringLiteral("kalenderblatt"));
    cal->setFirstDayOfWeek(Qt::Monday);
    // An invalid date opens the calendar on today.
    cal->setSelectedDate(on.isValid() ? on : QDate::currentDate());
    layout->addWidget(cal);
    addOkCancel(d, layout);
    // Double-clicking a day or pressing Enter on it counts as OK.
    QObject::connect(cal, &QCalendarWidget::activated, &d, &QDialog::accept);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return cal->selectedDate();
}

std::optional<QString> QtDialogs::openFile(const QString& title, const QStringList& extensions,
                                           const QString& folder) {
    FocusReturn back(owner());
    QFileDialog d(owner(), effectiveTitle(title), folder);
    nameControl(&d, QStringLiteral("dateiwahl"), effectiveTitle(title));
    d.setFileMode(QFileDialog::ExistingFile);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    if (!extensions.isEmpty()) {
        QStringList patterns;
        for (const QString& e : extensions) {
            // "pdf" gives *.pdf and *.PDF; "001" gives the same pattern twice, which
            // removeDuplicates cuts to one.
            patterns << QStringLiteral("*.") + e.toLower() << QStringLiteral("*.") + e.toUpper();
        }
        patterns.removeDuplicates();
        d.setNameFilter(patterns.join(u' '));
    }
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().front();
}

}  // namespace kalvera::ui
