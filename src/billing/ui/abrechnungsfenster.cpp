/*
 * Opens the private invoice dialog and the funeral-director letter over the contacts window, with
 * one editor, one supervision and one main window shared by both. These parts are created at the
 * first opening and kept for later ones, while the dialogs are built anew at each call. A dialog
 * has two possible owners, the unique_ptr in Teile and its Qt parent, and the handlers on
 * destroyed settle which of them deletes it.
 */
#include "billing/ui/abrechnungsfenster.h"

#include <QDir>

#include "billing/editoraufsicht.h"
#include "billing/rechnungstext.h"
#include "billing/ui/brieffenster.h"
#include "billing/ui/fensterzustand.h"
#include "billing/ui/privatrechnung.h"
#include "frame/context/arbeitsordner.h"
#include "frame/context/globale.h"
#include "platform/docs/office.h"
#include "platform/os/processes.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

// The order of the members matters, as they are built from top to bottom and destroyed in reverse:
// editor takes prozesse, aufsicht takes editor and fenster, and rechnung refers to texte and so
// has to go before it.
struct abrechnungsfenster::Teile {
    explicit Teile(globale& g)
        : editor(prozesse, docs::findOffice(),
                 QDir(arbeitsordner(g)).filePath(QStringLiteral("office")).toStdString()),
          fenster(g.bildschirm),
          aufsicht(editor, *g.uhr, *g.dialoge, fenster) {}
    os::Processes prozesse;
    docs::OfficeEditor editor;
    hauptfenster fenster;
    editoraufsicht aufsicht;
    std::unique_ptr<rechnungstextbau> texte;
    // Qualified because the plain name would find the member function of abrechnungsfenster.
    std::unique_ptr<kalvera::privatrechnung> rechnung;
    std::unique_ptr<brieffenster> brief;
};

abrechnungsfenster::abrechnungsfenster(globale& g) : g_(g) {}
// Defined here because the unique_ptr needs the complete type Teile to delete it.
abrechnungsfenster::~abrechnungsfenster() = default;

void abrechnungsfenster::vorbereiten() {
    if (!t_) t_ = std::make_unique<Teile>(g_);
}

void abrechnungsfenster::privatrechnung(QWidget* fenster, tables::Workspace& ws, tables::Cursor& kontakte,
                                        std::function<void()> zurueck) {
    vorbereiten();
    // The invoice text is built on the contacts window's tables.
    t_->rechnung.reset();
    // The previous dialog has been destroyed by now; it refers to the old text builder, which this
    // assignment deletes.
    t_->texte = std::make_unique<rechnungstextbau>(ws, *g_.dialoge);
    t_->rechnung = std::make_unique<kalvera::privatrechnung>(
        privatrechnung_logik::dienste{g_.sys2008, kontakte, *t_->texte, t_->editor, t_->aufsicht, t_->fenster,
                                      *g_.dialoge, *g_.uhr},
        fenster);
    // With fenster as the context object the connection ends with the contacts window, so zurueck
    // is not called after that window is gone.
    QObject::connect(t_->rechnung.get(), &kalvera::privatrechnung::geschlossen, fenster, zurueck);
    // the window is a child of the contacts window: when that goes first, it takes the invoice with it
    QObject::connect(t_->rechnung.get(), &QObject::destroyed, [t = t_.get(), w = t_->rechnung.get()] {
        // release() and not reset(), since Qt is already deleting the window and a second delete
        // would follow. When reset() itself starts the deletion, the pointer has been cleared
        // before and the comparison fails.
        if (t->rechnung.get() == w) t->rechnung.release();
    });
    // A dialog that does not open is discarded at once.
    if (!t_->rechnung->oeffnen()) t_->rechnung.reset();
}

void abrechnungsfenster::bestatterrechnung(QWidget* fenster, tables::Workspace& ws, tables::Cursor& kontakte,
                                           std::function<void()> zurueck) {
    vorbereiten();
    // An address table already open in the workspace is used first; otherwise it is opened from
    // the database, if there is one. Without it no letter window is built, because the window
    // needs the cursor from its constructor on.
    tables::Cursor* adressen = ws.cursor("adressen");
    if (!adressen && g_.datenbank) {
        auto c = ws.use(g_.datenbank, "adressen");
        if (c) adressen = c.value();
    }
    if (!adressen) {
        ui::Message m;
        m.text = QStringLiteral("Die Adressen der Bestatter (adressen) fehlen");
        m.title = QStringLiteral("Bestatterrechnung");
        m.explains = true;
        g_.dialoge->messageBox(m);
        return;
    }
    brieferstellung_logik::dienste d{g_.sys2008,  kontakte,    t_->editor, t_->aufsicht,
                                     t_->fenster, *g_.dialoge, *g_.uhr};
    d.betrag = briefbetrag(ws.cursor("parameter"));
    // The new window is built before the assignment deletes an earlier one.
    t_->brief = std::make_unique<brieffenster>(d, *adressen, fenster);
    QObject::connect(t_->brief.get(), &brieffenster::geschlossen, fenster, zurueck);
    // the window is a child of the contacts window: when that goes first, it takes the letter with it
    QObject::connect(t_->brief.get(), &QObject::destroyed, [t = t_.get(), w = t_->brief.get()] {
        // The comparison also covers the replacement of a letter: the pointer then already holds
        // the new window, which must not be released when the old one reports its end.
        if (t->brief.get() == w) t->brief.release();
    });
    t_->brief->oeffnen();
}

}  // namespace kalvera
