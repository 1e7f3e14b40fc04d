#pragma once
// Where a form opens: centred over its owner's working area (for the main window the part below its
// menu bar and toolbar), so that the owner's caption, menu and toolbar stay visible, and always inside
// the screen's available area.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kalvera::ui {

enum class Placement {
    Centred,  // centred in the owner's working area
    TopLeft,  // in the top-left corner of the owner's working area (a main working window)
};

// The top-left corner of the form's frame. frameSize: the form with its window-manager frame;
// ownerArea: the owner's working area; available: the screen's available area (all in screen
// coordinates).
QPoint formFramePosition(QSize frameSize, const QRect& ownerArea, const QRect& available,
                         Placement placement = Placement::Centred);

// The frame a window manager draws around a shown window (its title bar and borders); none while the
// window is not shown.
QMargins frameMargins(const QWidget& window);

}  // namespace kalvera::ui
