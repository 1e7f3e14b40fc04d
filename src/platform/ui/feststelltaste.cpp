/*
 * Clears the Caps Lock modifier through Xkb, and returns without effect when no application object
 * or X11 display exists.
 */
#include "platform/ui/feststelltaste.h"

#include <QGuiApplication>
// clang-format off
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
// clang-format on

namespace kalvera {

void feststelltasteaus() {
    auto* app = qGuiApp;
    if (!app) return;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display()) return;
    XkbLockModifiers(x11->display(), XkbUseCoreKbd, LockMask, 0);
    // Xlib buffers requests; the flush sends this one now.
    XFlush(x11->display());
}

}  // namespace kalvera
