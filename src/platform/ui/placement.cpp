#include "platform/ui/placement.h"

#include <QWidget>
#include <algorithm>

namespace kalvera::ui {

QPoint formFramePosition(QSize frameSize, const QRect& ownerArea, const QRect& available,
                         Placement placement) {
    const int w = frameSize.width();
    const int h = frameSize.height();
    // Below the owner's toolbar, centred in the room that is left there on the screen, or in its corner.
    const int top = std::max(ownerArea.top(), available.top());
    const int bottom = std::min(ownerArea.bottom(), available.bottom());
    int x = ownerArea.left();
    int y = top;
    if (placement == Placement::Centred) {
        x = ownerArea.center().x() + 1 - w / 2;
        y = top + std::max(0, (bottom - top + 1 - h) / 2);
    }
    // The screen wins over the owner: a form taller than the room below the toolbar moves up only as far
    // as it must, a form wider than the screen starts at its left edge.
    x = std::max(available.left(), std::min(x, available.right() + 1 - w));
    y = std::max(available.top(), std::min(y, available.bottom() + 1 - h));
    return {x, y};
}

QMargins frameMargins(const QWidget& window) {
    if (!window.isVisible()) return {};
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

}  // namespace kalvera::ui
