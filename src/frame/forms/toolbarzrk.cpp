/*
 * Builds the navigation toolbar and passes its clicks on to whichever form is active at that
 * moment. The bar keeps no form pointer: aktivesformular asks the form registry each time, and the
 * handlers do nothing when the active window is no formzrk. In the other direction, aktualisieren
 * copies the form's permissions and index list to the controls, and deaktivieren switches the
 * form-bound ones off. The index search box works with two values, the text as typed and the
 * completed key in indexw. Closing, screen copies and re-opening the HTML side panel are handled
 * here as well.
 */
#include "frame/forms/toolbarzrk.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "frame/context/globale.h"
#include "frame/context/programmsteuerung.h"
#include "frame/forms/basissteuerelemente.h"
#include "frame/forms/commandbuttonzrk.h"
#include "frame/forms/formzrk.h"
#include "frame/texts/meldungstitel.h"
#include "frame/texts/texte.h"
#include "platform/ui/accessible.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {
const QString kdnr = QStringLiteral("KD_NR");
const QString konto = QStringLiteral("KONTO");
}  // namespace

// Completes a typed search value to a full key for the tags KD_NR and KONTO; with another tag the
// text comes back untouched, leading blanks included. Under KD_NR both "123" and "0123" become
// "D0123". A value that already starts with D stays as it is, and under KONTO so does one starting
// with S, while KD_NR turns "S5" into "D0S5". Blank input gives an empty string, not a bare
// prefix.
QString indexwertergaenzen(const QString& tag, const QString& text) {
    const QString t = tag.trimmed().toUpper();
    if (t != kdnr && t != konto) return text;
    QString w = text;
    int i = 0;
    while (i < w.size() && w.at(i) == u' ') ++i;
    w = w.mid(i);
    if (w.isEmpty() || w.startsWith(u'D')) return w;
    if (t == konto && w.startsWith(u'S')) return w;
    return (w.startsWith(u'0') ? QStringLiteral("D") : QStringLiteral("D0")) + w;
}

toolbarzrk::toolbarzrk(globale& g) : QToolBar(QStringLiteral("Formularsteuerung")), g_(g) {
    ui::nameControl(this, QStringLiteral("toolbarzrk"), QStringLiteral("Formularsteuerung"));
    setMovable(false);
    setFloatable(false);
    QStyle* st = style();
    // The tooltip of a text key; without a row for the key the button's own description stands in.
    auto tipp = [this](const QString& schluessel) {
        // T handing back the key itself is taken as a missing text, so the raw key does not show
        // up as a tooltip.
        if (schluessel.isEmpty()) return QString();
        const QString text = T(g_, schluessel);
        return text == schluessel ? QString() : text;
    };

    // Creates a picture button and appends it at once, so the order of the calls below is the
    // order on the bar. Without a focus policy the button leaves the keyboard focus where it was
    // when clicked, for instance in a field of the form.
    auto knopf = [&](const QString& name, QStyle::StandardPixmap bild, const QString& status,
                     const QString& tip) {
        auto* b = new commandbuttonzrk(name, QString(), this);
        b->setIcon(st->standardIcon(bild));
        b->setStatusTip(status);
        b->setFocusPolicy(Qt::NoFocus);
        ui::namePictureButton(b, name, status, tipp(tip));
        addWidget(b);
        return b;
    };

    addSeparator();
    erster = knopf(QStringLiteral("erster"), QStyle::SP_MediaSkipBackward, QStringLiteral("Erster Datensatz"),
                   QStringLiteral("TT0001"));
    voriger = knopf(QStringLiteral("voriger"), QStyle::SP_MediaSeekBackward,
                    QStringLiteral("Voriger Datensatz"), QStringLiteral("TT0002"));
    nächster = knopf(QStringLiteral("nächster"), QStyle::SP_MediaSeekForward,
                     QStringLiteral("Nächster Datensatz"), QStringLiteral("TT0003"));
    letzter = knopf(QStringLiteral("letzter"), QStyle::SP_MediaSkipForward,
                    QStringLiteral("Letzter Datensatz"), QStringLiteral("TT0004"));
    addSeparator();
    neu = knopf(QStringLiteral("neu"), QStyle::SP_FileIcon, QStringLiteral("Neuen Datensatz einfügen"),
                QStringLiteral("TT0005"));
    löschen = knopf(QStringLiteral("löschen"), QStyle::SP_TrashIcon, QStringLiteral("Datensatz löschen"),
                    QStringLiteral("TT0006"));
    speichern = knopf(QStringLiteral("speichern"), QStyle::SP_DialogSaveButton,
                      QStringLiteral("Änderungen speichern"), QStringLiteral("TT0007"));
    addSeparator();
    rückgängig = knopf(QStringLiteral("rückgängig"), QStyle::SP_DialogResetButton,
                       QStringLiteral("Änderungen verwerfen"), QStringLiteral("TT0008"));
    addSeparator();
    berichte = knopf(QStringLiteral("berichte"), QStyle::SP_FileDialogDetailedView,
                     QStringLiteral("Liste aller möglichen Berichte"), QStringLiteral("TT0009"));
    addSeparator();

    Index = new comboboxzrk(this);
    ui::nameControl(Index, QStringLiteral("Index"), QStringLiteral("Auswahl der Sortierreihenfolge"));
    Index->setEditable(false);
    Index->setMaxVisibleItems(10);
    Index->setMinimumContentsLength(8);
    Index->setStatusTip(QStringLiteral("Auswahl der Sortierreihenfolge"));
    Index->setToolTip(T(g_, QStringLiteral("TT0010")));
    // Sends the events of the box through eventFilter, which guards entry to it; Indexwert below
    // is hooked up the same way.
    Index->installEventFilter(this);
    addWidget(Index);
    Indexfolge = knopf(QStringLiteral("Indexfolge"), QStyle::SP_ArrowUp,
                       QStringLiteral("Änderung der Indexreihenfolge"), QStringLiteral("TT0011"));
    // Takes the arrow off again: the direction is known only once aktualisieren has a form with an
    // index list.
    Indexfolge->setIcon(QIcon());
    Indexwert = new textboxzrk(this);
    ui::nameControl(Indexwert, QStringLiteral("Indexwert"), QStringLiteral("Suchen des Indexwertes"));
    Indexwert->setStatusTip(QStringLiteral("Suchen des Indexwertes"));
    Indexwert->setToolTip(T(g_, QStringLiteral("TT0012")));
    Indexwert->setMaximumWidth(120);
    Indexwert->installEventFilter(this);
    addWidget(Indexwert);
    addSeparator();
    Suchen = knopf(QStringLiteral("Suchen"), QStyle::SP_FileDialogContentsView,
                   QStringLiteral("Suchen eines Datensatzes"), QStringLiteral("TT0013"));
    Weitersuchen = knopf(QStringLiteral("Weitersuchen"), QStyle::SP_ArrowForward,
                         QStringLiteral("Erneutes Suchen eines Datensatzes"), QStringLiteral("TT0014"));
    addSeparator();
    Filtersetzen = knopf(QStringLiteral("Filtersetzen"), QStyle::SP_DialogApplyButton,
                         QStringLiteral("Datensatzfilter setzen"), QStringLiteral("TT0015"));
    Filterlöschen = knopf(QStringLiteral("Filterlöschen"), QStyle::SP_DialogDiscardButton,
                          QStringLiteral("Filter löschen"), QStringLiteral("TT0016"));
    addSeparator();
    Datenblatt = knopf(QStringLiteral("Datenblatt"), QStyle::SP_FileDialogListView,
                       QStringLiteral("Datenblattanzeige"), QStringLiteral("TT0017"));
    addSeparator();
    Uebernehmen = knopf(QStringLiteral("Uebernehmen"), QStyle::SP_DialogOkButton,
                        QStringLiteral("Daten übernehmen"), QStringLiteral("TT0018"));

    // `text` is the caption; a picture button without one is read by `beschreibung`.
    auto schlicht = [&](const QString& name, const QIcon& bild, const QString& text, const QString& tip,
                        const QString& beschreibung = {}) {
        // A plain QPushButton for commands that are not tied to the active form. With a caption,
        // the caption serves as the accessible name as well.
        auto* b = new QPushButton(bild, text, this);
        b->setFocusPolicy(Qt::NoFocus);
        if (text.isEmpty()) {
            ui::namePictureButton(b, name, beschreibung, tipp(tip));
        } else {
            if (!tip.isEmpty()) b->setToolTip(T(g_, tip));
            ui::nameControl(b, name, text);
        }
        addWidget(b);
        return b;
    };
    auto* hc = schlicht(QStringLiteral("desk_to_jpg"), st->standardIcon(QStyle::SP_ComputerIcon), QString(),
                        QStringLiteral("TT0708"), QStringLiteral("Bildschirmkopie"));
    desk_to_jpg = hc;
    auto* kal = schlicht(QStringLiteral("Command1"), st->standardIcon(QStyle::SP_FileDialogInfoView),
                         QString(), {}, QStringLiteral("Kalender"));
    Command1 = kal;
    auto* re = schlicht(QStringLiteral("Command2"), st->standardIcon(QStyle::SP_DesktopIcon), QString(), {},
                        QStringLiteral("Rechner"));
    // Starts disabled. Neither aktualisieren nor deaktivieren touches this button, as it is not in
    // formgebunden.
    re->setEnabled(false);
    Command2 = re;
    beenden = knopf(QStringLiteral("beenden"), QStyle::SP_DialogCloseButton,
                    QStringLiteral("Formular schließen"), QStringLiteral("TT0019"));
    urlbox = new QComboBox(this);
    ui::nameControl(urlbox, QStringLiteral("urlbox"));
    urlbox->setVisible(false);  // not added to the bar: the URL history only
    addSeparator();
    auto* mp =
        schlicht(QStringLiteral("mplaydock"), QIcon(), QStringLiteral("Video"), QStringLiteral("TT0712"));
    mplaydock = mp;
    // Hides the button just added, so this must stay directly behind the creation of mplaydock. A
    // widget in a QToolBar is shown and hidden through its action, not through the widget itself.
    actions().last()->setVisible(false);
    auto* hd = schlicht(QStringLiteral("htmldock"), st->standardIcon(QStyle::SP_DriveNetIcon), QString(),
                        QStringLiteral("TT0711"), QStringLiteral("HTML-Seitenleiste andocken"));
    htmldock = hd;

    // Wraps a call on the form into a click handler. The form is looked up when the click happens,
    // not when the connection is made, so the handler stays valid while forms open and close. The
    // lambdas passed in capture nothing, as they must convert to a plain function pointer.
    auto aufForm = [this](void (*f)(formzrk&)) {
        return [this, f] {
            if (formzrk* a = aktivesformular()) f(*a);
        };
    };
    connect(erster, &QPushButton::clicked, this, aufForm([](formzrk& f) { f.erster(); }));
    connect(voriger, &QPushButton::clicked, this, aufForm([](formzrk& f) { f.voriger(); }));
    connect(nächster, &QPushButton::clicked, this, aufForm([](formzrk& f) { f.nächster(); }));
    connect(letzter, &QPushButton::clicked, this, aufForm([](formzrk& f) { f.letzter(); }));
    connect(neu, &QPushButton::clicked, this, aufForm([](formzrk& f) { f.neu(); }));
    connect(löschen, &QPushButton::clicked, this, aufForm([](formzrk& f) { f.löschen(); }));
    connect(speichern, &QPushButton::clicked, this, aufForm([](formzrk& f) { f.speichern(); }));
    connect(rückgängig, &QPushButton::clicked, this, aufForm([](formzrk& f) { f.rückgängig(); }));
    connect(Indexfolge, &QPushButton::clicked, this, aufForm([](formzrk& f) { f.index(QString()); }));
    connect(Suchen, &QPushButton::clicked, this, aufForm([](formzrk& f) { f.suchen(false); }));
    connect(Weitersuchen, &QPushButton::clicked, this, aufForm([](formzrk& f) { f.suchen(true); }));
    connect(Filtersetzen, &QPushButton::clicked, this,
            aufForm([](formzrk& f) { f.filter(QStringLiteral("e")); }));
    connect(Filterlöschen, &QPushButton::clicked, this,
            aufForm([](formzrk& f) { f.filter(QStringLiteral("l")); }));
    connect(Datenblatt, &QPushButton::clicked, this, aufForm([](formzrk& f) { f.datenblatt(); }));
    // activated fires when the user picks an entry, not when code changes the list or the current
    // entry, so refilling the box does not switch the form's index.
    connect(Index, &QComboBox::activated, this, [this](int i) {
        if (formzrk* a = aktivesformular()) a->index(Index->itemText(i));
    });
    // textEdited reports typing only. The setText in eventFilter and the clear in deaktivieren
    // therefore start no search.
    connect(Indexwert, &QLineEdit::textEdited, this, &toolbarzrk::indexwertGeaendert);
    connect(Uebernehmen, &QPushButton::clicked, this, &toolbarzrk::uebernehmenKlick);
    connect(beenden, &QPushButton::clicked, this, &toolbarzrk::beendenKlick);
    // The commands of this and the next two buttons are supplied from outside; a click does
    // nothing while the command is unset.
    connect(berichte, &QPushButton::clicked, this, [this] {
        if (berichteBefehl) berichteBefehl();
    });
    connect(kal, &QPushButton::clicked, this, [this] {
        if (termineBefehl) termineBefehl();
    });
    connect(re, &QPushButton::clicked, this, [this] {
        if (rechnerBefehl) rechnerBefehl();
    });
    connect(hc, &QPushButton::clicked, this, [this] { hardcopyKlick(); });
    connect(hd, &QPushButton::clicked, this, &toolbarzrk::htmldockKlick);
    // A click on the video button makes the button itself disappear, by way of its action.
    connect(mp, &QPushButton::clicked, this, [this] {
        for (QAction* a : actions())
            if (widgetForAction(a) == mplaydock) a->setVisible(false);
    });

    // Without a clock in g_ no Timer2 is made.
    if (g_.uhr) {
        // Disabled; nothing starts it.
        Timer2 = g_.uhr->makeTimer();
        Timer2->setInterval(10000);
        Timer2->setHandler([this] { hardcopyKlick(); });
    }
    // The folder for screen copies until another is set.
    hardcopyordner = QDir::homePath();
}

toolbarzrk::~toolbarzrk() = default;

// Null when there is no application object or when its toolbar is of another type; callers have to
// check.
toolbarzrk* toolbarzrk::von(const globale& g) {
    if (!g.anw) return nullptr;
    return dynamic_cast<toolbarzrk*>(g.anw->leiste());
}

void toolbarzrk::zeigen() {
    // Docks into the main window if there is one; show runs in both cases.
    if (g_.bildschirm) g_.bildschirm->dockTopToolBar(this);
    show();
}

ui::Form* toolbarzrk::aktivesfenster() const { return g_.formulare ? g_.formulare->active() : nullptr; }

// qobject_cast passes null through, so one null check by the caller covers a missing registry, no
// active window and a window that is no formzrk.
formzrk* toolbarzrk::aktivesformular() const { return qobject_cast<formzrk*>(aktivesfenster()); }

// The controls that make sense only with a data form. What is missing here, such as beenden,
// berichte and the calendar button, stays usable after deaktivieren. A new form-bound button has
// to be added to this list and, to be enabled again, to aktualisieren.
QList<QWidget*> toolbarzrk::formgebunden() const {
    return {erster,       voriger,      nächster,      letzter,    neu,        löschen,
            speichern,    rückgängig,   Index,         Indexfolge, Indexwert,  Suchen,
            Weitersuchen, Filtersetzen, Filterlöschen, Datenblatt, Uebernehmen};
}

void toolbarzrk::aktualisieren() {
    formzrk* f = aktivesformular();
    // Without a data form the controls keep their present state; switching them off is the job of
    // deaktivieren.
    if (!f || !f->dateivorhanden) return;
    erster->setEnabled(f->positionierenmöglich);
    voriger->setEnabled(f->positionierenmöglich);
    nächster->setEnabled(f->positionierenmöglich);
    letzter->setEnabled(f->positionierenmöglich);
    neu->setEnabled(f->neumöglich);
    löschen->setEnabled(f->löschenmöglich);
    speichern->setEnabled(f->korrigierenmöglich);
    rückgängig->setEnabled(true);
    // A list that is empty or begins with an empty name counts as no index; the three index
    // controls are then left as they are.
    if (!f->indexliste.isEmpty() && !f->indexliste.first().isEmpty()) {
        Index->setEnabled(true);
        Indexfolge->setEnabled(true);
        Indexwert->setEnabled(true);
        // Clearing and refilling would otherwise report changes of the current entry that no user
        // made.
        const QSignalBlocker sperre(Index);
        Index->clear();
        Index->addItems(f->indexliste);
        // findText gives -1 for a name that is not in the list, and the box then shows no
        // selection.
        Index->setCurrentIndex(Index->findText(f->aktuellerindex));
        Indexfolge->setIcon(
            style()->standardIcon(f->indexaufsteigend ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
        // Carries the sort direction as text, since the arrow alone is a picture.
        Indexfolge->setAccessibleDescription(f->indexaufsteigend ? QStringLiteral("sortaz")
                                                                 : QStringLiteral("sortza"));
    }
    Suchen->setEnabled(f->positionierenmöglich);
    Filtersetzen->setEnabled(f->positionierenmöglich);
    Datenblatt->setEnabled(f->positionierenmöglich);
    // Searching on needs a condition from an earlier search; likewise clearing the filter needs a
    // filter, and taking over data needs a master form.
    Weitersuchen->setEnabled(!f->suchbedingung.isEmpty());
    Filterlöschen->setEnabled(!f->filterbedingung.isEmpty());
    Uebernehmen->setEnabled(!f->masterformular.isNull());
}

void toolbarzrk::deaktivieren() {
    for (QWidget* w : formgebunden()) w->setEnabled(false);
    const QSignalBlocker sperre(Index);
    Index->clear();
    Indexfolge->setIcon(QIcon());
    Indexfolge->setAccessibleDescription(QString());
    Indexwert->clear();
}

// Watches the two index controls. Returning true consumes the event, so the control does not see
// it; other events go on to QToolBar.
bool toolbarzrk::eventFilter(QObject* o, QEvent* e) {
    if ((o == Index || o == Indexwert) && (e->type() == QEvent::MouseButtonPress ||
                                           e->type() == QEvent::FocusIn || e->type() == QEvent::KeyPress)) {
        // Entering the index controls is refused while the active form has unsaved changes.
        formzrk* f = aktivesformular();
        // The form is asked about unsaved changes last, after the event type, so key presses in
        // the box do not run satzgespeichert.
        if (f && e->type() != QEvent::KeyPress && !f->satzgespeichert()) {
            // With FocusIn the control already has the focus, so refusing the event is not enough
            // and the focus must be given up too.
            static_cast<QWidget*>(o)->clearFocus();
            return true;
        }
    }
    // On leaving, the box shows the completed key that was searched for: "123" typed under KD_NR
    // turns into "D0123". The event itself is passed on.
    if (o == Indexwert && e->type() == QEvent::FocusOut) Indexwert->setText(indexw);
    return QToolBar::eventFilter(o, e);
}

// Left empty so that a double click on the bar does not reach the handler of the base class.
void toolbarzrk::mouseDoubleClickEvent(QMouseEvent*) {}

// Runs on each edit and searches with the completed key, while the box keeps what was typed;
// rewriting it here would put the prefix in front of the user's text in mid-typing. With "5" under
// KONTO the box shows "5" and the form searches for "D05".
void toolbarzrk::indexwertGeaendert(const QString& text) {
    const QString tag = Index->currentText().trimmed().toUpper();
    indexw = indexwertergaenzen(tag, text);
    QPalette p = Indexwert->palette();
    // The tinted background marks the two tags whose input gets completed.
    p.setColor(QPalette::Base, tag == kdnr || tag == konto ? QColor(225, 225, 255) : QColor(Qt::white));
    Indexwert->setPalette(p);
    Indexwert->update();
    if (formzrk* f = aktivesformular()) f->indexsuche(indexw);
}

void toolbarzrk::uebernehmenKlick() {
    formzrk* f = aktivesformular();
    if (!f) return;
    // Set before QueryUnload, so the flag is already in place while the form decides about
    // closing. If it refuses, the form is not released.
    f->masterübergabe = u'j';
    if (f->QueryUnload()) f->freigeben();
}

// Closes the active window and, if no form is left after that, ends the program. A window that
// refuses to close stops the whole sequence, so neither the side panel's release step nor the
// program's end follows.
void toolbarzrk::beendenKlick() {
    ui::Form* aktiv = aktivesfenster();
    // For the window pv_rtfev the button has no effect.
    if (aktiv && aktiv->name().compare(QLatin1String("pv_rtfev"), Qt::CaseInsensitive) == 0) return;
    if (aktiv) {
        // The counterpart to the "j" of uebernehmenKlick, also set before the form is asked to
        // close.
        if (auto* f = qobject_cast<formzrk*>(aktiv)) f->masterübergabe = u'n';
        if (!aktiv->requestClose()) return;
    }
    // The other toolbars of the main window (the side panel) run their release step.
    if (QWidget* haupt = window())
        for (QWidget* w : haupt->findChildren<QWidget*>())
            if (w != this && w->property("kalvera_leiste").toBool())
                QMetaObject::invokeMethod(w, "Destroy", Qt::DirectConnection);
    // Asked after the close, so closing the last form can end the program with the same click.
    const bool formOffen = g_.formulare && !g_.formulare->isEmpty();
    if (!formOffen && g_.anw) g_.anw->beenden(true);
}

QStringList toolbarzrk::urlliste() const {
    QStringList l;
    for (int i = 0; i < urlbox->count(); ++i) l << urlbox->itemText(i);
    return l;
}

// Replaces the whole history. The first entry matters most, as htmldockKlick opens that one.
void toolbarzrk::urllistesetzen(const QStringList& liste) {
    urlbox->clear();
    urlbox->addItems(liste);
}

// Works on the action, because the toolbar decides by it whether the button gets a place.
void toolbarzrk::htmldockzeigen(bool an) {
    for (QAction* a : actions())
        if (widgetForAction(a) == htmldock) a->setVisible(an);
}

// Tells whether the button is switched on in the bar, even while the bar itself is hidden.
bool toolbarzrk::htmldocksichtbar() const {
    for (QAction* a : actions())
        if (widgetForAction(a) == htmldock) return a->isVisible();
    return false;
}

// Saves a picture of the primary screen and returns the file name, or an empty string when there
// is no screen, no picture or the file cannot be written. The name is fixed, so a new copy
// replaces the last one in the same folder.
QString toolbarzrk::hardcopyKlick() {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {};
    const QPixmap bild = s->grabWindow(0);
    const QString datei = QDir(hardcopyordner).filePath(QStringLiteral("pv_hardcopy.jpg"));
    if (bild.isNull() || !bild.save(datei, "JPG")) return {};
    // Set after a successful save only; a failed attempt leaves the earlier name in place.
    g_.ocaps = datei;
    return datei;
}

// Hides the button first, whatever happens next, then looks for open windows named pv_run to bring
// the side panel back.
void toolbarzrk::htmldockKlick() {
    for (QAction* a : actions())
        if (widgetForAction(a) == htmldock) a->setVisible(false);
    if (!g_.formulare) return;
    for (ui::Form* f : g_.formulare->forms()) {
        // Other windows are skipped. If no pv_run is open, nothing happens and the empty-history
        // message below does not appear either.
        if (f->name().compare(QLatin1String("pv_run"), Qt::CaseInsensitive) != 0) continue;
        if (urlbox->count() > 0) {
            // The contacts window's hidden button re-opens the side panel on the newest address; a window
            // without it is reported, not passed over.
            if (!QMetaObject::invokeMethod(f, "hlocal", Q_ARG(QString, urlbox->itemText(0)))) {
                ui::Message m;
                m.text = QStringLiteral("Methode hlocal fehlt im Fenster %1").arg(f->name());
                m.title = mb_titel;
                m.explains = true;
                g_.dialoge->messageBox(m);
            }
        } else {
            ui::Message m;
            m.text = QStringLiteral("htmldock hat keinen url-Listeneintrag");
            m.title = mb_titel;
            g_.dialoge->messageBox(m);
        }
    }
}

}  // namespace kalvera
