/*
 * Builds the contacts window and connects its five pages, its popups and its buttons to one logic
 * object that holds the state. Most handlers follow the same path: a click calls the logic, then
 * zustandanwenden reads the active page and the allowed buttons back from it and sets the widgets
 * to match. The popups are children of the window and lie over the page frame; containerverbergen
 * puts them all away together. After construction Init has to succeed before the window is usable,
 * because it opens the tables that the pages show.
 */
#include "contacts/ui/pv_run.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

#include "contacts/abrechnungsanschluss.h"
#include "contacts/ebmdienste.h"
#include "contacts/fensteroeffnung.h"
#include "contacts/lfdbereich.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/belegfenster.h"
#include "contacts/ui/ebmkontaktseite.h"
#include "contacts/ui/kkassenfenster.h"
#include "contacts/ui/kontaktlistenseite.h"
#include "contacts/ui/lfdvon_bis.h"
#include "contacts/ui/nachschlagesteuerung.h"
#include "contacts/ui/neuposition.h"
#include "contacts/ui/positionscontainer.h"
#include "contacts/ui/seite_einstellungen.h"
#include "contacts/ui/seite_goae.h"
#include "contacts/ui/seite_rechnung.h"
#include "frame/context/globale.h"
#include "frame/context/navigationsleiste.h"
#include "frame/context/nutzer.h"
#include "frame/context/programmsteuerung.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/texte.h"
#include "platform/tables/cursor.h"
#include "platform/text/richtextbox.h"
#include "platform/ui/accessible.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

// The frame starts at 30 because the buttons above it stand at y = 2 and are 26 high, so they end
// at 28. The constructor adds 50 below the frame, which makes the window 30 + 640 + 50 = 720 high.
constexpr int fensterbreite = 840;
constexpr int rahmenoben = 30;
constexpr int rahmenhoehe = 640;

// Shows or hides the close button of the navigation toolbar, found by its control name. A widget on a
// toolbar is shown and hidden through its action.
void schliessknopfzeigen(globale& g, bool zeigen) {
    // Without a main program object, or when its bar is not a QToolBar, nothing is shown or
    // hidden.
    if (!g.anw) return;
    auto* leiste = dynamic_cast<QToolBar*>(g.anw->leiste());
    if (!leiste) return;
    QWidget* knopf = leiste->findChild<QWidget*>(QStringLiteral("beenden"));
    // The toolbar knows the widget only through the action that wraps it, so the loop looks for
    // the action whose widget is the button found. If no button was found, no action is touched.
    for (QAction* a : leiste->actions())
        if (knopf && leiste->widgetForAction(a) == knopf) a->setVisible(zeigen);
}

}  // namespace

// The order in here matters: the logic comes first because the pages take a reference to it, then
// the pages, then the popups, and the connections that use them follow.
pv_run::pv_run(globale& g, abrechnungsanschluss* abrechnung, ebmdienste* dienste,
               std::filesystem::path arbeitsordner, QWidget* parent)
    : formparameter(g, QStringLiteral("pv_run"), parent), abrechnung_(abrechnung), dienste_(dienste) {
    setDosname(QStringLiteral("pv_run"));
    // DoForm waits until the window closes; the main window and its toolbar keep working meanwhile.
    setWindowModality(Qt::WindowModal);
    // The working window stands in the top left corner of the main window, below its menu and toolbar.
    setPlacement(ui::Placement::TopLeft);
    // The folder is passed as a copyable value here and moved into the look-up control further
    // down; that move has to stay the last use of it.
    logik_ = std::make_unique<pv_run_logik>(g, *arbeitsbereich(), arbeitsordner, abrechnung);
    // containerverbergen uses the popups and page 3 without checking for null, so the logic must
    // not call this before the constructor has created them.
    logik_->containerverbergen = [this] { containerverbergen(); };

    // The buttons are placed by hand: each is 66 wide, so one at 120 ends at 186 and the next can
    // start at 190. A longer caption or a new button needs these left edges recalculated.
    neu_ebm_ = knopf(QStringLiteral("neu_ebm"), QStringLiteral("Neu->EBM"), 120);
    neu_goae_ = knopf(QStringLiteral("neu_goae"), QStringLiteral("Neu->GOÄ"), 190);
    neu_iv_goae_ = knopf(QStringLiteral("neu_iv_goae"), QStringLiteral("Neu->IV "), 260);
    neu_iv_goae_->setToolTip(QStringLiteral("Patient der Integrierten Versorgung"));
    speichern_ = knopf(QStringLiteral("speichern"), QStringLiteral("speichern"), 400);
    verwerfen_ = knopf(QStringLiteral("verwerfen"), QStringLiteral("verwerfen"), 470);
    // The left edge is 840 - 40 = 800; with the width of 30 set next, the button ends 10 before
    // the window's right edge.
    beenden_ = knopf(QStringLiteral("beenden"), QString(), fensterbreite - 40);
    beenden_->setFixedWidth(30);
    beenden_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    {
        // a picture button whose tooltip is the text of its key; read as "schließen" while the text
        // table lacks the key
        const QString tipp = T(g, QStringLiteral("TT0466"));
        const bool fehlt = tipp == QStringLiteral("TT0466");
        ui::namePictureButton(beenden_, QStringLiteral("beenden"), fehlt ? QStringLiteral("schließen") : tipp,
                              tipp);
    }
    // Its place at 0 does not matter, since it stays hidden; the connection to its clicked signal
    // below still lets code trigger it.
    hlocalresult_ = knopf(QStringLiteral("hlocalresult"), QString(), 0);
    ui::namePictureButton(hlocalresult_, QStringLiteral("hlocalresult"),
                          QStringLiteral("Entfernung vom Suchserver übernehmen"));
    hlocalresult_->hide();
    regelwerkknoepfeanlegen();

    pageframe1_ = ui::named(new QTabWidget(this), QStringLiteral("Pageframe1"));
    pageframe1_->setGeometry(0, rahmenoben, fensterbreite, rahmenhoehe);
    seite1_ = new kontaktlistenseite(g, *logik_, *arbeitsbereich(), pageframe1_);
    seite2_ = new ebmkontaktseite(g, *logik_, *arbeitsbereich(), dienste, pageframe1_);
    seite3_ = new seite_goae(g, *logik_, *arbeitsbereich(), dienste, pageframe1_);
    seite4_ = new seite_rechnung(pageframe1_);
    seite5_ = new seite_einstellungen(*logik_, pageframe1_);
    seite5_->adressetesten = [this](const QString& a) { hlocal(a); };
    seite2_->seitenleiste = [this](const QString& a) { hlocal(a); };
    // The order of the addTab calls fixes the page numbers: page n of the logic is tab n - 1.
    // zustandanwenden and tabgewechselt both convert by that rule, so a tab inserted in between
    // would shift every later page.
    pageframe1_->addTab(seite1_, QStringLiteral("Arzt-Patienten-Kontakte"));
    pageframe1_->addTab(seite2_, QStringLiteral("EBM"));
    pageframe1_->setTabToolTip(1, QStringLiteral("gleichsetzen der Arztnamen"));
    pageframe1_->addTab(seite3_, QStringLiteral("GOÄ"));
    pageframe1_->addTab(seite4_, QStringLiteral("Rechnungserstellung "));
    pageframe1_->addTab(seite5_, QStringLiteral("Einstellungen"));
    // Connected only after the tabs exist, because adding the first tab to an empty tab widget
    // already emits currentChanged. Earlier, that would activate a page in the logic before Init
    // has opened its tables.
    connect(pageframe1_, &QTabWidget::currentChanged, this, &pv_run::tabgewechselt);

    // The popups are children of the window rather than of a page, so one instance serves both
    // entry pages. No layout sizes them, hence adjustSize.
    neuposition_ = new neuposition(this);
    neuposition_->adjustSize();
    lfdvon_bis_ = new lfdvon_bis(this);
    lfdvon_bis_->adjustSize();
    nachschlag_ = new nachschlagesteuerung(g, *logik_, *arbeitsbereich(), std::move(arbeitsordner), this);
    nachschlag_->sucheende = [this](std::int64_t satznr) { sucheende(satznr); };
    connect(seite1_, &kontaktlistenseite::kontaktsuche, this, &pv_run::kontaktsuche);
    // after "Details->" has activated the entry page: the name has the focus, the positions stand on their
    // first row
    connect(
        seite1_, &kontaktlistenseite::korrekturgeoeffnet, this,
        [this](int seite) {
            // The casts give both branches the common base type; two different derived pointers
            // would not compile in one conditional expression.
            erfassungsseite* s =
                seite == 2 ? static_cast<erfassungsseite*>(seite2_) : static_cast<erfassungsseite*>(seite3_);
            QTableView* grid = s->container()->grid();
            // A grid without a model or without rows has no first row to select, so the selection
            // is left alone.
            if (grid->model() && grid->model()->rowCount() > 0)
                grid->setCurrentIndex(grid->model()->index(0, 0));
            s->feld(QStringLiteral("Namen"))->setFocus();
        },
        Qt::QueuedConnection);
    connect(seite1_, &kontaktlistenseite::rechnungsanlage, this, &pv_run::anlageoeffnen);
    connect(lfdvon_bis_, &lfdvon_bis::druck, this, &pv_run::anlagedrucken);
    connect(lfdvon_bis_, &lfdvon_bis::abbrechen, this, &pv_run::containerverbergen);
    connect(seite4_, &seite_rechnung::markiert, this, [this] {
        kontext().dialoge->showWaitWindow(QStringLiteral("alles ist markiert!,Strg+c --> Zwischenablage!"));
    });
    kkassen_ = new kkassenfenster(this);
    kkassenverbinden();
    resize(fensterbreite, rahmenoben + rahmenhoehe + 50);
    // Has to follow resize, because the popups are parked at the window's current height.
    containerverbergen();

    // The three new-contact buttons work alike: the logic decides, zustandanwenden brings the
    // matching tab to the front, and only then can the name field of that page usefully take the
    // focus.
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
    // Shared by the save button and the OK of both positions containers, so the two ways of saving
    // cannot drift apart. The state is applied before the result is examined, because refilling
    // page 2 afterwards would come on top of the fee reason entry just opened.
    auto speichern = [this] {
        const auto r = logik_->speichern();
        zustandanwenden();
        // the missing fee reason (check 4): on to the fee reason, which offers the fee list
        if (r == pv_run_logik::speicherergebnis::eingabefehler && logik_->letzterpruefcode == 4 &&
            logik_->aktiveseite() == 2)
            nachschlag_->nfgeingabe(seite2_->findChild<QLineEdit*>(QStringLiteral("nfgbetrag")),
                                    seite2_->findChild<QLineEdit*>(QStringLiteral("nfgbegruendung")));
    };
    connect(speichern_, &QPushButton::clicked, this, speichern);
    connect(verwerfen_, &QPushButton::clicked, this, [this] {
        logik_->verwerfen();
        zustandanwenden();
    });
    connect(beenden_, &QPushButton::clicked, this, &pv_run::beenden);
    connect(hlocalresult_, &QPushButton::clicked, this, &pv_run::hlocalresult);
    // The billing windows may be absent, and then the button does nothing. The callback passed
    // along redraws the contact list; the invoice for the undertaker below follows the same
    // pattern.
    connect(seite1_, &kontaktlistenseite::privatrechnung, this, [this] {
        if (belege_)
            belege_->privatrechnung(this, *arbeitsbereich(), logik_->kontakte(),
                                    [this] { seite1_->zeigen(); });
    });
    connect(seite1_, &kontaktlistenseite::bestatterrechnung, this, [this] {
        if (belege_)
            belege_->bestatterrechnung(this, *arbeitsbereich(), logik_->kontakte(),
                                       [this] { seite1_->zeigen(); });
    });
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
    // The popup is parked and the grid redrawn whether or not the move succeeded. The last row is
    // then selected, for example row index 4 of 5 rows.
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

// Defined here, where pv_run_logik is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
pv_run::~pv_run() = default;

// A negative distance means there is none, as when no services object was given: the field keeps
// its value but still gets the focus. Zero counts as a real distance. The page is chosen by the
// visible tab, not by the logic's active page.
void pv_run::hlocalresult() {
    const double km = dienste_ ? dienste_->hlocalresult(ftp_is_ok) : -1;
    erfassungsseite* seite = pageframe1_->currentWidget() == seite2_ ? static_cast<erfassungsseite*>(seite2_)
                                                                     : static_cast<erfassungsseite*>(seite3_);
    if (km >= 0) seite->km()->setValue(km);
    seite->km()->setFocus();
}

QPushButton* pv_run::knopf(const QString& name, const QString& caption, int links) {
    auto* b = ui::named(new QPushButton(caption, this), name, caption);
    b->setGeometry(links, 2, 66, 26);
    return b;
}

// Called once for each entry page; the lambdas keep that page and its container, so each page's
// buttons act on its own grid while the positions themselves come from the shared logic.
void pv_run::positionsknoepfeverbinden(erfassungsseite* seite) {
    positionscontainer* c = seite->container();
    connect(c, &positionscontainer::loeschen, this, [this, seite, c] {
        c->grid()->setFocus();
        logik_->gemeldet(logik_->positionloeschen(c->aktuelleposition()), QStringLiteral("positionloeschen"));
        seite->positionenzeigen();
    });
    connect(c, &positionscontainer::umnummerieren, this, [this, c] {
        c->grid()->setFocus();
        // The popup stays parked when the number of positions cannot be read or when it declines
        // the offer for the current position.
        auto n = logik_->positionen().anzahl();
        if (!n || !neuposition_->anbieten(c->aktuelleposition(), *n)) return;
        // at the button's left edge, just above the positions grid
        const QPoint knopf = c->umnummerierknopf()->mapTo(this, QPoint(0, 0));
        // Button and grid are nested inside the page, the popup is a direct child of the window,
        // so both corners are converted to window coordinates first.
        const QPoint grid = c->grid()->mapTo(this, QPoint(0, 0));
        // With the grid at y = 200 and a popup 60 high it lands at 140; a popup 250 high would
        // give -50 and is held at 0 instead.
        neuposition_->move(knopf.x(), std::max(0, grid.y() - neuposition_->height()));
        neuposition_->show();
        neuposition_->raise();
        neuposition_->spinner2()->setFocus();
    });
}

// Opens in a fixed order: the logic's tables, the look-up tables, page 1, then the widgets. Either
// table failure shows its reason and returns false, and the caller is left to delete the window.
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
    if (Status s = nachschlag_->oeffnen(g.datenbank); !s) {
        ui::Message m;
        m.text = QStringLiteral("Die Nachschlagetabellen können nicht geöffnet werden:\n%1")
                     .arg(QString::fromStdString(s.message));
        m.title = QStringLiteral("Kontakte");
        m.icon = ui::Icon::Stop;
        g.dialoge->messageBox(m);
        return false;
    }
    // One look-up control serves both entry pages. Without a services object the ICD catalogue
    // opens at the default address.
    nachschlag_->verbinden(seite2_);
    nachschlag_->verbinden(seite3_);
    nachschlag_->icdkatalog = [this] { hlocal(dienste_ ? dienste_->icdkatalog() : icdkatalogvorgabe); };
    // Placed after both failing returns, so a failed opening leaves the toolbar's close button as
    // it was. Destroy shows it again.
    schliessknopfzeigen(g, false);
    // The change callback is off while page 1 is activated and is set only afterwards. From then
    // on a change redraws the positions if page 2 or 3 is active.
    logik_->beiaenderung = nullptr;
    logik_->seiteaktivieren(1);
    logik_->beiaenderung = [this] {
        if (erfassungsseite* s = erfassung()) s->positionenzeigen();
    };

    // Nanoseconds divided by 1e6 give milliseconds with their fraction: 1250000000 becomes 1250.0.
    // It is read before the quarter notice below, so the time a user leaves that box open is not
    // counted.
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

// Goes by the logic's active page, not by the visible tab. Callers have to check for null, which
// is the answer on every page but 2 and 3.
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

// Also gives up the HTML side panel. Two popups are moved to y = height(), just outside the
// window, while the others are hidden by their own means; a popup that is to reappear must
// therefore be moved as well as shown.
void pv_run::containerverbergen() {
    htmltoolbaraufgeben();
    neuposition_->move(0, height());
    lfdvon_bis_->move(0, height());
    if (nachschlag_) nachschlag_->verbergen();
    kkassen_->hide();
    seite3_->goaeverbergen();
}

void pv_run::kontaktsuche() {
    // over the page frame; the search and the new-contact buttons wait until it ends
    const QRect r = pageframe1_->geometry();
    // Leaves one pixel free on each side: a frame 840 wide gives a search area from x = 1 with
    // width 838.
    nachschlag_->sucheoeffnen(QRect(1, r.top(), r.width() - 2, r.height()));
    if (auto* b = seite1_->findChild<QPushButton*>(QStringLiteral("kontaktsuche"))) b->setEnabled(false);
    neu_enabled(false);
}

// Undoes the locking of kontaktsuche first, whatever the result was.
void pv_run::sucheende(std::int64_t satznr) {
    if (auto* b = seite1_->findChild<QPushButton*>(QStringLiteral("kontaktsuche"))) b->setEnabled(true);
    neu_enabled(true);
    tables::Cursor& k = logik_->kontakte();
    auto n = k.recCount();
    // The list is redrawn only for a record that exists: with 12 contacts, record 0 or 13 leaves
    // the cursor where it was, and so does a record count that cannot be read.
    if (satznr > 0 && n && satznr <= *n && k.goTo(satznr)) seite1_->zeigen();
}

// The insurer list opens in two ways: by request from page 2 or 3, or from the logic when an
// insurer is missing. kkassenfehlt_ remembers the second case until the list is answered or
// closed.
void pv_run::kkassenverbinden() {
    auto oeffnen = [this](QLineEdit*, const QPoint& linksoben) {
        kkassen_->kkassenselect(logik_->kkassen(), linksoben, textvon(logik_->kontakte(), "kasse"));
    };
    connect(seite2_, &ebmkontaktseite::kassenliste, this, oeffnen);
    connect(seite3_, &seite_goae::kassenliste, this, oeffnen);
    connect(kkassen_, &kkassenfenster::gewaehlt, this, [this](const kkassenwahl& w) {
        logik_->gemeldet(logik_->kkassenuebernommen(w), QStringLiteral("kkasse übernehmen"));
        // Cleared on a choice, so that a closing reported after it does not look the insurer up
        // again.
        kkassenfehlt_ = false;
        if (erfassungsseite* s = erfassung()) s->fuellen();
    });
    connect(kkassen_, &kkassenfenster::geschlossen, this, [this] {
        // the list was offered because the contact's insurer is missing: look it up again
        if (kkassenfehlt_) logik_->gemeldet(logik_->kkassenfaktorneu(), QStringLiteral("kkasse faktor"));
        kkassenfehlt_ = false;
        if (erfassungsseite* s = erfassung()) s->positionenzeigen();
    });
    logik_->kkassenfehlen = [this](const QString& kkasse) {
        kkassenfehlt_ = true;
        // The right edge of page 3's insurer button, in window coordinates, so the list opens
        // beside it.
        const QPoint knopf = seite3_->kassenknopf()->mapTo(this, QPoint(seite3_->kassenknopf()->width(), 0));
        kkassen_->kkassenselect(logik_->kkassen(), knopf, kkasse);
    };
}

void pv_run::anlageoeffnen() {
    auto b = bereichoeffnen(logik_->kontakte(), bereichsart::anlage);
    if (!b) {
        kontext().dialoge->waitWindow(QStringLiteral("Kein Kontakt für eine Rechnungsanlage"), 2000);
        return;
    }
    lfdvon_bis_->oeffnen(*b);
    // Relative to the page frame, which stands at (0, 30), so the popup appears at (200, 90).
    lfdvon_bis_->move(pageframe1_->x() + 200, pageframe1_->y() + 60);
    lfdvon_bis_->raise();
    lfdvon_bis_->show();
    lfdvon_bis_->setFocus();
}

void pv_run::anlagedrucken() {
    // The choice is read before the popup is parked. Without a billing object the request ends
    // after the parking.
    const anlagenwahl w = lfdvon_bis_->wahl();
    containerverbergen();
    if (!abrechnung_) return;
    // Built away from the view, so that it is not laid out line by line, then shown whole.
    QTextEdit* ansicht = seite4_->rtfprot();
    text::RichTextBox box;
    // The off-screen document takes over the view's default font, so text without a font of its
    // own looks the same once shown.
    box.document().setDefaultFont(ansicht->document()->defaultFont());
    auto zeit = abrechnung_->rechnungsanlage(*arbeitsbereich(), box, w);
    if (!zeit) {
        ui::Message m;
        m.text = QStringLiteral("Die Rechnungsanlage konnte nicht erstellt werden:\n%1")
                     .arg(QString::fromStdString(zeit.status().message));
        m.title = QStringLiteral("Rechnungsanlage");
        m.explains = true;
        kontext().dialoge->messageBox(m);
        return;
    }
    // The box and its document end with this method, so the view gets a clone that it owns. On the
    // failing path above the view keeps what it showed before.
    ansicht->setDocument(box.document().clone(ansicht));
    seite4_->zeitbedarf()->setText(*zeit);
    logik_->anlagezeigen();
    zustandanwenden();
}

// Carries state in one direction, from the logic to the widgets, and can be called after any
// action. It also refills the active page, so input not yet handed to the logic should be passed
// on first.
void pv_run::zustandanwenden() {
    const schaltung s = logik_->schaltflaechen();
    const int aktiv = logik_->aktiveseite();
    // Disabling or selecting tabs can emit currentChanged. The flag makes tabgewechselt ignore
    // that; otherwise it would activate a page in the logic and call this method again from within
    // itself.
    wechselt_ = true;
    for (int i = 0; i < 5; ++i) {
        pageframe1_->setTabEnabled(i, s.seite[i]);
        const bool istaktiv = i + 1 == aktiv;
        pageframe1_->tabBar()->setTabTextColor(i, istaktiv ? QColor(0, 0, 255) : QColor(0, 0, 0));
    }
    // Active page 3 selects tab 2; a number below 1 leaves the tab unchanged.
    if (aktiv >= 1) pageframe1_->setCurrentIndex(aktiv - 1);
    wechselt_ = false;
    neu_enabled(s.neu);
    speichern_->setEnabled(s.speichern);
    speichern_->setVisible(speichernsichtbar(aktiv));
    verwerfen_->setEnabled(s.verwerfen);
    beenden_->setEnabled(s.beenden);
    regelwerkknoepfezeigen(aktiv);
    // Page 4 has no case of its own, since anlagedrucken has already put its document in place.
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

// Only tab changes made by the user get past the flag. If the logic keeps another page active,
// zustandanwenden moves the tab back to that page.
void pv_run::tabgewechselt(int index) {
    if (wechselt_) return;
    logik_->seiteaktivieren(index + 1);
    zustandanwenden();
}

// Popups and side panel are put away before the window releases itself.
void pv_run::beenden() {
    containerverbergen();
    freigeben();
}

// Gives up the side panel and restores the toolbar's close button that Init had hidden.
void pv_run::Destroy() {
    htmltoolbaraufgeben();
    schliessknopfzeigen(kontext(), true);
}

}  // namespace kalvera
