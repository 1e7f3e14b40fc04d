#include "contacts/ui/pv_run.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

#include "contacts/abrechnungsanschluss.h"
#include "contacts/ebmdienste.h"
#include "contacts/fensteroeffnung.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/ebmkontaktseite.h"
#include "contacts/ui/kontaktlistenseite.h"
#include "contacts/ui/neuposition.h"
#include "contacts/ui/positionscontainer.h"
#include "contacts/ui/seite_einstellungen.h"
#include "contacts/ui/seite_goae.h"
#include "contacts/ui/seite_rechnung.h"
#include "frame/context/globale.h"
#include "frame/context/navigationsleiste.h"
#include "frame/context/nutzer.h"
#include "frame/context/programmsteuerung.h"
#include "platform/ui/accessible.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

constexpr int fensterbreite = 840;
constexpr int rahmenoben = 30;
constexpr int rahmenhoehe = 640;

// Shows or hides the close button of the navigation toolbar, found by its control name. A widget on a
// toolbar is shown and hidden through its action.
void schliessknopfzeigen(globale& g, bool zeigen) {
    if (!g.anw) return;
    auto* leiste = dynamic_cast<QToolBar*>(g.anw->leiste());
    if (!leiste) return;
    QWidget* knopf = leiste->findChild<QWidget*>(QStringLiteral("beenden"));
    for (QAction* a : leiste->actions())
        if (knopf && leiste->widgetForAction(a) == knopf) a->setVisible(zeigen);
}

}  // namespace

pv_run::pv_run(globale& g, abrechnungsanschluss* abrechnung, ebmdienste* dienste,
               std::filesystem::path arbeitsordner, QWidget* parent)
    : formparameter(g, QStringLiteral("pv_run"), parent) {
    setDosname(QStringLiteral("pv_run"));
    // DoForm waits until the window closes; the main window and its toolbar keep working meanwhile.
    setWindowModality(Qt::WindowModal);
    logik_ = std::make_unique<pv_run_logik>(g, *arbeitsbereich(), std::move(arbeitsordner), abrechnung);
    logik_->containerverbergen = [this] { containerverbergen(); };

    neu_ebm_ = knopf(QStringLiteral("neu_ebm"), QStringLiteral("Neu->EBM"), 120);
    neu_goae_ = knopf(QStringLiteral("neu_goae"), QStringLiteral("Neu->GOÄ"), 190);
    neu_iv_goae_ = knopf(QStringLiteral("neu_iv_goae"), QStringLiteral("Neu->IV "), 260);
    neu_iv_goae_->setToolTip(QStringLiteral("Patient der Integrierten Versorgung"));
    speichern_ = knopf(QStringLiteral("speichern"), QStringLiteral("speichern"), 400);
    verwerfen_ = knopf(QStringLiteral("verwerfen"), QStringLiteral("verwerfen"), 470);
    beenden_ = knopf(QStringLiteral("beenden"), QStringLiteral("×"), fensterbreite - 40);
    beenden_->setFixedWidth(30);
    ui::nameControl(beenden_, QStringLiteral("beenden"));

    pageframe1_ = ui::named(new QTabWidget(this), QStringLiteral("Pageframe1"));
    pageframe1_->setGeometry(0, rahmenoben, fensterbreite, rahmenhoehe);
    seite1_ = new kontaktlistenseite(g, *logik_, *arbeitsbereich(), pageframe1_);
    seite2_ = new ebmkontaktseite(g, *logik_, *arbeitsbereich(), dienste, pageframe1_);
    seite3_ = new seite_goae(g, *logik_, pageframe1_);
    seite4_ = new seite_rechnung(pageframe1_);
    seite5_ = new seite_einstellungen(*logik_, pageframe1_);
    pageframe1_->addTab(seite1_, QStringLiteral("Arzt-Patienten-Kontakte"));
    pageframe1_->addTab(seite2_, QStringLiteral("EBM"));
    pageframe1_->setTabToolTip(1, QStringLiteral("gleichsetzen der Arztnamen"));
    pageframe1_->addTab(seite3_, QStringLiteral("GOÄ"));
    pageframe1_->addTab(seite4_, QStringLiteral("Rechnungserstellung "));
    pageframe1_->addTab(seite5_, QStringLiteral("Einstellungen"));
    connect(pageframe1_, &QTabWidget::currentChanged, this, &pv_run::tabgewechselt);

    neuposition_ = new neuposition(this);
    neuposition_->adjustSize();
    resize(fensterbreite, rahmenoben + rahmenhoehe + 50);
    containerverbergen();

    connect(neu_ebm_, &QPushButton::clicked, this, [this] {
        proceedDespite(logik_->neu_ebm(), "the logic has told the user why no new contact was started");
        zustandanwenden();
        seite2_->feld(QStringLiteral("Namen"))->setFocus();
    });
    connect(neu_goae_, &QPushButton::clicked, this, [this] {
        proceedDespite(logik_->neu_goae(), "the logic has told the user why no new contact was started");
        zustandanwenden();
        seite3_->feld(QStringLiteral("Namen"))->setFocus();
    });
    connect(neu_iv_goae_, &QPushButton::clicked, this, [this] {
        proceedDespite(logik_->neu_iv_goae(), "the logic has told the user why no new contact was started");
        zustandanwenden();
        seite3_->feld(QStringLiteral("Namen"))->setFocus();
    });
    auto speichern = [this] {
        logik_->speichern();
        zustandanwenden();
    };
    connect(speichern_, &QPushButton::clicked, this, speichern);
    connect(verwerfen_, &QPushButton::clicked, this, [this] {
        logik_->verwerfen();
        zustandanwenden();
    });
    connect(beenden_, &QPushButton::clicked, this, &pv_run::beenden);
    connect(seite1_->einstellungenknopf(), &QPushButton::clicked, this, [this] {
        logik_->einstellungen();
        zustandanwenden();
    });
    for (erfassungsseite* s :
         {static_cast<erfassungsseite*>(seite2_), static_cast<erfassungsseite*>(seite3_)}) {
        connect(s->container(), &positionscontainer::okspeichern, this, speichern);
        positionsknoepfeverbinden(s);
    }
    connect(neuposition_, &neuposition::abbrechen, this, &pv_run::containerverbergen);
    connect(neuposition_, &neuposition::verschieben, this, [this](int alt, int neu) {
        logik_->gemeldet(logik_->verschieben(alt, neu), QStringLiteral("verschieben"));
        containerverbergen();
        if (erfassungsseite* s = erfassung()) {
            s->positionenzeigen();
            QTableView* grid = s->container()->grid();
            grid->selectRow(grid->model()->rowCount() - 1);
            grid->setFocus();
        }
    });
}

pv_run::~pv_run() = default;

QPushButton* pv_run::knopf(const QString& name, const QString& caption, int links) {
    auto* b = ui::named(new QPushButton(caption, this), name, caption);
    b->setGeometry(links, 2, 66, 26);
    return b;
}

void pv_run::positionsknoepfeverbinden(erfassungsseite* seite) {
    positionscontainer* c = seite->container();
    connect(c, &positionscontainer::loeschen, this, [this, seite, c] {
        c->grid()->setFocus();
        logik_->gemeldet(logik_->positionloeschen(c->aktuelleposition()), QStringLiteral("positionloeschen"));
        seite->positionenzeigen();
    });
    connect(c, &positionscontainer::umnummerieren, this, [this, c] {
        c->grid()->setFocus();
        auto n = logik_->positionen().anzahl();
        if (!n || !neuposition_->anbieten(c->aktuelleposition(), *n)) return;
        // at the button's left edge, just above the positions grid
        const QPoint knopf = c->umnummerierknopf()->mapTo(this, QPoint(0, 0));
        const QPoint grid = c->grid()->mapTo(this, QPoint(0, 0));
        neuposition_->move(knopf.x(), std::max(0, grid.y() - neuposition_->height()));
        neuposition_->show();
        neuposition_->raise();
        neuposition_->spinner2()->setFocus();
    });
}

bool pv_run::Init() {
    oeffnungsuhr_.start();
    setumgebung();  // the opening replaces the base class's: Caps Lock stays as it is
    globale& g = kontext();
    if (Status s = logik_->oeffnen(); !s) {
        ui::Message m;
        m.text = QStringLiteral("Das Kontaktfenster kann seine Tabellen nicht öffnen:\n%1")
                     .arg(QString::fromStdString(s.message));
        m.title = QStringLiteral("Kontakte");
        m.icon = ui::Icon::Stop;
        g.dialoge->messageBox(m);
        return false;
    }
    if (g.bildschirm)
        g.bildschirm->setCaption(fenstertitel(g.nutzer ? g.nutzer->kennzeichen : QString(), g.pidna));
    schliessknopfzeigen(g, false);
    logik_->beiaenderung = nullptr;
    logik_->seiteaktivieren(1);
    logik_->beiaenderung = [this] {
        if (erfassungsseite* s = erfassung()) s->positionenzeigen();
    };

    const oeffnungszeitanzeige z = oeffnungszeit(static_cast<double>(oeffnungsuhr_.nsecsElapsed()) / 1e6);
    QLabel* label2 = seite1_->oeffnungszeit();
    label2->setText(z.text);
    label2->setStyleSheet(QStringLiteral("color: %1").arg(z.farbe));
    if (const auto hinweis = quartalswechselhinweis(g.uhr->today())) {
        ui::Message m;
        m.text = *hinweis;
        m.title = QStringLiteral("Quartalswechsel");
        g.dialoge->messageBox(m);
    }
    zustandanwenden();
    return true;
}

erfassungsseite* pv_run::erfassung() const {
    switch (logik_->aktiveseite()) {
        case 2:
            return seite2_;
        case 3:
            return seite3_;
        default:
            return nullptr;
    }
}

void pv_run::neu_enabled(bool an) {
    for (QPushButton* b : {neu_ebm_, neu_goae_, neu_iv_goae_}) b->setEnabled(an);
}

void pv_run::containerverbergen() { neuposition_->move(0, height()); }

void pv_run::zustandanwenden() {
    const schaltung s = logik_->schaltflaechen();
    const int aktiv = logik_->aktiveseite();
    wechselt_ = true;
    for (int i = 0; i < 5; ++i) {
        pageframe1_->setTabEnabled(i, s.seite[i]);
        const bool istaktiv = i + 1 == aktiv;
        pageframe1_->tabBar()->setTabTextColor(i, istaktiv ? QColor(0, 0, 255) : QColor(0, 0, 0));
    }
    if (aktiv >= 1) pageframe1_->setCurrentIndex(aktiv - 1);
    wechselt_ = false;
    neu_enabled(s.neu);
    speichern_->setEnabled(s.speichern);
    speichern_->setVisible(speichernsichtbar(aktiv));
    verwerfen_->setEnabled(s.verwerfen);
    beenden_->setEnabled(s.beenden);
    switch (aktiv) {
        case 1:
            seite1_->zeigen();
            break;
        case 2:
            seite2_->fuellen();
            break;
        case 3:
            seite3_->fuellen();
            break;
        case 5:
            seite5_->fuellen();
            break;
        default:
            break;
    }
}

void pv_run::tabgewechselt(int index) {
    if (wechselt_) return;
    logik_->seiteaktivieren(index + 1);
    zustandanwenden();
}

void pv_run::beenden() {
    containerverbergen();
    freigeben();
}

void pv_run::showEvent(QShowEvent* e) {
    formparameter::showEvent(e);
    // the working window stands in the top left corner of the main window
    if (globale& g = kontext(); g.bildschirm) move(g.bildschirm->geometry().topLeft());
}

void pv_run::Destroy() { schliessknopfzeigen(kontext(), true); }

}  // namespace kalvera
