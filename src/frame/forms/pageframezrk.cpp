/*
 * Builds the two-page tab frame of the entry forms and refreshes the surrounding formzrk whenever
 * the page changes; in another window it just requests a repaint.
 */
#include "frame/forms/pageframezrk.h"

#include <QTabBar>

#include "frame/forms/formzrk.h"
#include "platform/ui/accessible.h"

namespace kalvera {

pageframezrk::pageframezrk(QWidget* parent) : QTabWidget(parent) {
    ui::nameControl(this, QStringLiteral("pageframezrk1"));
    auto* p1 = new QWidget(this);
    p1->setObjectName(QStringLiteral("Page1"));
    auto* p2 = new QWidget(this);
    p2->setObjectName(QStringLiteral("Page2"));
    addTab(p1, QStringLiteral("Datensatz"));
    addTab(p2, QString::fromUtf8("Übersicht"));
    tabBar()->setExpanding(false);
    setUsesScrollButtons(false);
    // Runs before the connect below, so choosing the start page triggers no refresh.
    setCurrentIndex(1);
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (auto* f = qobject_cast<formzrk*>(window()))
            f->auffrischen();
        else
            window()->update();
    });
}

}  // namespace kalvera
