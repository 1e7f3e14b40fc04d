#include "platform/ui/form.h"

#include <QCloseEvent>
#include <QEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include "platform/ui/mainwindow.h"
#include "platform/ui/placement.h"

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
    // With a caption, assistive technology reads the window title itself.
    setAccessibleName(caption.isEmpty() ? name() : QString());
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

void Form::setVisible(bool visible) {
    if (visible && !isVisible()) takeOwner();
    QWidget::setVisible(visible);
}

void Form::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        if (!placed_ && owner_) {
            placed_ = true;
            placeOverOwner();
        }
    }
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        open_ = true;
        released_ = false;
    }
}

void Form::takeOwner() {
    if (!owner_ || parentWidget()) return;
    // Window systems keep only dialog-type windows in front of the window they belong to.
    if (windowType() == Qt::Window) setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    // A Qt modality would now block the owner, and with it its toolbar; the caller of a modal form
    // waits in runModal instead.
    setWindowModality(Qt::NonModal);
    QWidget* top = owner_->window();
    top->winId();  // the owner may not have been shown yet
    winId();
    windowHandle()->setTransientParent(top->windowHandle());
}

void Form::placeOverOwner() {
    QWidget* top = owner_->window();
    const auto* main = qobject_cast<const MainWindow*>(top);
    const QRect area = main ? main->formArea() : top->frameGeometry();
    const QScreen* s = top->screen();
    if (!s) return;
    // The form gets the same frame as its owner; before it is shown its own frame is not known.
    const QMargins frame = frameMargins(*top);
    const QSize outer = size().grownBy(frame);
    const QPoint corner = formFramePosition(outer, area, s->availableGeometry(), placement_);
    move(corner + QPoint(frame.left(), frame.top()));
}

void Form::closePopups() {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->isWindow() && w->isVisible()) w->close();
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
    closePopups();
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
