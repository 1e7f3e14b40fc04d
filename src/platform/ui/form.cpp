#include "platform/ui/form.h"

#include <QCloseEvent>
#include <QEvent>
#include <QShowEvent>

namespace kalvera::ui {

Form::Form(const QString& name, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(name);
    setAccessibleName(name);
    // Whether the program ends is the shut-down handler's decision, not a side effect of closing forms.
    setAttribute(Qt::WA_QuitOnClose, false);
}

Form::~Form() {
    if (open_) {
        open_ = false;
        emit closed();
    }
}

void Form::setCaption(const QString& caption) {
    setWindowTitle(caption);
    setAccessibleName(caption.isEmpty() ? name() : caption);
}

bool Form::requestClose() {
    if (!open_) return true;
    if (!released_ && !queryUnload()) {
        emit closeRefused();
        return false;
    }
    asked_ = true;
    close();
    asked_ = false;
    return !open_;
}

void Form::release() {
    released_ = true;
    close();
}

void Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        open_ = true;
        released_ = false;
    }
}

void Form::closeEvent(QCloseEvent* event) {
    if (!released_ && !asked_) {
        // The close box or the window manager: the form's own rule decides.
        if (!queryUnload()) {
            event->ignore();
            emit closeRefused();
            return;
        }
    }
    event->accept();
    if (open_) {
        open_ = false;
        emit closed();
    }
}

bool Form::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) emit activated();
    return QWidget::event(event);
}

}  // namespace kalvera::ui
