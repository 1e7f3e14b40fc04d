#include "frame/forms/formparameter.h"

#include <QGuiApplication>
#include <QScreen>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/texts/meldungstitel.h"
#include "platform/tables/settings.h"
#include "platform/tables/workspace.h"
#include "platform/ui/feststelltaste.h"
#include "platform/ui/formregistry.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

formparameter::formparameter(globale& g, const QString& name, QWidget* parent, bool eigenerArbeitsbereich)
    : ui::Form(name, parent), g_(g) {
    setCaption(QStringLiteral("Formular"));
    setSchliessfeld(false);
    setModal(true);
    if (eigenerArbeitsbereich) arbeitsbereichanlegen();
    if (g_.formulare)
        connect(g_.formulare, &ui::FormRegistry::activeChanged, this, &formparameter::aktivgeaendert);
    // Runs before the registry drops the form, so the form's Destroy comes before the next form's
    // Activate.
    connect(this, &ui::Form::closed, this, [this] {
        if (!zerstoert_) {
            zerstoert_ = true;
            if (aktiv_) {
                aktiv_ = false;
                Deactivate();
            }
            Destroy();
        }
        deleteLater();
    });
}

formparameter::~formparameter() = default;

tables::Workspace* formparameter::arbeitsbereich() const {
    return eigener_ ? eigener_.get() : g_.hauptarbeitsbereich;
}

void formparameter::arbeitsbereichanlegen() {
    eigener_ = std::make_shared<tables::Workspace>(tables::Settings::form(), objectName().toStdString());
}

void formparameter::setumgebung() {
    // The German date and number formats stay fixed whatever the machine's regional settings are: the
    // program writes and reads its texts ("2,3", amounts, dd.mm.yy) in them.
    if (tables::Workspace* ws = arbeitsbereich()) {
        const tables::Buffering pufferung = ws->settings().buffering;
        ws->settings() = tables::Settings::form();
        if (!eigener_) ws->settings().buffering = pufferung;
    }
}

void formparameter::setSchliessfeld(bool erlaubt) {
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (erlaubt) f |= Qt::WindowCloseButtonHint;
    setWindowFlags(f);
    setClosable(erlaubt);
}

void formparameter::aktivgeaendert(ui::Form* aktiv) {
    if (zerstoert_) return;
    if (aktiv == this && !aktiv_) {
        // The form that loses its place is deactivated before this one is activated, so that the
        // toolbar ends up with this form's state whatever order the forms hear of the change in.
        if (g_.formulare)
            for (ui::Form* f : g_.formulare->forms())
                if (auto* p = qobject_cast<formparameter*>(f); p && p != this && p->aktiv_) {
                    p->aktiv_ = false;
                    p->Deactivate();
                }
        aktiv_ = true;
        Activate();
    } else if (aktiv != this && aktiv_) {
        aktiv_ = false;
        Deactivate();
    }
}

bool formparameter::Init() {
    setumgebung();
    kalvera::feststelltasteaus();
    return true;
}

bool formparameter::QueryUnload() {
    ui::Message m;
    m.text = QStringLiteral("Bitte zum Schließen die Schaltflächen im Fenster benutzen!");
    m.title = mb_titel;
    m.icon = ui::Icon::Exclamation;
    m.explains = true;
    if (g_.dialoge) g_.dialoge->messageBox(m);
    return false;
}

QString formparameter::berichtsdatei(const QString& bericht) {
    return QStringLiteral("bericht/") + bericht.trimmed();
}

bool formparameter::vordemdrucken(const QString&) { return true; }

bool formparameter::drucken(const QString& bericht) {
    if (!vordemdrucken(bericht)) return false;
    nachdemdrucken();
    return true;
}

bool formparameter::ansicht(const QString& bericht) {
    if (!vordemdrucken(bericht)) return false;
    nachdemdrucken();
    return true;
}

bool formparameter::anpassen(const QString& bericht) {
    if (!vordemdrucken(bericht)) return false;
    // The designer is for users with right 1 (the administrator has it).
    if (!g_.nutzer || !g_.nutzer->autorisiert(1)) return false;
    nachdemdrucken();
    return true;
}

void formparameter::freigeben() { release(); }

void formparameter::showEvent(QShowEvent* e) {
    if (!zentriert_) {
        zentriert_ = true;
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (s) {
            const QRect r = s->availableGeometry();
            move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
        }
    }
    ui::Form::showEvent(e);
}

}  // namespace kalvera
