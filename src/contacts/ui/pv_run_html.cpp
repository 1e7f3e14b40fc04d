// The contacts window's HTML side panel: created per page request to the right of the window, placed,
// sized and released.
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

#include "contacts/ebmauswahl.h"
#include "contacts/htmlverlauf.h"
#include "contacts/ui/pv_htmlbar.h"
#include "contacts/ui/pv_run.h"
#include "frame/context/globale.h"
#include "frame/context/navigationsleiste.h"
#include "frame/context/programmsteuerung.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/ui/accessible.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {
// Null while no program controller is set, so the callers here that use the bar test the result
// first.
navigationsleiste* leistevon(const globale& g) { return g.anw ? g.anw->leiste() : nullptr; }

// The right edge of the screen the window is on.
int bildschirmrechts(const QWidget* w) {
    // A widget without a screen falls back on the primary screen, and 1900 stands in when there is
    // no screen at all, so the width calculations below still get a number.
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry().right() : 1900;
}

// Relative address, handed on unchanged to the history and to the panel.
const QString goaeregelbuch = QStringLiteral("GOAEbrowser/index.htm");
}  // namespace

// Same path as any page request, except that data mode is switched on once the page has been
// requested.
void pv_run::hlocal(const QString& adresse) { url(adresse, true); }

// Has to run before regelwerkknoepfezeigen, which uses both button pointers without testing them.
void pv_run::regelwerkknoepfeanlegen() {
    auto hilfeknopf = [this](const char* name, const QString& text, int links) {
        QPushButton* b = knopf(QString::fromLatin1(name), text, links);
        b->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
        b->setToolTip(QStringLiteral("Lesen im  Regelwerk"));
        return b;
    };
    ebmhilfe_ = hilfeknopf("ebmhilfe", QStringLiteral("EBM"), 560);
    goaehilfe_ = hilfeknopf("goaehilfe", QStringLiteral("GOÄ"), 630);
    connect(ebmhilfe_, &QPushButton::clicked, this, &pv_run::ebmhilfe);
    connect(goaehilfe_, &QPushButton::clicked, this, &pv_run::goaehilfe);
}

void pv_run::regelwerkknoepfezeigen(int aktiveseite) {
    // The list shows both; each entry page only its own. The annex and the settings keep the list's.
    if (aktiveseite < 1 || aktiveseite > 3) return;
    // Page 1 passes both tests and shows both buttons, page 2 leaves only EBM, page 3 only GOÄ.
    ebmhilfe_->setVisible(aktiveseite != 3);
    goaehilfe_->setVisible(aktiveseite != 2);
}

void pv_run::ebmhilfe() { regelwerkhilfe(ebmregelbuch, QStringLiteral("EBM-Hilfe")); }

void pv_run::goaehilfe() { regelwerkhilfe(goaeregelbuch, QStringLiteral("GOÄ-Hilfe")); }

// Enters the address in the history, brings the panel back if it is docked, then opens the
// address. Without a navigation bar only the last step happens.
void pv_run::regelwerkhilfe(const QString& adresse, const QString& titel) {
    globale& g = kontext();
    if (navigationsleiste* l = leistevon(g)) {
        // The list is fetched, changed and set back before the dock is looked at, because the
        // re-dock button opens the newest address and would otherwise show the previous one.
        QStringList v = l->urlliste();
        verlaufeinfuegen(v, adresse);
        l->urllistesetzen(v);
        if (l->htmldocksichtbar()) {
            ui::Message m;
            m.text = QStringLiteral("Hilfefenster ist angedockt");
            m.title = titel;
            m.timeoutMs = 1;
            m.explains = true;  // says why the panel comes back from the dock
            g.dialoge->messageBox(m);
            // the toolbar's re-dock button, which reopens the newest address of the history
            if (auto* t = dynamic_cast<QToolBar*>(l))
                if (auto* b = t->findChild<QPushButton*>(QStringLiteral("htmldock"))) b->click();
        }
    }
    // Runs whether or not the dock was visible; url replaces a panel that is already registered in
    // html_show.
    hlocal(adresse);
}

// Each request gets a fresh panel. It must exist and have its size before the address is inserted,
// and go() takes up the inserted address, so the order of these calls matters.
void pv_run::url(const QString& adresse, bool datamode) {
    globale& g = kontext();
    // Without the release, the new panel would overwrite htmltoolbar_ and the old one would stay
    // behind as a child of the main window.
    if (g.html_show) htmltoolbaraufgeben();
    htmltoolbarerstellen(true);
    htmltoolbarmaximieren();
    htmltoolbar_->insertlink(adresse);
    htmltoolbar_->go();
    htmltoolbar_->setdatamode(datamode);
}

// Builds the panel, connects its callbacks to this window, places it to the right and only then
// sets the two shared flags that url and htmltoolbaraufgeben go by.
void pv_run::htmltoolbarerstellen(bool sichtbar) {
    globale& g = kontext();
    // Descriptors are looked up in pv_url of the program's data, when the installation has it.
    deskriptorsuche suche = [this](const QString& d) -> std::optional<QString> {
        // Fetched again at call time, so the closure holds nothing but this.
        globale& g = kontext();
        tables::Workspace* ws = arbeitsbereich();
        if (!ws || !g.datenbank || !g.datenbank->hasTable("pv_url")) return std::nullopt;
        // The cursor is opened at the first lookup and found again by its alias at later ones.
        tables::Cursor* c = ws->cursor("pv_url");
        if (!c) {
            // Remembered so that the work area selected before the lookup is selected again after
            // pv_url has been opened.
            const std::string vorher = ws->selectedAlias();
            tables::UseOptions o;
            o.exclusive = false;
            o.noSelect = true;
            auto r = ws->use(g.datenbank, "pv_url", o);
            if (!r) return std::nullopt;
            c = *r;
            (void)ws->select(vorher);
        }
        return deskriptorurl(*c, d, g.aplsprache);
    };
    // The main window is the parent when there is one, otherwise this window's top level; the
    // parent also owns the panel until it is released.
    QWidget* haupt = g.bildschirm ? static_cast<QWidget*>(g.bildschirm) : window();
    htmltoolbar_ = new pv_htmlbar(g, leistevon(g), htmlansicht_, std::move(suche), haupt);
    htmltoolbar_->Init();
    // The panel does not size or release itself through this class's members; it calls back here,
    // where the window's geometry is known.
    htmltoolbar_->beimmaximieren = [this] { htmltoolbarmaximieren(); };
    htmltoolbar_->beimminimieren = [this] { htmltoolbarminimieren(); };
    htmltoolbar_->beimandocken = [this] { htmltoolbarandocken(); };
    htmltoolbar_->beimfreigeben = [this] { htmltoolbaraufgeben(); };
    htmltoolbar_->setVisible(sichtbar);
    const QRect f = frameGeometry();
    // A window at left 100 with width 800 on a screen ending at 1919 puts the panel at 915 with a
    // width of 1919 - 915 - 20 = 984. Where less than 200 remains, 200 is used and the panel runs
    // past the edge.
    const int links = f.left() + f.width() + 15;
    htmltoolbar_->setGeometry(links, f.top(), std::max(200, bildschirmrechts(this) - links - 20), f.height());
    g.htmltoolbar = true;
    g.html_show = true;
}

void pv_run::htmltoolbaraufgeben() {
    globale& g = kontext();
    if (g.html_show && htmltoolbar_) {
        // Released after the running event: a click or a page report of this panel may still be on the stack.
        pv_htmlbar* p = htmltoolbar_;
        // The members are cleared before the panel is hidden, so that code reached from hide()
        // finds no panel and no release callback and cannot enter the release a second time.
        htmltoolbar_ = nullptr;
        p->beimfreigeben = nullptr;
        p->hide();
        p->deleteLater();
        g.htmltoolbar = false;
    }
    // Cleared even when this window holds no panel, so the flag never outlasts a call.
    g.html_show = false;
}

// Fits the panel to the window's current frame. Leaves it alone while the dock is visible or when
// there is no panel.
void pv_run::htmltoolbarmaximieren() {
    navigationsleiste* l = leistevon(kontext());
    if (l && l->htmldocksichtbar()) return;
    if (!htmltoolbar_) return;
    const QRect f = frameGeometry();
    const int links = f.left() + f.width() + 10;
    const int w = std::max(200, bildschirmrechts(this) - links - 20);
    const int h = std::max(200, f.height());
    htmltoolbar_->setGeometry(links, f.top(), w, h);
    htmltoolbar_->container1()->resize(w, h);
    // The view is held to the panel's height less 50, so a window 700 high gives it at least 650.
    // htmltoolbarminimieren has to take this minimum back.
    htmltoolbar_->ansicht()->widget()->setMinimumHeight(std::max(0, h - 50));
    _screenanpassung();
}

void pv_run::htmltoolbarminimieren() {
    if (!htmltoolbar_) return;
    const QRect f = frameGeometry();
    htmltoolbar_->move(f.left() + f.width() + 15, f.top());
    // Dropped before the resize, since the view would otherwise still demand the height set by
    // htmltoolbarmaximieren and work against the 150.
    htmltoolbar_->ansicht()->widget()->setMinimumHeight(0);
    htmltoolbar_->resize(370, 150);
    htmltoolbar_->container1()->resize(370, 150);
    _screenanpassung();
}

// Only container1 shrinks, to 50 by 15; the panel itself is moved but keeps its size.
void pv_run::htmltoolbarandocken() {
    if (!htmltoolbar_) return;
    const QRect f = frameGeometry();
    htmltoolbar_->move(f.left() + f.width() + 15, f.top());
    htmltoolbar_->container1()->resize(50, 15);
    htmltoolbar_->istgedockt = true;
    _screenanpassung();
}

// Widens the main window until the rightmost visible form or the panel fits. It never narrows it
// and leaves the height as it is.
void pv_run::_screenanpassung() {
    globale& g = kontext();
    if (!g.bildschirm) return;
    int rechts = 0;
    if (g.formulare)
        for (ui::Form* f : g.formulare->forms())
            if (f->isVisible()) rechts = std::max(rechts, f->frameGeometry().right());
    if (htmltoolbar_ && htmltoolbar_->isVisible())
        rechts = std::max(rechts, htmltoolbar_->frameGeometry().right());
    QWidget* haupt = g.bildschirm;
    // With the rightmost edge at 1500 and the main window at x 100, the wanted width is 1416. A
    // screen ending at 1919 allows 1819, so 1416 stands, and a window already wider than that is
    // not touched.
    const int breite = std::min(rechts - haupt->x() + 16, bildschirmrechts(haupt) - haupt->x());
    if (breite > haupt->width()) haupt->resize(breite, haupt->height());
}

}  // namespace kalvera
