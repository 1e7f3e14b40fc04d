/*
 * Provides a fixed tool bar with one button that closes the active form or, when no form is open,
 * ends the program. The forms, the main window and the application are looked up in g_ at each
 * use, and each may be absent.
 */
#include "frame/navigationsleiste.h"

#include <QToolButton>

#include "frame/anwendung.h"
#include "frame/texte.h"
#include "platform/ui/accessible.h"
#include "platform/ui/form.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"

namespace kalvera {

schliessleiste::schliessleiste(globale& g) : QToolBar(QStringLiteral("Formularsteuerung")), g_(g) {
    ui::nameControl(this, name(), QStringLiteral("Formularsteuerung"));
    setMovable(false);
    setFloatable(false);
    auto* knopf = new QToolButton(this);
    ui::nameControl(knopf, QStringLiteral("beenden"), QStringLiteral("Formular schließen"));
    knopf->setText(QStringLiteral("Formular schließen"));
    knopf->setStatusTip(QStringLiteral("Formular schließen"));
    knopf->setToolTip(T(g_, QStringLiteral("TT0019")));
    addWidget(knopf);
    connect(knopf, &QToolButton::clicked, this, [this] { beendenKlick(); });
}

void schliessleiste::zeigen() {
    if (g_.bildschirm) g_.bildschirm->dockTopToolBar(this);
    show();
}

void schliessleiste::beendenKlick() {
    ui::Form* aktiv = g_.formulare ? g_.formulare->active() : nullptr;
    // This form is not closed from the bar; the click has no effect while it is active.
    if (aktiv && aktiv->name().toLower() == QLatin1String("pv_rtfev")) return;
    // A form that refuses to close also keeps the program from ending.
    if (aktiv && !aktiv->requestClose()) return;
    // Asked after the close request, so forms that are still registered keep the program running.
    const bool formOffen = g_.formulare && !g_.formulare->isEmpty();
    if (!formOffen && g_.anw) g_.anw->beenden(true);
}

}  // namespace kalvera
