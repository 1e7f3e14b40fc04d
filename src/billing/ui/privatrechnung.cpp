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
#include "billing/verzeichnis.h"
#include "platform/ui/accessible.h"
#include "platform/ui/dialogs.h"

namespace kalvera {

namespace {

QLineEdit* feld(QWidget* parent, const char* name, const QString& caption, int laenge = 0,
                const QString& tooltip = {}) {
    auto* e = ui::named(new QLineEdit(parent), QString::fromUtf8(name), caption);
    if (laenge > 0) e->setMaxLength(laenge);
    if (!tooltip.isEmpty()) e->setToolTip(tooltip);
    return e;
}

QPushButton* knopf(QWidget* parent, const char* name, const QString& text, const QString& tooltip = {}) {
    auto* b =
        ui::named(new QPushButton(text, parent), QString::fromUtf8(name), text.isEmpty() ? tooltip : text);
    if (!tooltip.isEmpty()) b->setToolTip(tooltip);
    return b;
}

}  // namespace

privatrechnung::privatrechnung(privatrechnung_logik::dienste d, QWidget* parent)
    : QWidget(parent, Qt::Window), logik_(std::make_unique<privatrechnung_logik>(d)) {
    ui::nameControl(this, QStringLiteral("privatrechnung"),
                    QStringLiteral("Privatrechnung  nach GOÄ erzeugen"));
    setWindowTitle(QStringLiteral("Privatrechnung  nach GOÄ erzeugen"));
    anrede_ = feld(this, "txtAnrede", QStringLiteral("Anrede"), 10);
    titel_ = feld(this, "txtTitel", QStringLiteral("Titel"), 10);
    vname_ = feld(this, "txtVname", QStringLiteral("Vornamen "), 40);
    fname_ = feld(this, "txtFname", QStringLiteral("Familiennamen"), 40);
    strasse_ = feld(this, "txtStrasse", QStringLiteral("Strasse-Hausnr."), 40);
    land_ = feld(this, "txtLand", QStringLiteral("Land"), 3);
    plz_ = feld(this, "txtPlz", QStringLiteral("Postleitzahl"), 6);
    ort_ = feld(this, "txtOrt", QStringLiteral("Ort"), 40);
    rn1_ = feld(this, "rn1", QStringLiteral("Rechn.-Nr."), kRn1Laenge,
                QStringLiteral("lfd. Nummer der Rechnung "));
    rn2_ = feld(this, "rn2", QStringLiteral("/"), 4, QStringLiteral("Rechnungsjahr"));
    zeitpunkt_ =
        feld(this, "txtzeitpunkt", QStringLiteral("Kontaktdatum"), 10, QStringLiteral("Datum des Kontaktes"));
    rdatum_ = feld(this, "txtrdatum", QStringLiteral("Rechn.-datum"), 10, QStringLiteral("Rechnugsdatum"));
    zahldatum_ = feld(this, "txtzahldatum", QStringLiteral("Zahldatum"), 10,
                      QStringLiteral("Zahldatum=Rechnungsdatum + 14 Tage "));
    zahldatum_->hide();
    angezeigt_ =
        feld(this, "angezeigterechnung", QString(), 0, QStringLiteral("letzte in Word bearbeitete Rechnung"));
    angezeigt_->setReadOnly(true);
    lfdnr_ = feld(this, "txtlfdnr", QString(), 0, QStringLiteral("lfdNr in Kontakte"));
    lfdnr_->setReadOnly(true);
    text_ = ui::named(new QPlainTextEdit(this), QStringLiteral("rtfprot"));
    text_->setReadOnly(true);
    text_->setFocusPolicy(Qt::NoFocus);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    erstellen_ = knopf(this, "fuerempfaenger", QStringLiteral("für Empfänger / Akte"));
    liste_ = knopf(this, "chronik", QStringLiteral("?"), QStringLiteral("Chronik der Rechnungserstellung"));
    schliessen_ = knopf(this, "zurkontaktuebersicht", QString(), QStringLiteral("zur Kontaktübersicht"));
    schliessen_->setText(QStringLiteral("x"));

    verzeichnis_ = new QWidget(this);
    ui::nameControl(verzeichnis_, QStringLiteral("goaeverzeichnis"));
    grid_ = ui::named(new QTableWidget(0, 5, verzeichnis_), QStringLiteral("Grid1"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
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
    auto paar = [&](const QString& text, QWidget* w, int spalte) {
        raster->addWidget(new QLabel(text, this), zeile, spalte);
        raster->addWidget(w, zeile, spalte + 1);
    };
    paar(QStringLiteral("Anrede"), anrede_, 0);
    paar(QStringLiteral("Titel"), titel_, 2);
    ++zeile;
    paar(QStringLiteral("Vornamen "), vname_, 0);
    paar(QStringLiteral("Familiennamen"), fname_, 2);
    ++zeile;
    paar(QStringLiteral("Strasse-Hausnr."), strasse_, 0);
    paar(QStringLiteral("Land"), land_, 2);
    ++zeile;
    paar(QStringLiteral("Postleitzahl"), plz_, 0);
    paar(QStringLiteral("Ort"), ort_, 2);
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
    ansicht_->setBearbeiten([this](const QString& pfad) {
        if (Status s = word_doc_bearbeiten(logik_->umgebung().editor, logik_->umgebung().aufsicht, pfad);
            !s) {
            ui::Message m;
            m.text = QString::fromStdString(s.message);
            m.title = QStringLiteral("Privatrechnung");
            m.explains = true;
            logik_->umgebung().dialoge.messageBox(m);
        }
    });
}

privatrechnung::~privatrechnung() = default;

bool privatrechnung::oeffnen() {
    if (!logik_->oeffnen()) return false;
    felderzeigen();
    text_->setPlainText(logik_->rechnungstext());
    text_->show();
    verzeichnis_->hide();
    ansicht_->hide();
    erstellen_->setEnabled(false);
    show();
    raise();
    activateWindow();
    rn1_->setFocus();
    return true;
}

void privatrechnung::felderzeigen() {
    const privatrechnung_felder& f = logik_->felder();
    anrede_->setText(f.empfaenger.anrede);
    titel_->setText(f.empfaenger.titel);
    vname_->setText(f.empfaenger.vname);
    fname_->setText(f.empfaenger.fname);
    strasse_->setText(f.empfaenger.strasse);
    land_->setText(f.empfaenger.land);
    plz_->setText(f.empfaenger.plz);
    ort_->setText(f.empfaenger.ort);
    rn1_->setText(f.rn1);
    rn2_->setText(f.rn2);
    zeitpunkt_->setText(f.txtzeitpunkt);
    rdatum_->setText(f.txtrdatum);
    zahldatum_->setText(f.txtzahldatum);
    angezeigt_->setText(f.angezeigterechnung);
    lfdnr_->setText(f.txtlfdnr);
}

void privatrechnung::felderlesen() {
    privatrechnung_felder& f = logik_->felder();
    f.empfaenger = {anrede_->text(),  titel_->text(), vname_->text(), fname_->text(),
                    strasse_->text(), land_->text(),  plz_->text(),   ort_->text()};
    f.rn1 = rn1_->text();
    f.rn2 = rn2_->text();
    f.txtzeitpunkt = zeitpunkt_->text();
    f.txtrdatum = rdatum_->text();
    f.txtzahldatum = zahldatum_->text();
}

bool privatrechnung::eventFilter(QObject* o, QEvent* e) {
    if (o == rn1_) {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress) {
            // Typing replaces the placeholder digits.
            QTimer::singleShot(0, rn1_, [this] { rn1_->setSelection(0, 3); });
            if (e->type() == QEvent::FocusIn) {
                logik_->rn1_fokus();
                erstellen_->setEnabled(true);
            }
        } else if (e->type() == QEvent::FocusOut) {
            felderlesen();
            if (!logik_->rn1_verlassen()) QTimer::singleShot(0, rn1_, [this] { rn1_->setFocus(); });
            erstellen_->setEnabled(logik_->erstellen_moeglich());
        }
    }
    return QWidget::eventFilter(o, e);
}

void privatrechnung::erstellen() {
    felderlesen();
    verzeichnis_->hide();
    const auto r = logik_->erstellen();
    felderzeigen();
    if (r == privatrechnung_logik::ergebnis::abgelehnt) {
        rn1_->setFocus();
        return;
    }
    if (r == privatrechnung_logik::ergebnis::erstellt) {
        ansicht_->zeigen(QDir(logik_->umgebung().programmordner)
                             .filePath(QStringLiteral("rechnungen/") + logik_->felder().angezeigterechnung));
        ansicht_->show();
        text_->hide();
    }
}

void privatrechnung::verzeichniszeigen() {
    felderlesen();
    zeilen_ = logik_->goaeverzeichnis();
    grid_->setRowCount(static_cast<int>(zeilen_.size()));
    for (int i = 0; i < static_cast<int>(zeilen_.size()); ++i) {
        const rechnungsdatei& d = zeilen_[static_cast<std::size_t>(i)];
        const QString werte[] = {d.fn, d.fd.toString(QStringLiteral("dd.MM.yy")), d.ft, d.ftype1,
                                 QString::number(d.fs)};
        for (int s = 0; s < 5; ++s) grid_->setItem(i, s, new QTableWidgetItem(werte[s]));
    }
    verzeichnis_->setToolTip(QStringLiteral("Rechnungen ") + rn2_->text() + QStringLiteral(" (") +
                             QString::number(zeilen_.size()) + QStringLiteral(")"));
    if (!zeilen_.empty()) grid_->selectRow(0);
    text_->hide();
    verzeichnis_->show();
}

void privatrechnung::nummeruebernehmen() {
    const int zeile = grid_->currentRow();
    if (zeile < 0 || zeile >= static_cast<int>(zeilen_.size())) return;
    if (logik_->nummer_uebernehmen(zeilen_[static_cast<std::size_t>(zeile)])) {
        rn1_->setText(logik_->felder().rn1);
        rn2_->setText(logik_->felder().rn2);
    }
    verzeichnis_->hide();
    text_->show();
}

void privatrechnung::schliessen() {
    logik_->schliessen();
    hide();
    emit geschlossen();
}

}  // namespace kalvera
