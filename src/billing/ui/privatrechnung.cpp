/*
 * Builds the invoice dialog and moves values between its controls and the field record held by
 * logik_. Creating an invoice, listing the files and leaving rn1_ each start with felderlesen(),
 * so that the logic works on what was typed; oeffnen() and erstellen() write the record back with
 * felderzeigen(). File list, invoice text and document preview sit below each other in one layout
 * and are switched by hiding and showing. The focus events of rn1_ drive the number check and the
 * state of the create button.
 */
#include "billing/ui/privatrechnung.h"

#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "billing/ui/dokumentenansicht.h"
#include "billing/ui/steuerelemente.h"
#include "billing/verzeichnis.h"
#include "platform/ui/accessible.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

privatrechnung::privatrechnung(privatrechnung_logik::dienste d, QWidget* parent)
    : QWidget(parent, Qt::Window), logik_(std::make_unique<privatrechnung_logik>(d)) {
    ui::nameControl(this, QStringLiteral("privatrechnung"),
                    QStringLiteral("Privatrechnung  nach GOÄ erzeugen"));
    setWindowTitle(QStringLiteral("Privatrechnung  nach GOÄ erzeugen"));
    empfaenger_felder_ = std::make_unique<empfaengerfelder>(this);
    rn1_ = textfeld(this, "rn1", QStringLiteral("Rechn.-Nr."), kRn1Laenge,
                    QStringLiteral("lfd. Nummer der Rechnung "));
    rn2_ = textfeld(this, "rn2", QStringLiteral("/"), 4, QStringLiteral("Rechnungsjahr"));
    zeitpunkt_ = textfeld(this, "txtzeitpunkt", QStringLiteral("Kontaktdatum"), 10,
                          QStringLiteral("Datum des Kontaktes"));
    rdatum_ =
        textfeld(this, "txtrdatum", QStringLiteral("Rechn.-datum"), 10, QStringLiteral("Rechnugsdatum"));
    zahldatum_ = textfeld(this, "txtzahldatum", QStringLiteral("Zahldatum"), 10,
                          QStringLiteral("Zahldatum=Rechnungsdatum + 14 Tage "));
    // Not placed in the layout, but still needed: the hidden field carries the payment date from
    // felderzeigen() back to felderlesen().
    zahldatum_->hide();
    angezeigt_ = textfeld(this, "angezeigterechnung", QString(), 0,
                          QStringLiteral("letzte in Word bearbeitete Rechnung"));
    angezeigt_->setReadOnly(true);
    lfdnr_ = textfeld(this, "txtlfdnr", QString(), 0, QStringLiteral("lfdNr in Kontakte"));
    lfdnr_->setReadOnly(true);
    text_ = ui::named(new QPlainTextEdit(this), QStringLiteral("rtfprot"));
    text_->setReadOnly(true);
    // Neither a click nor Tab moves the focus here, so reading the text does not set off the check
    // that runs when rn1_ loses the focus.
    text_->setFocusPolicy(Qt::NoFocus);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    erstellen_ = knopf(this, "fuerempfaenger", QStringLiteral("für Empfänger / Akte"));
    liste_ = knopf(this, "chronik", QStringLiteral("?"), QStringLiteral("Chronik der Rechnungserstellung"));
    // With an empty text knopf() uses the tooltip as the caption for ui::named(); the visible "x"
    // is set afterwards so that it does not become the caption.
    schliessen_ = knopf(this, "zurkontaktuebersicht", QString(), QStringLiteral("zur Kontaktübersicht"));
    schliessen_->setText(QStringLiteral("x"));

    verzeichnis_ = new QWidget(this);
    ui::nameControl(verzeichnis_, QStringLiteral("goaeverzeichnis"));
    grid_ = dateiliste(verzeichnis_);
    auto* verzeichnisx =
        knopf(verzeichnis_, "Command1", QStringLiteral("x"), QStringLiteral("Verzeichnisanzeige beenden"));
    auto* wordruf = knopf(verzeichnis_, "wordruf", QStringLiteral("#-Übernahme"),
                          QStringLiteral("DblClick->Übernahme der Rechnungsnr."));
    auto* vl = new QVBoxLayout(verzeichnis_);
    auto* vk = new QHBoxLayout;
    vk->addWidget(wordruf);
    vk->addStretch();
    vk->addWidget(verzeichnisx);
    vl->addLayout(vk);
    vl->addWidget(grid_);
    verzeichnis_->hide();

    ansicht_ = new dokumentenansicht(this);
    ansicht_->hide();

    auto* raster = new QGridLayout;
    int zeile = 0;
    // Puts a label in the given column and its control in the next one. Calls with 0 and 2
    // therefore fill cells 0 to 3 of one row. The row is captured by reference, so each ++zeile
    // moves the following pairs down.
    auto paar = [&](const QString& text, QWidget* w, int spalte) {
        raster->addWidget(new QLabel(text, this), zeile, spalte);
        raster->addWidget(w, zeile, spalte + 1);
    };
    paar(QStringLiteral("Anrede"), empfaenger_felder_->anrede, 0);
    paar(QStringLiteral("Titel"), empfaenger_felder_->titel, 2);
    ++zeile;
    paar(QStringLiteral("Vornamen "), empfaenger_felder_->vname, 0);
    paar(QStringLiteral("Familiennamen"), empfaenger_felder_->fname, 2);
    ++zeile;
    paar(QStringLiteral("Strasse-Hausnr."), empfaenger_felder_->strasse, 0);
    paar(QStringLiteral("Land"), empfaenger_felder_->land, 2);
    ++zeile;
    paar(QStringLiteral("Postleitzahl"), empfaenger_felder_->plz, 0);
    paar(QStringLiteral("Ort"), empfaenger_felder_->ort, 2);
    ++zeile;
    paar(QStringLiteral("Rechn.-Nr."), rn1_, 0);
    paar(QStringLiteral("/"), rn2_, 2);
    ++zeile;
    paar(QStringLiteral("Kontaktdatum"), zeitpunkt_, 0);
    paar(QStringLiteral("Rechn.-datum"), rdatum_, 2);
    ++zeile;
    raster->addWidget(angezeigt_, zeile, 1);
    raster->addWidget(lfdnr_, zeile, 3);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(erstellen_);
    knoepfe->addWidget(liste_);
    knoepfe->addStretch();
    knoepfe->addWidget(schliessen_);
    auto* l = new QVBoxLayout(this);
    l->addLayout(raster);
    l->addLayout(knoepfe);
    l->addWidget(verzeichnis_);
    // Hidden widgets take no room in the layout, so whichever of text and preview is visible gets
    // the spare height.
    l->addWidget(text_, 1);
    l->addWidget(ansicht_, 1);

    rn1_->installEventFilter(this);
    connect(erstellen_, &QPushButton::clicked, this, [this] { erstellen(); });
    connect(liste_, &QPushButton::clicked, this, [this] { verzeichniszeigen(); });
    connect(schliessen_, &QPushButton::clicked, this, [this] { schliessen(); });
    connect(wordruf, &QPushButton::clicked, this, [this] { nummeruebernehmen(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { nummeruebernehmen(); });
    connect(verzeichnisx, &QPushButton::clicked, this, [this] {
        verzeichnis_->hide();
        text_->show();
    });
    // Runs on a click in the preview; the services are fetched from logik_ at that moment, and a
    // failed status ends up in a message box.
    ansicht_->setBearbeiten([this](const QString& pfad) {
        fehlermelden(logik_->umgebung().dialoge,
                     word_doc_bearbeiten(logik_->umgebung().editor, logik_->umgebung().aufsicht, pfad),
                     QStringLiteral("Privatrechnung"));
    });
}

// Defined here because the header only forward-declares empfaengerfelder, and unique_ptr needs the
// complete type to delete it.
privatrechnung::~privatrechnung() = default;

// When the logic refuses, the method returns before any control is touched or the window is shown.
bool privatrechnung::oeffnen() {
    if (!logik_->oeffnen()) return false;
    felderzeigen();
    text_->setPlainText(logik_->rechnungstext());
    text_->show();
    verzeichnis_->hide();
    ansicht_->hide();
    // Has to come before setFocus(): the button is enabled by the FocusIn branch of eventFilter(),
    // and disabling it later could undo that.
    erstellen_->setEnabled(false);
    show();
    raise();
    activateWindow();
    rn1_->setFocus();
    return true;
}

void privatrechnung::felderzeigen() {
    const privatrechnung_felder& f = logik_->felder();
    empfaenger_felder_->zeigen(f.empfaenger);
    rn1_->setText(f.rn1);
    rn2_->setText(f.rn2);
    zeitpunkt_->setText(f.txtzeitpunkt);
    rdatum_->setText(f.txtrdatum);
    zahldatum_->setText(f.txtzahldatum);
    angezeigt_->setText(f.angezeigterechnung);
    lfdnr_->setText(f.txtlfdnr);
}

// The counterpart of felderzeigen(), without angezeigt_ and lfdnr_: both are read-only, so the
// record keeps the logic's own values for them.
void privatrechnung::felderlesen() {
    privatrechnung_felder& f = logik_->felder();
    f.empfaenger = empfaenger_felder_->lesen();
    f.rn1 = rn1_->text();
    f.rn2 = rn2_->text();
    f.txtzeitpunkt = zeitpunkt_->text();
    f.txtrdatum = rdatum_->text();
    f.txtzahldatum = zahldatum_->text();
}

bool privatrechnung::eventFilter(QObject* o, QEvent* e) {
    if (o == rn1_) {
        // The selection waits for a zero timer because the line edit handles the event only after
        // this filter returns and would then set its own cursor or selection. With rn1_ as
        // context, the call is dropped if the field is destroyed first.
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress) {
            // Typing replaces the placeholder digits.
            QTimer::singleShot(0, rn1_, [this] { rn1_->setSelection(0, 3); });
            if (e->type() == QEvent::FocusIn) {
                logik_->rn1_fokus();
                erstellen_->setEnabled(true);
            }
        } else if (e->type() == QEvent::FocusOut) {
            // The typed number must be in the record before rn1_verlassen() checks it.
            felderlesen();
            // A rejected number brings the focus back, but only after the running focus change has
            // finished. The resulting FocusIn then enables the create button again, whatever the
            // next line has set.
            if (!logik_->rn1_verlassen()) QTimer::singleShot(0, rn1_, [this] { rn1_->setFocus(); });
            erstellen_->setEnabled(logik_->erstellen_moeglich());
        }
    }
    // The base class returns false, so rn1_ still receives every event that was looked at here.
    return QWidget::eventFilter(o, e);
}

void privatrechnung::erstellen() {
    // Only rn1_ has an event filter, so changes made in the other fields since then reach the
    // record here.
    felderlesen();
    verzeichnis_->hide();
    const auto r = logik_->erstellen();
    // Done for every result, so that values the logic has changed are visible. A result that is
    // neither abgelehnt nor erstellt leaves the text area as it was.
    felderzeigen();
    if (r == privatrechnung_logik::ergebnis::abgelehnt) {
        rn1_->setFocus();
        return;
    }
    if (r == privatrechnung_logik::ergebnis::erstellt) {
        // The file name is read after logik_->erstellen(), from the same record the fields were
        // just filled from. For a name "a.odt" the path is "rechnungen/a.odt" below the program
        // folder.
        ansicht_->zeigen(QDir(logik_->umgebung().programmordner)
                             .filePath(QStringLiteral("rechnungen/") + logik_->felder().angezeigterechnung));
        ansicht_->show();
        text_->hide();
    }
}

void privatrechnung::verzeichniszeigen() {
    felderlesen();
    // Kept as a member because nummeruebernehmen() uses the grid's row number as index into it;
    // list and grid must be refilled together, and the grid must not be sorted on its own.
    zeilen_ = logik_->goaeverzeichnis();
    dateiliste_fuellen(grid_, zeilen_);
    // With 2024 in rn2_ and 12 files this reads "Rechnungen 2024 (12)".
    verzeichnis_->setToolTip(QStringLiteral("Rechnungen ") + rn2_->text() + QStringLiteral(" (") +
                             QString::number(zeilen_.size()) + QStringLiteral(")"));
    text_->hide();
    verzeichnis_->show();
}

// Serves both the button and the double click. An empty list has current row -1, and the list then
// stays open.
void privatrechnung::nummeruebernehmen() {
    const int zeile = grid_->currentRow();
    if (zeile < 0 || zeile >= static_cast<int>(zeilen_.size())) return;
    // Only the two number fields are refreshed, so unsaved input elsewhere in the dialog survives.
    // The list closes even if the logic declines the file.
    if (logik_->nummer_uebernehmen(zeilen_[static_cast<std::size_t>(zeile)])) {
        rn1_->setText(logik_->felder().rn1);
        rn2_->setText(logik_->felder().rn2);
    }
    verzeichnis_->hide();
    text_->show();
}

// The window is only hidden, so oeffnen() can show it again; the logic is told before listeners
// receive the signal.
void privatrechnung::schliessen() {
    logik_->schliessen();
    hide();
    emit geschlossen();
}

}  // namespace kalvera
