/*
 * Shows the form for a funeral director's invoice letter: patient data, a list of addresses that
 * can be edited in place, the invoice number and a view of the document. brieferstellung_logik
 * holds the values and decides; the window copies its fields into the controls on opening and back
 * just before the letter is requested. The address list works directly on the table cursor, with
 * the record number stored in each cell. The list and the chosen address take turns on screen, and
 * the letter button becomes available once an address has been taken.
 */
#include "billing/ui/brieffenster.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "billing/rechnungsnummer.h"
#include "billing/ui/dokumentenansicht.h"
#include "billing/ui/steuerelemente.h"
#include "billing/ui/verzeichnisfenster.h"
#include "billing/verzeichnis.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/ui/accessible.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

// The index is the column of the address list, and uebernehmen passes the columns to the logic in
// this order. A change here therefore has to be matched by the column count, the labels and that
// call.
const char* const kAdressfelder[] = {"ad1", "ad2", "ad3", "strasse", "plz_ort"};

}  // namespace

// Creates the controls first, then the layouts, then the connections, so that the handlers capture
// finished pointers. Qt::Window makes this a window of its own although it has a parent, which
// also deletes it when the parent goes first.
brieffenster::brieffenster(brieferstellung_logik::dienste d, tables::Cursor& adressen, QWidget* parent)
    : QWidget(parent, Qt::Window), logik_(std::make_unique<brieferstellung_logik>(d)), adressen_(adressen) {
    ui::nameControl(this, QStringLiteral("brieferstellung"), QStringLiteral("Bestatterrechnung"));
    setWindowTitle(QStringLiteral("Bestatterrechnung"));
    empfaenger_felder_ = std::make_unique<empfaengerfelder>(this);
    zeitpunkt_ = textfeld(this, "txtzeitpunkt", QStringLiteral("Sterbedatum"), 10);
    geburt_ = textfeld(this, "txtgeburtsdatum", QStringLiteral("Geburtsdatum"), 10);
    rn1_ = textfeld(this, "rn1", QStringLiteral("Rechn.-Nr."), kRn1Laenge);
    rn2_ = textfeld(this, "rn2", QStringLiteral("/"), 4);
    rdatum_ = textfeld(this, "txtrdatum", QStringLiteral("Rechn.-datum"), 10);
    darstelldn_ = textfeld(this, "darstelldn", QString(), 255);
    darstelldn_->setReadOnly(true);
    darstelldn_->setToolTip(QStringLiteral("Dateinamen des angezeigten Dokuments"));

    adressliste_ = ui::named(new QTableWidget(0, 5, this), QStringLiteral("adressenauswahl"));
    adressliste_->horizontalHeader()->hide();
    adressliste_->verticalHeader()->hide();
    // The edit triggers also serve as the mode of the list: without them a double click takes the
    // address, with them it edits the cell.
    adressliste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    adressliste_->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* neu = knopf(this, "neu", QStringLiteral("Neu"), QStringLiteral("Neuaufnahme einer Adresse "));
    auto* korr = knopf(this, "korr", QStringLiteral("Korr."),
                       QStringLiteral("Adresskorrektur (Feld verlassen und mit Esc beenden!)"));
    auto* ok = knopf(this, "ok", QStringLiteral("OK"), QStringLiteral("Übernahme der Adresse  (DblClick) "));

    briefadresse_ = new QWidget(this);
    ui::nameControl(briefadresse_, QStringLiteral("briefadresse"));
    auto* bl = new QVBoxLayout(briefadresse_);
    for (int i = 0; i < 5; ++i) {
        adresse_[i] = ui::named(new QLabel(briefadresse_), QStringLiteral("Label%1").arg(i + 1));
        bl->addWidget(adresse_[i]);
    }
    auto* zurueck = knopf(briefadresse_, "zurueck", QStringLiteral("<-"),
                          QStringLiteral("andere Bestatteradresse auswählen"));
    bl->addWidget(zurueck);
    // Hidden until an address is taken; from then on it stands in place of the list.
    briefadresse_->hide();

    empfaenger_ = knopf(this, "fuerdenempfaenger", QStringLiteral("für den Empfänger"));
    // Without a chosen address there is nobody to write to; uebernehmen enables the button.
    empfaenger_->setEnabled(false);
    auto* listeknopf =
        knopf(this, "Command4", QStringLiteral("?"), QStringLiteral("Anzeige erstellter Best.-rechnungen"));
    auto* schliessen =
        knopf(this, "zurkontaktuebersicht", QStringLiteral("x"), QStringLiteral("zur Kontaktübersicht"));
    ansicht_ = new dokumentenansicht(this);
    liste_ = new verzeichnisfenster(
        logik_->rechnungsordner(),
        [this](const QString& pfad) {
            if (Status s = word_doc_bearbeiten(logik_->umgebung().editor, logik_->umgebung().aufsicht, pfad);
                !s) {
                ui::Message m;
                m.text = QString::fromStdString(s.message);
                m.title = QStringLiteral("Aktion nach Word");
                m.explains = true;
                logik_->umgebung().dialoge.messageBox(m);
            }
        },
        this);
    // Gives the logic a way to refresh the document name and the view later, outside a click in
    // this window.
    logik_->setWarteende([this] { zeigen(); });
    ansicht_->setBearbeiten([this](const QString& pfad) {
        fehlermelden(logik_->umgebung().dialoge,
                     word_doc_bearbeiten(logik_->umgebung().editor, logik_->umgebung().aufsicht, pfad),
                     QStringLiteral("Wordbearbeitung"));
    });

    auto* pdaten = new QGridLayout;
    const std::pair<const char*, QLineEdit*> felder[] = {{"Anrede", empfaenger_felder_->anrede},
                                                         {"Titel", empfaenger_felder_->titel},
                                                         {"Vornamen", empfaenger_felder_->vname},
                                                         {"Familiennamen", empfaenger_felder_->fname},
                                                         {"Strasse-Hausnr.", empfaenger_felder_->strasse},
                                                         {"Land", empfaenger_felder_->land},
                                                         {"Postleitzahl", empfaenger_felder_->plz},
                                                         {"Ort", empfaenger_felder_->ort},
                                                         {"Sterbedatum", zeitpunkt_},
                                                         {"Geburtsdatum", geburt_}};
    int i = 0;
    for (const auto& [text, w] : felder) {
        // Two pairs of label and field share a row. The fourth entry has i = 3 and lands in row 1,
        // with its label in column 2 and its field in column 3.
        pdaten->addWidget(new QLabel(QString::fromUtf8(text), this), i / 2, (i % 2) * 2);
        pdaten->addWidget(w, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    auto* nummer = new QHBoxLayout;
    nummer->addWidget(new QLabel(QStringLiteral("Rechn.-Nr."), this));
    nummer->addWidget(rn1_);
    nummer->addWidget(new QLabel(QStringLiteral("/"), this));
    nummer->addWidget(rn2_);
    nummer->addWidget(new QLabel(QStringLiteral("Rechn.-datum"), this));
    nummer->addWidget(rdatum_);
    nummer->addWidget(empfaenger_);
    nummer->addWidget(listeknopf);
    nummer->addStretch();
    nummer->addWidget(schliessen);
    auto* adressknoepfe = new QHBoxLayout;
    for (QPushButton* b : {neu, korr, ok}) adressknoepfe->addWidget(b);
    adressknoepfe->addStretch();
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Patientendaten:"), this));
    l->addLayout(pdaten);
    l->addWidget(new QLabel(QStringLiteral("Adressenauswahl"), this));
    l->addLayout(adressknoepfe);
    l->addWidget(adressliste_);
    l->addWidget(briefadresse_);
    l->addLayout(nummer);
    l->addWidget(darstelldn_);
    // The stretch factor gives the spare height to the document view.
    l->addWidget(ansicht_, 1);

    connect(neu, &QPushButton::clicked, this, [this] { neueadresse(); });
    // Only opens the cells for editing; the changes reach the table through cellChanged.
    connect(korr, &QPushButton::clicked, this, [this] {
        adressliste_->setEditTriggers(QAbstractItemView::AllEditTriggers);
        adressliste_->setFocus();
    });
    connect(ok, &QPushButton::clicked, this, [this] { uebernehmen(); });
    connect(adressliste_, &QTableWidget::cellDoubleClicked, this, [this] {
        // While the list is being corrected a double click has to open the cell's editor and not
        // take the address.
        if (adressliste_->editTriggers() == QAbstractItemView::NoEditTriggers) uebernehmen();
    });
    // The signal also comes when the program fills cells, which is why adressenaendern checks
    // laden_.
    connect(adressliste_, &QTableWidget::cellChanged, this, [this](int z, int s) { adressenaendern(z, s); });
    // The logic is told first, then the button is disabled, so that no letter can be requested
    // between two addresses.
    connect(zurueck, &QPushButton::clicked, this, [this] {
        logik_->andere_adresse();
        empfaenger_->setEnabled(false);
        briefadresse_->hide();
        adressliste_->show();
        adressliste_->setFocus();
    });
    connect(empfaenger_, &QPushButton::clicked, this, [this] { fuerempfaenger(); });
    connect(listeknopf, &QPushButton::clicked, this, [this] { liste_->zeigen(); });
    // The window is hidden and not destroyed; geschlossen lets the opener return to the contacts.
    // The directory window is hidden separately, as it may still be open.
    connect(schliessen, &QPushButton::clicked, this, [this] {
        liste_->hide();
        hide();
        emit geschlossen();
    });
}

brieffenster::~brieffenster() = default;

// The logic has to prepare its fields before they are copied into the controls. After that the
// window is put back into its starting state, with the list visible, no address taken and the
// directory closed, so nothing of an earlier use shows.
void brieffenster::oeffnen() {
    logik_->oeffnen();
    const brieffelder& f = logik_->felder();
    empfaenger_felder_->zeigen(f.patient);
    zeitpunkt_->setText(f.txtzeitpunkt);
    geburt_->setText(f.txtgeburtsdatum);
    rn1_->setText(f.rn1);
    rn2_->setText(f.rn2);
    rdatum_->setText(f.txtrdatum);
    empfaenger_->setEnabled(false);
    briefadresse_->hide();
    adressliste_->show();
    liste_->hide();
    adressenladen();
    show();
    raise();
    rn1_->setFocus();
}

void brieffenster::adressenladen() {
    // While this is set, adressenaendern ignores the signals that setItem causes; otherwise
    // loading would write the values straight back into the table.
    laden_ = true;
    adressliste_->setRowCount(0);
    adressliste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The walk ends at the end of the table or at the first failing move; rows read until then
    // stay in the list.
    for (Status s = adressen_.top(); s && !adressen_.eof(); s = adressen_.skip()) {
        const int z = adressliste_->rowCount();
        adressliste_->insertRow(z);
        for (int sp = 0; sp < 5; ++sp) {
            auto* item = new QTableWidgetItem(textvon(adressen_, kAdressfelder[sp]));
            // The row in the list is not the record number, so each cell carries its own and a
            // correction finds its record again.
            item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(adressen_.recno()));
            adressliste_->setItem(z, sp, item);
        }
    }
    laden_ = false;
}

// Writes one edited cell into its record. The cursor has to reach the record first, since replace
// works on the current one; if goTo fails nothing is written and the user is told. The commit
// follows in uebernehmen or neueadresse.
void brieffenster::adressenaendern(int zeile, int spalte) {
    if (laden_) return;
    QTableWidgetItem* item = adressliste_->item(zeile, spalte);
    if (!item) return;
    Status s = adressen_.goTo(item->data(Qt::UserRole).toLongLong());
    if (s) s = adressen_.replace(kAdressfelder[spalte], wert(item->text()));
    if (!s) nichtgespeichert(s);
}

void brieffenster::nichtgespeichert(const Status& s) {
    ui::Message m;
    m.text = QStringLiteral("Die Adresse wurde nicht gespeichert:\n") + QString::fromStdString(s.message);
    m.title = QStringLiteral("Bestatterrechnung");
    m.icon = ui::Icon::Exclamation;
    m.explains = true;
    logik_->umgebung().dialoge.messageBox(m);
}

void brieffenster::neueadresse() {
    Status s = adressen_.appendBlank();
    if (s) s = adressen_.replace("ad1", wert(QStringLiteral("neue Adresse")));
    // Each step runs only when the one before succeeded, so one status covers the whole chain.
    if (s) s = adressen_.commit();
    if (!s) {
        // Takes back the half-made record, so that it does not stay pending for the next commit.
        adressen_.revert();
        nichtgespeichert(s);
    }
    adressenladen();
    adressliste_->setCurrentCell(adressliste_->rowCount() - 1, 0);
    // Has to follow adressenladen, which switches editing off.
    adressliste_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    ui::Message m;
    m.text = QStringLiteral("Feld verlassen und mit Esc beenden!");
    m.title = QStringLiteral("Korrekturhinweis");
    m.timeoutMs = 2;
    logik_->umgebung().dialoge.messageBox(m);
    adressliste_->setFocus();
}

void brieffenster::uebernehmen() {
    const int zeile = adressliste_->currentRow();
    // currentRow() is -1 when no row is selected.
    if (zeile < 0) return;
    // Pending corrections of the list are stored when an address is taken.
    if (Status s = adressen_.commit(); !s) adressen_.revert();
    adressliste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A cell without an item counts as empty text.
    auto text = [&](int sp) {
        return adressliste_->item(zeile, sp) ? adressliste_->item(zeile, sp)->text() : QString();
    };
    const long long recno = adressliste_->item(zeile, 0)->data(Qt::UserRole).toLongLong();
    // When the logic refuses the address the list stays visible and the letter button unchanged.
    if (!logik_->adresse_uebernehmen(recno, text(0), text(1), text(2), text(3), text(4))) return;
    empfaenger_->setEnabled(true);
    const auto& a = logik_->felder().adresse;
    // The labels show the address as the logic holds it, not the text of the list.
    for (int i = 0; i < 5; ++i) adresse_[i]->setText(a[i]);
    adressliste_->hide();
    briefadresse_->show();
    ui::Message m;
    m.text = QStringLiteral("Rechn.Nr. bitte festlegen");
    m.title = QStringLiteral("Word-Brieferstellung");
    m.timeoutMs = 2;
    logik_->umgebung().dialoge.messageBox(m);
    rn1_->setFocus();
}

// The counterpart of the copying in oeffnen, writing through a reference into the logic's own
// fields. The address is left out because uebernehmen has already handed it over.
void brieffenster::felderlesen() {
    brieffelder& f = logik_->felder();
    f.patient = empfaenger_felder_->lesen();
    f.txtzeitpunkt = zeitpunkt_->text();
    f.txtgeburtsdatum = geburt_->text();
    f.rn1 = rn1_->text();
    f.rn2 = rn2_->text();
    f.txtrdatum = rdatum_->text();
}

void brieffenster::fuerempfaenger() {
    // Has to come first: fuer_empfaenger takes no arguments and would otherwise work with the
    // values from before the user's typing.
    felderlesen();
    liste_->hide();
    const auto r = logik_->fuer_empfaenger();
    // This result brings up the directory window, which was hidden just before so that it does not
    // stay open after other results.
    if (r == brieferstellung_logik::ergebnis::vorhanden_liste) liste_->zeigen();
    // Asked again after the call, because the request may have changed whether another one is
    // possible.
    empfaenger_->setEnabled(logik_->fuer_empfaenger_moeglich());
    zeigen();
}

// The name field and the view are set from the same value, so they cannot show different
// documents.
void brieffenster::zeigen() {
    darstelldn_->setText(logik_->darstelldn());
    ansicht_->zeigen(logik_->darstelldn());
}

}  // namespace kalvera
