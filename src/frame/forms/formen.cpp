/*
 * Opens forms by name and answers which windows are open. Each opening runs a check first, then
 * erzeugen builds the form and oeffnen shows it, waiting for the end of a modal one. einmalOeffnen
 * checks for a form with the same dosname, modalOeffnen for another open window. The list of open
 * forms lives in g.formulare; without it no form is opened.
 */
#include "frame/forms/formen.h"

#include <QPointer>
#include <QToolBar>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/context/programmsteuerung.h"
#include "frame/texts/fehlerbehandlung.h"
#include "frame/texts/texte.h"
#include "platform/ui/form.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

// Both names are compared with lower-cased window names, so they have to stay in lower case.
const QString navigationsleisteName = QStringLiteral("toolbarzrk");
const QString werbungName = QStringLiteral("zrk_werb");

void meldung(globale& g, const QString& text) {
    if (!g.dialoge) return;
    ui::Message m;
    m.text = text;
    m.title = QStringLiteral("-PV-");
    m.icon = ui::Icon::Exclamation;
    g.dialoge->messageBox(m);
}

// Builds the form; a name the program does not know goes to the error handler like a missing form file.
QPointer<ui::Form> erzeugen(globale& g, const formverzeichnis& v, const QString& name,
                            const QVariantList& p) {
    // A QPointer turns null when the form is deleted, so the caller never receives a dangling
    // address.
    QPointer<ui::Form> form;
    const Status s = mitfehlerbehandlung(
        g, QStringLiteral("DoForm"), 0, QStringLiteral("DO FORM ") + name, [&]() -> Status {
            const formverzeichnis::macher* m = v.suchen(name);
            if (!m) return Status::fail(err::FileNotFound, "Formular " + name.toStdString() + " fehlt");
            // A maker that answers null has refused the start; this is no error, so the status
            // stays ok and the handler is not called.
            form = (*m)(g, p);
            return Status::ok();
        });
    proceedDespite(s, "the error handler has reported the missing form; the caller gets no form");
    return form;
}

void zeigerSetzen(ui::Form* form) { form->setProperty("zeiger", QVariant::fromValue<QObject*>(form)); }

// Runs the form; answers it while it stays open (modeless), null once a modal form has closed.
ui::Form* oeffnen(globale& g, QPointer<ui::Form> form, bool immerModal) {
    // A null form arrives here after an unknown name or a refused Init, so callers need not test
    // the result of erzeugen.
    if (!form || !g.formulare) return nullptr;
    if (immerModal || form->windowModality() != Qt::NonModal) {
        g.formulare->runModal(form.data());
        // The form can be gone after the nested loop, hence the test. A form that has already
        // asked for its own deletion may be asked again, since Qt deletes it once.
        if (form) form->deleteLater();
        return nullptr;
    }
    form->setAttribute(Qt::WA_DeleteOnClose);
    g.formulare->showModeless(form.data());
    // A form can close while it is being shown; the caller then gets null instead of a form about
    // to be deleted.
    if (!form || !form->isOpen()) return nullptr;
    zeigerSetzen(form.data());
    return form.data();
}

ui::Form* einmalOeffnen(globale& g, const formverzeichnis& v, const QString& name, const QVariantList& p,
                        int hoechstens) {
    if (g.formulare) {
        for (ui::Form* offen : g.formulare->forms()) {
            // Forms without a dosname never block a second opening.
            if (offen->name().toLower() == navigationsleisteName || offen->dosname().isEmpty()) continue;
            if (rtrim(offen->dosname()) == rtrim(name)) {
                meldung(g,
                        QStringLiteral("Das Formular ") + offen->name() + QStringLiteral(" ist schon aktiv"));
                return nullptr;
            }
        }
    }
    // Surplus parameters are dropped: with hoechstens 5, a list of seven reaches the maker as its
    // first five.
    return oeffnen(g, erzeugen(g, v, name, p.mid(0, hoechstens)), false);
}

ui::Form* modalOeffnen(globale& g, const formverzeichnis& v, const QString& name, const QVariantList& p) {
    // The check comes before the form is built, so a refused form is never constructed.
    if (FensterOffen(g)) {
        if (g.dialoge) {
            ui::Message m;
            m.text =
                QStringLiteral("Zum Start dieser Anwendung müssen alle anderen Fenster geschlossen sein!");
            m.title = QStringLiteral("-PV-");
            g.dialoge->messageBox(m);
        }
        return nullptr;
    }
    return oeffnen(g, erzeugen(g, v, name, p), true);
}

}  // namespace

ui::Form* DoForm(globale& g, const formverzeichnis& v, const QString& name, const QVariantList& parameter) {
    return einmalOeffnen(g, v, name, parameter, 5);
}

ui::Form* DoFormp10(globale& g, const formverzeichnis& v, const QString& name,
                    const QVariantList& parameter) {
    return einmalOeffnen(g, v, name, parameter, 10);
}

ui::Form* DoFormModal(globale& g, const formverzeichnis& v, const QString& name) {
    ui::Form* form = modalOeffnen(g, v, name, {});
    // The flag is read only after the modal form has closed, so that form can request the restart.
    // It is also read when the opening was refused.
    if (g.nutzer && g.nutzer->neustart) {
        if (g.dialoge) g.dialoge->showWaitWindow(QStringLiteral("Neustart wird  ausgelöst..."));
        if (g.anw) g.anw->neustart();
        return nullptr;
    }
    return form;
}

ui::Form* DoFormModal2(globale& g, const formverzeichnis& v, const QString& name, const QVariant& parameter) {
    return modalOeffnen(g, v, name, {parameter});
}

bool FensterOffen(const globale& g) {
    if (g.formulare) {
        for (ui::Form* f : g.formulare->forms()) {
            const QString n = f->name().toLower();
            if (n != navigationsleisteName && n != werbungName) return true;
        }
    }
    if (g.bildschirm) {
        for (QToolBar* leiste : g.bildschirm->findChildren<QToolBar*>()) {
            // Hidden toolbars do not count as open windows.
            if (leiste->isVisible() && leiste->objectName().toLower() != navigationsleisteName) return true;
        }
    }
    return false;
}

int FormIndex(const globale& g, const QString& dosname) {
    if (!g.formulare) return 0;
    const QList<ui::Form*> offen = g.formulare->forms();
    for (int i = 0; i < offen.size(); ++i) {
        ui::Form* f = offen[i];
        if (f->name().toLower() == navigationsleisteName || f->dosname().isEmpty()) continue;
        // Skipped forms keep their place in the count: a match at list index 1 behind the toolbar
        // at index 0 gives 2.
        if (rtrim(f->dosname()) == rtrim(dosname)) return i + 1;
    }
    return 0;
}

bool FormIsObject(const globale& g) { return g.formulare && g.formulare->active() != nullptr; }

}  // namespace kalvera
