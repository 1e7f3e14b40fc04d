// The look-up entry points of the entry pages 2 and 3: the buttons beside the fields and the fields'
// handlers that ask the window for its look-ups.
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <optional>
#include <tuple>

#include "contacts/ebmdienste.h"
#include "contacts/ebmseitenregeln.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/erfassungsseite.h"
#include "contacts/ui/knoepfe.h"
#include "frame/context/globale.h"
#include "frame/forms/datumcont.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/ui/accessible.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

// A row of controls in one cell of the page's grid.
QWidget* reihe(QWidget* parent, std::initializer_list<QWidget*> w) {
    // The controls are moved into this box by the layout, whatever parent they were created with.
    // The stretch at the end takes the spare width, so they stay packed at the left.
    auto* box = new QWidget(parent);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(3);
    for (QWidget* x : w) h->addWidget(x);
    h->addStretch();
    return box;
}

constexpr const char* browsergrund = "the browser start tells the user itself why it failed";

}  // namespace

// Finds the row of `feld` in the page's layout, which must be a QGridLayout because the cast is
// unchecked, and puts `zusatz` into column 6 of it. A `feld` that does not sit directly in that
// grid leaves the row at 0. Two controls given for one row would lie on top of each other, hence
// reihe() where a field gets several.
void erfassungsseite::neben(QWidget* feld, QWidget* zusatz) {
    auto* l = static_cast<QGridLayout*>(layout());
    int zeile = 0, spalte = 0, rs = 0, cs = 0;
    const int i = l->indexOf(feld);
    if (i >= 0) l->getItemPosition(i, &zeile, &spalte, &rs, &cs);
    l->addWidget(zusatz, zeile, 6);
}

// Needs the grid and the bound controls (gebdat_, plz_, km_, datum_, diagedit_ and the named text
// fields) to exist already, since it places buttons beside them and connects to them. The handlers
// read fields, settings and services when they run, not now.
void erfassungsseite::nachschlageknoepfeanlegen() {
    // patient history
    patientknopf_ = fragezeichen(this, "Command1", QStringLiteral("Patientendaten ggf. übernehmen"));
    // Watched for its loss of focus, at which eventFilter() decides again whether the last
    // diagnosis is offered.
    patientknopf_->installEventFilter(this);
    neben(feld(QStringLiteral("Namen")), patientknopf_);
    connect(patientknopf_, &QPushButton::clicked, this,
            [this] { emit patientensuche(feld(QStringLiteral("Namen"))->text().trimmed()); });
    // textEdited comes from typing only, so a birth date set by code does not empty the fee.
    connect(gebdat_, &QLineEdit::textEdited, this, [this] { gebuehrleeren(); });

    // place, distance and the web look-ups
    auto* ortknopf = fragezeichen(this, "page1hlocal2", QStringLiteral("Ortssuche im Internet "));
    kmspinner_ = ui::named(new QSpinBox(this), QStringLiteral("kmspinner"));
    // The number itself means nothing, only its changes do; the wide range keeps the arrows from
    // running into an end.
    kmspinner_->setRange(-100000, 100000);
    kmspinner_->setFixedWidth(18);
    kmspinner_->setToolTip(QStringLiteral("+/- 100 Meter in der km-Angabe"));
    auto* kmknopf = fragezeichen(this, "kmpruefen", QStringLiteral("km-Angabe im Internet prüfen "));
    auto* infoknopf =
        knopf(this, "Command5", QStringLiteral("Info(ort)"), QStringLiteral("Alle Informationen zum Ort "));
    neben(km_, reihe(this, {ortknopf, kmspinner_, kmknopf, infoknopf}));
    // Without web services the click does nothing; the same holds for the two buttons below.
    connect(ortknopf, &QPushButton::clicked, this, [this] {
        if (dienste_)
            proceedDespite(
                dienste_->ortsuche(einstellungen(), plzwert(), feld(QStringLiteral("ort"))->text()),
                browsergrund);
    });
    connect(kmknopf, &QPushButton::clicked, this, [this] {
        if (dienste_)
            proceedDespite(
                dienste_->kmpruefung(einstellungen(), plzwert(), feld(QStringLiteral("ort"))->text(),
                                     feld(QStringLiteral("strasse"))->text(),
                                     feld(QStringLiteral("hausnr"))->text()),
                browsergrund);
    });
    connect(infoknopf, &QPushButton::clicked, this, [this] {
        if (dienste_)
            proceedDespite(dienste_->ortsinfo(einstellungen(), feld(QStringLiteral("ort"))->text()),
                           browsergrund);
    });
    // only the arrows count: each step is a tenth of a kilometre in the distance, whose change handler
    // follows (on the GOÄ page the travel fee)
    connect(kmspinner_, &QSpinBox::valueChanged, this, [this](int v) {
        // Works with the difference to the last spinner value, so the spinner need not be reset
        // when another contact brings another distance. From 0 to 1 gives one step, 4.0 km becomes
        // 4.1; from 1 down to -1 gives -2 steps, 4.1 becomes 3.9. Where km_ stops at its own limit
        // the spinner counts on, and the first step back takes effect at once.
        const int schritte = v - kmschritt_;
        kmschritt_ = v;
        km_->setValue(km_->value() + 0.1 * schritte);
    });
    // The filter fills in a default postcode when the empty field gets the focus.
    plz_->installEventFilter(this);
    QLineEdit* ort = feld(QStringLiteral("ort"));
    // The filter asks for the place list on focus and moves into it on the Down key.
    ort->installEventFilter(this);
    connect(ort, &QLineEdit::textEdited, this,
            [this, ort] { emit ortsliste(plzwert(), ort, datum_->cdatum()); });
    // Comes on Return or when the field loses the focus. A single letter is not checked, two or
    // more are.
    connect(ort, &QLineEdit::editingFinished, this, [this, ort] {
        if (ort->text().trimmed().size() > 1) emit ortpruefen(ort->text().trimmed(), ort);
    });
    QLineEdit* strasse = feld(QStringLiteral("strasse"));
    // Exactly four characters start the search, so it comes once while a name is typed: "Haup"
    // asks, "Haupt" does not. Deleting back to four asks again.
    connect(strasse, &QLineEdit::textEdited, this, [this, strasse](const QString& t) {
        if (g_.autostr && t.trimmed().size() == 4)
            emit strassensuche(t.trimmed(), strasse, feld(QStringLiteral("hausnr")));
    });

    // doctors
    QLineEdit* weiter = feld(QStringLiteral("weiterarzt"));
    QLineEdit* vertrag = feld(QStringLiteral("vertragsarzt"));
    connect(weiter, &QLineEdit::textEdited, this, [this, weiter, vertrag](const QString& t) {
        if (!t.trimmed().isEmpty()) emit arztsuche(t.trimmed(), weiter, vertrag);
    });
    // anfuegenknopf() is pure virtual and is called only when something is typed, so the derived
    // page may create its button after this method has run.
    connect(vertrag, &QLineEdit::textEdited, this, [this, vertrag](const QString& t) {
        if (!t.trimmed().isEmpty()) emit arztsuche(t.trimmed(), vertrag, anfuegenknopf());
    });
    auto* gleich = knopf(this, "Command2", QStringLiteral("_=_"), QStringLiteral("Namensgleichsetzung"));
    gleich->setFixedWidth(32);
    neben(weiter, gleich);
    connect(gleich, &QPushButton::clicked, this, [this] { namensgleichsetzen(); });

    // emergency fee: none is collected from 2013 on, so both pages keep the fields hidden
    nfgbetrag_ = ui::named(new QLineEdit(this), QStringLiteral("nfgbetrag"));
    nfgbetrag_->setReadOnly(true);
    nfgbetrag_->setToolTip(QStringLiteral("Betrag der  Notfall/Praxisgebühr"));
    nfgbegruendung_ = ui::named(new QLineEdit(this), QStringLiteral("nfgbegruendung"));
    nfgbegruendung_->setToolTip(QStringLiteral("Begründung zu Notfall-/Praxisgebühr"));
    nfgbegruendung_->installEventFilter(this);
    auto* label7 = ui::named(new QLabel(nummer_ == 2 ? QStringLiteral(" Euro- NF-/Praxisgebühr:")
                                                     : QStringLiteral(" Euro     NF-/Praxisgebühr:"),
                                        this),
                             QStringLiteral("Label7"));
    // The casts give the list a single element type; the three pointers have different ones.
    for (QWidget* w : {static_cast<QWidget*>(nfgbetrag_), static_cast<QWidget*>(nfgbegruendung_),
                       static_cast<QWidget*>(label7)})
        w->hide();
    // The reason is passed to feldwert() before the window is asked. If the window sets the text
    // of the reason field, that is no textEdited and does not lead back here.
    connect(nfgbegruendung_, &QLineEdit::textEdited, this, [this](const QString& t) {
        feldwert("nf_grund", t);
        emit nfgeingabe(t, nfgbetrag_, nfgbegruendung_);
    });

    // diagnosis
    diagedit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Two filters are needed: focus events arrive at the edit itself, mouse presses at its
    // viewport.
    diagedit_->installEventFilter(this);
    diagedit_->viewport()->installEventFilter(this);
    lastdiagnose_ =
        knopf(this, "lastdiagnose", QStringLiteral("...?"), QStringLiteral("letzte Diagnose des Patienten"));
    lastdiagnose_->hide();
    auto* icd =
        knopf(this, "Command3", QStringLiteral("ICD"), QStringLiteral("Diagnoseunterstützung auf Basis ICD"));
    auto* dimdi =
        knopf(this, "DIMDI", QStringLiteral("DIMDI"), QStringLiteral("Online ICD10 -2010 des DIMDI "));
    neben(diagedit_, reihe(this, {lastdiagnose_, icd, dimdi}));
    connect(lastdiagnose_, &QPushButton::clicked, this, [this] { letztediagnosezeigen(); });
    connect(icd, &QPushButton::clicked, this, [this] {
        // typing goes on in insert mode; the GOÄ page searches without regard to case
        diagedit_->setOverwriteMode(false);
        // Only this button can ask for the case box, and only on page 3; the picker opened by
        // focus or click passes false on both pages.
        emit icdeingabe(diagedit_, nummer_ == 3);
    });
    connect(dimdi, &QPushButton::clicked, this, [this] { emit icdkatalog(); });
}

// Brings the fee fields and the last-diagnosis button in line with the current contact. A fee of 0
// is shown as an empty field, 10 as "10,00". Setting the texts by code sends no textEdited, so
// filling does not start the fee look-up.
void erfassungsseite::nachschlagenfuellen() {
    const tables::Cursor& k = logik_.kontakte();
    const double nfg = zahlvon(k, "nf_gebuehr");
    nfgbetrag_->setText(nfg ? QString::number(nfg, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))
                            : QString());
    nfgbegruendung_->setText(textvon(k, "nf_grund"));
    lastdiagnose_->setVisible(letztediagnoseangeboten());
}

// Notes the contact's number and the correction mode along with the history row, so the current
// contact must already be the one the patient was taken into when this is called.
void erfassungsseite::patientuebernommen(std::int64_t historiensatz) {
    historiensatz_ = historiensatz;
    uebernahmekontakt_ = ganzzahlvon(logik_.kontakte(), "lfdnr");
    uebernahmekorrektur_ = logik_.korrekturmodus;
    lastdiagnose_->setVisible(letztediagnoseangeboten());
}

// Compares on each call instead of being reset: moving to another contact or switching the
// correction mode withdraws the offer, and coming back renews it as long as the row is unused. A
// historiensatz_ of 0 rules it out whatever the contact number.
bool erfassungsseite::letztediagnoseangeboten() const {
    return logik_.lastdata && historiensatz_ > 0 &&
           uebernahmekontakt_ == ganzzahlvon(logik_.kontakte(), "lfdnr") &&
           uebernahmekorrektur_ == logik_.korrekturmodus;
}

// Does nothing while the page is being filled, as it would otherwise overwrite the contact's
// stored fee with 0. Clearing the fields sends no textEdited, so the contact's two values are set
// here explicitly.
void erfassungsseite::gebuehrleeren() {
    if (fuellt_) return;
    nfgbetrag_->clear();
    nfgbegruendung_->clear();
    logik_.kontaktfelder({{"nf_gebuehr", tables::Value(0.0)}, {"nf_grund", wert(QString())}});
}

ebmeinstellungen erfassungsseite::einstellungen() const { return logik_.ebmlookupeinstellungen(); }

// Empty or non-numeric text gives 0. A leading zero is lost: "01067" becomes 1067.
long long erfassungsseite::plzwert() const { return plz_->text().trimmed().toLongLong(); }

// Serves all the watched controls, told apart by `o`. Returning true keeps the event from the
// control, which happens for the click that opens the memo window and for Down in the place field;
// everything else goes on to the base class.
bool erfassungsseite::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type art = e->type();
    if (art != QEvent::FocusIn && art != QEvent::FocusOut && art != QEvent::MouseButtonPress &&
        art != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    QLineEdit* ort = feld(QStringLiteral("ort"));
    auto diagnoseleer = [this] { return diagedit_->toPlainText().trimmed().isEmpty(); };
    if (e->type() == QEvent::FocusIn) {
        if (o == plz_ && plz_->text().trimmed().isEmpty()) {
            // the practice's postcode as the default
            const long long p = ganzzahlvon(logik_.parametertabelle(), "plz");
            if (p > 0) {
                // Puts back the leading zero that the number does not hold: 1067 is shown as
                // "01067", while the contact receives 1067.
                plz_->setText(QString::number(p).rightJustified(5, QLatin1Char('0')));
                logik_.kontaktfeld("plz", tables::Value(p));
            }
        } else if (o == ort) {
            emit ortsliste(plzwert(), ort, datum_->cdatum());
        } else if (o == diagedit_ && diagnoseleer()) {
            emit icdeingabe(diagedit_, false);
        } else if (o == nfgbegruendung_ && nfgbegruendung_->text().isEmpty()) {
            emit nfgeingabe(QString(), nfgbetrag_, nfgbegruendung_);
        }
    } else if (e->type() == QEvent::FocusOut) {
        if (o == patientknopf_) lastdiagnose_->setVisible(letztediagnoseangeboten());
    } else if (e->type() == QEvent::MouseButtonPress && o == diagedit_->viewport()) {
        if (diagnoseleer()) {
            // a click into the field that has the focus already: the first click opened the picker
            // through the focus
            if (diagedit_->hasFocus()) emit icdeingabe(diagedit_, false);
        } else if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // Only the left button is diverted; other buttons reach the field as usual, and with
            // the keyboard focus the text can still be typed into directly.
            diagnosebearbeiten();
            return true;  // the window took the click; the caret stays where it was
        }
    } else if (e->type() == QEvent::KeyPress && o == ort &&
               static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down) {
        // only the move into the place list: the main event loop goes on
        emit ortslistefokus();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// An unchanged text is not set again, since setPlainText would reset the caret and the undo
// history and report a change that is none.
void erfassungsseite::diagnosebearbeiten() {
    diagedit_->setOverwriteMode(false);
    const std::optional<QString> text =
        g_.dialoge->memoEdit(QStringLiteral("diagnose"), diagedit_->toPlainText());
    // the field writes the edited diagnosis into the contact as it changes; a cancel leaves both alone
    if (text && *text != diagedit_->toPlainText()) diagedit_->setPlainText(*text);
}

void erfassungsseite::namensgleichsetzen() {
    QLineEdit* weiter = feld(QStringLiteral("weiterarzt"));
    QLineEdit* vertrag = feld(QStringLiteral("vertragsarzt"));
    const aerztenamen a = namensgleichsetzung({weiter->text(), vertrag->text()});
    for (auto [e, text, f] :
         {std::tuple{weiter, a.weiterarzt, "weit_arzt"}, {vertrag, a.vertragsarzt, "vert_arzt"}}) {
        // Only a field whose name really differs is touched. setText sends no textEdited, so the
        // copied name starts no doctor search, and feldwert() has to be called for it.
        if (e->text() == text) continue;
        e->setText(text);
        feldwert(f, text);
    }
}

void erfassungsseite::letztediagnosezeigen() {
    // the row taken over, wherever the history has moved since (a save appends to it)
    tables::Cursor* historie = ws_.cursor("kontakte1");
    // The order matters: the cursor is tested for null before it is moved, and eof is asked only
    // after the move. On failure the row stays noted and the diagnosis field is left as it is.
    if (!letztediagnoseangeboten() || !historie || !historie->goTo(historiensatz_) || historie->eof()) {
        ui::Message m;
        m.text = QStringLiteral("keine Diagnose verfügbar");
        g_.dialoge->messageBox(m);
        return;
    }
    const QString text =
        letztediagnose(zeitpunktvon(*historie, "zeitpunkt"), textvon(*historie, "diagnose"),
                       datumvon(logik_.kontakte(), "gebdat"), diagedit_->toPlainText(), g_.uhr->today());
    // Replaces the whole content, which is why the text present so far is among the inputs above.
    // With everything selected, the next key typed overwrites it.
    diagedit_->setPlainText(text);
    diagedit_->selectAll();
    // From here on letztediagnoseangeboten() is false, so a later refill or loss of focus does not
    // bring the button back.
    historiensatz_ = 0;  // once
    lastdiagnose_->hide();
    g_.dialoge->waitWindow(QStringLiteral("einmal reicht!"), 100);
}

}  // namespace kalvera
