#pragma once
// The buttons of the contacts window's pages and popups: named by their control name, read by their
// caption.

#include <QPushButton>

#include "platform/ui/accessible.h"

namespace kalvera {

inline QPushButton* knopf(QWidget* parent, const char* name, const QString& text,
                          const QString& tooltip = {}) {
    auto* b = ui::named(new QPushButton(text, parent), QString::fromUtf8(name), text);
    if (!tooltip.isEmpty()) b->setToolTip(tooltip);
    return b;
}

// The narrow "?" beside a field that starts a look-up.
inline QPushButton* fragezeichen(QWidget* parent, const char* name, const QString& tooltip) {
    auto* b = knopf(parent, name, QStringLiteral("?"), tooltip);
    b->setFixedWidth(24);
    return b;
}

}  // namespace kalvera
