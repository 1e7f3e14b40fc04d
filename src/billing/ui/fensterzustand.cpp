#include "billing/ui/fensterzustand.h"

#include <QApplication>
#include <algorithm>

namespace kalvera {

void hauptfenster::normal() {
    if (!fenster_) return;
    fenster_->showNormal();
    // The forms stand in front of the main window, each window in front of the one that owns it.
    QList<QWidget*> fenster;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != fenster_ && w->isVisible() && !w->isMinimized()) fenster << w;
    auto tiefe = [](const QWidget* w) {
        int n = 0;
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) ++n;
        return n;
    };
    std::stable_sort(fenster.begin(), fenster.end(),
                     [&](QWidget* a, QWidget* b) { return tiefe(a) < tiefe(b); });
    for (QWidget* w : fenster) w->raise();
    if (QWidget* aktiv = QApplication::activeModalWidget()) {
        aktiv->raise();
        aktiv->activateWindow();
    }
}

}  // namespace kalvera
