/*
 * Searches the ICD catalogue by two terms and reports the record the user picks. suchen passes the
 * terms and options to nachschlagen, then reloads the list from the catalogue cursor and shows the
 * hit count. Choosing a row emits uebernahme with its record number, and cancelling emits the same
 * signal with 0. The popup does not hide itself on either; the owner does that with parken.
 */
#include "contacts/ui/icdfenster.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "contacts/kontaktlistenmodell.h"
#include "contacts/nachschlagen.h"
#include "contacts/ui/knoepfe.h"
#include "platform/tables/cursor.h"
#include "platform/ui/accessible.h"

namespace kalvera {

// The model reads the catalogue cursor of n, and suchen calls n again later, so n must outlive the
// popup. The popup starts hidden and appears through zeigen.
icdfenster::icdfenster(nachschlagen& n, QWidget* form)
    : QFrame(form),
      n_(n),
      modell_(new kontaktlistenmodell(n.katalog("icd"),
                                      {{"icdnr", QStringLiteral("Icdnr"), true},
                                       {"icdkey", QStringLiteral("ICD"), true},
                                       {"icdtext", QStringLiteral("Icdtext"), true}},
                                      true, this)) {
    ui::nameControl(this, QStringLiteral("icd"));
    setToolTip(QStringLiteral("IDC-Diagnoseunterstützung"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    const QString termtip = QStringLiteral("max. 2 durch Leerzeichen getrennte Suchtexte");
    text1_ = ui::named(new QLineEdit(this), QStringLiteral("Text1"));
    text2_ = ui::named(new QLineEdit(this), QStringLiteral("Text2"));
    text1_->setToolTip(termtip);
    text2_->setToolTip(termtip);
    // The caption is the only store of the joining word: the click handler toggles it and suchen
    // compares it with "oder". Changing the wording here means changing both of those places.
    logop_ =
        knopf(this, "logop", QStringLiteral("und"), QStringLiteral("logische Verknüpfung der Suchbegriffe"));
    check1_ = ui::named(new QCheckBox(QStringLiteral("Groß-/Kleinschr."), this), QStringLiteral("Check1"));
    check1_->setToolTip(QStringLiteral("keine Unterscheidung von Groß- und Kleinschreibung wenn gesetz!"));
    check1_->setChecked(true);
    auto* suche = knopf(this, "Command4", QStringLiteral("Suche"));
    auto* neu =
        knopf(this, "Command2", QStringLiteral("neue Suche"), QStringLiteral("Löschen der Suchbegiffe "));
    text3_ = ui::named(new QLineEdit(this), QStringLiteral("Text3"));
    text3_->setReadOnly(true);
    grid1_ = ui::named(new QTableView(this), QStringLiteral("Grid1"));
    grid1_->setModel(modell_);
    grid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid1_->verticalHeader()->setDefaultSectionSize(18);
    grid1_->horizontalHeader()->setStretchLastSection(true);
    auto* uebernahme = knopf(this, "Command1", QStringLiteral("Übernahme"));
    auto* abbrechen =
        knopf(this, "Command3", QStringLiteral("Abbrechen"), QStringLiteral("Auswahl nicht übernehmen"));

    auto* l = new QGridLayout(this);
    l->addWidget(ui::named(new QLabel(QStringLiteral("Suchtext(e):"), this), QStringLiteral("Label1")), 0, 0);
    l->addWidget(text1_, 0, 1);
    l->addWidget(logop_, 0, 2);
    l->addWidget(text2_, 0, 3);
    l->addWidget(check1_, 0, 4);
    l->addWidget(suche, 0, 5);
    l->addWidget(neu, 0, 6);
    l->addWidget(ui::named(new QLabel(QStringLiteral("Suchergebnisse:"), this), QStringLiteral("Label2")), 1,
                 0);
    l->addWidget(text3_, 1, 1);
    l->addWidget(grid1_, 2, 0, 1, 7);
    l->addWidget(uebernahme, 3, 0);
    l->addWidget(abbrechen, 3, 1);
    resize(620, 300);
    hide();

    connect(logop_, &QPushButton::clicked, this, [this] {
        logop_->setText(logop_->text() == QStringLiteral("und") ? QStringLiteral("oder")
                                                                : QStringLiteral("und"));
    });
    connect(suche, &QPushButton::clicked, this, &icdfenster::suchen);
    // Clears the terms and the count but leaves the listed rows, the joining word and the case box
    // as they are.
    connect(neu, &QPushButton::clicked, this, [this] {
        text1_->clear();
        text2_->clear();
        text3_->clear();
        text2_->setFocus();
    });
    connect(uebernahme, &QPushButton::clicked, this, [this] { emit this->uebernahme(aktuellersatz()); });
    connect(grid1_, &QTableView::doubleClicked, this, [this] { emit this->uebernahme(aktuellersatz()); });
    // Cancel uses the take-over signal with 0, so one slot can serve both ways out.
    connect(abbrechen, &QPushButton::clicked, this, [this] { emit this->uebernahme(0); });
}

// Makes the first row current after the reload, so that "Übernahme" works without a click in the
// list. An empty list leaves no current row, and aktuellersatz then gives 0.
void icdfenster::listezeigen() {
    modell_->neuladen();
    if (modell_->rowCount() > 0)
        grid1_->selectionModel()->setCurrentIndex(
            modell_->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void icdfenster::zeigen(const QPoint& pos) {
    move(pos);
    listezeigen();
    show();
    raise();
    // Only the terms are emptied. The count in text3_ stays, as it belongs to the hits still
    // listed.
    text2_->clear();
    text1_->clear();
    text2_->setFocus();
}

// Moves the popup to just below the lower edge of its parent before hiding it; zeigen gives it a
// new place each time.
void icdfenster::parken() {
    if (QWidget* form = parentWidget()) move(0, form->height());
    hide();
}

void icdfenster::suchen() {
    auto r = n_.icdsuche(text1_->text(), text2_->text(), logop_->text() == QStringLiteral("oder"),
                         check1_->isChecked());
    // A failed search counts as 0 hits and shows no message. The focus then returns to the first
    // term for another try, while with hits it goes to the list.
    const long long treffer = r ? *r : 0;
    listezeigen();
    if (treffer > 0) {
        grid1_->setFocus();
    } else {
        text1_->setFocus();
    }
    text3_->setText(zehnstellig(treffer));
}

// Without a current row the result is 0, which a receiver of uebernahme cannot tell from a cancel.
std::int64_t icdfenster::aktuellersatz() const {
    const QModelIndex i = grid1_->currentIndex();
    return i.isValid() ? modell_->satznummer(i.row()) : 0;
}

}  // namespace kalvera
