/*
 * Shows the working positions with their totals and reports button presses; it calculates, deletes
 * and saves nothing itself. The owner passes rows in through zeilensetzen and finished texts
 * through summensetzen, and on a signal asks aktuelleposition which row is meant. The fee schedule
 * given to the constructor is fixed for the life of the widget: it decides which columns and
 * fields exist, and summensetzen relies on the same choice.
 */
#include "contacts/ui/positionscontainer.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include "contacts/pv_run_logik.h"
#include "platform/ui/accessible.h"

namespace kalvera {

positionscontainer::positionscontainer(gebuehrenordnung ordnung, QWidget* parent)
    : QWidget(parent), ordnung_(ordnung), modell_(ordnung) {
    ui::nameControl(this, QStringLiteral("Container1"));
    auto* l = new QGridLayout(this);
    grid_ = ui::named(new QTableView(this), QStringLiteral("Grid1"));
    grid_->setModel(&modell_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    // Needs the model set above: the header has no section 2 before it knows the columns.
    grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    if (ordnung == gebuehrenordnung::ebm)
        grid_->setColumnHidden(1, true);  // the key column is hidden on page 2
    l->addWidget(grid_, 0, 0, 1, 8);

    const QString poslabel =
        ordnung == gebuehrenordnung::goae ? QStringLiteral("Positionen") : QStringLiteral("Pos.");
    l->addWidget(ui::named(new QLabel(poslabel, this), QStringLiteral("Label1"), poslabel), 1, 0);
    summepos_ = anzeige("summepos", QStringLiteral("Summe der Beträge"));
    l->addWidget(summepos_, 1, 1);
    summeergebnis1_ = anzeige("summeergebnis1", QStringLiteral("Summe  Anz*Betrag"));
    l->addWidget(summeergebnis1_, 1, 2);
    summeergebnis2_ = anzeige("summeergebnis2", QStringLiteral("Summe Ergebnis2"));
    l->addWidget(summeergebnis2_, 1, 3);
    if (ordnung == gebuehrenordnung::goae) {
        // On the GOÄ page summeauslagen_ takes the same grid cell (1, 3), so this field gives way.
        // It still exists, and summensetzen goes on filling it.
        summeergebnis2_->hide();
        summeauslagen_ = anzeige("summeauslagen", QStringLiteral("Summe  Anz*Betrag"));
        l->addWidget(summeauslagen_, 1, 3);
        summepunkte_ = anzeige("summepunkte", QStringLiteral("Summe Ergebnis2"));
        l->addWidget(summepunkte_, 1, 4);
        l->addWidget(new QLabel(QStringLiteral("Wegegeld:"), this), 2, 0);
        wegegeld_ = anzeige("wegegeld", QStringLiteral("aus km & Besuchszeit nach §8 berechnetes Wegegeld "));
        l->addWidget(wegegeld_, 2, 1);
        teilerstring_ =
            ui::named(new QLabel(QStringLiteral("( ... /x)"), this), QStringLiteral("teilerstring"));
        // Stays hidden until summensetzen receives totals with teilersichtbar set.
        teilerstring_->hide();
        l->addWidget(teilerstring_, 2, 2);
        summeohneauslagen_ =
            anzeige("summeohneauslagen", QStringLiteral("Summe aus Beträgen und Wegegeld ohne Auslagen"));
        l->addWidget(summeohneauslagen_, 2, 3);
        kkfaktor_ = anzeige("Text3", QStringLiteral("KK-spez. Faktor wenn allg. Faktor=2,3    "));
        kkfaktor_->setFocusPolicy(Qt::ClickFocus);  // skipped by the Tab key
        l->addWidget(kkfaktor_, 2, 4);
    }

    // picture buttons without a caption
    loeschen_ = new QPushButton(this);
    loeschen_->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    ui::namePictureButton(loeschen_, QStringLiteral("Command2"),
                          QStringLiteral("Löschen der ausgewählten Position"));
    umnummerieren_ = new QPushButton(this);
    umnummerieren_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    ui::namePictureButton(umnummerieren_, QStringLiteral("Command12"),
                          QStringLiteral("neue Positionsnummer zuordnen"));
    // In a button caption "&&" shows as a single "&"; a lone one would mark the next character as
    // a shortcut.
    const QString ok = ordnung == gebuehrenordnung::ebm ? QStringLiteral("ok &&  speichern")
                                                        : QStringLiteral("ok && speichern");
    okspeichern_ = ui::named(new QPushButton(ok, this), QStringLiteral("okspeichern"), ok);
    l->addWidget(loeschen_, 1, 5);
    l->addWidget(umnummerieren_, 1, 6);
    l->addWidget(okspeichern_, 1, 7);
    // Each click is passed straight on as a signal of the same meaning, without checking whether a
    // row is selected; a receiver has to expect aktuelleposition() to answer 0.
    connect(loeschen_, &QPushButton::clicked, this, &positionscontainer::loeschen);
    connect(umnummerieren_, &QPushButton::clicked, this, &positionscontainer::umnummerieren);
    connect(okspeichern_, &QPushButton::clicked, this, &positionscontainer::okspeichern);
}

// Makes a right-aligned field that is filled by code only, though its text can still be selected
// and copied. The container owns it as its parent, but the caller has to place it in the layout.
QLineEdit* positionscontainer::anzeige(const char* name, const QString& tooltip) {
    auto* e = ui::named(new QLineEdit(this), QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setToolTip(tooltip);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Keeps the cursor on the same row index, not on the same position number. The index is read
// before the rows are replaced, as the grid may lose its cursor then. Deleting the last of five
// rows gives vorher = 4 and n = 4, so min(4, 3) selects index 3; without a cursor, vorher = -1
// becomes 0. An empty list selects nothing.
void positionscontainer::zeilensetzen(std::vector<positionszeile> zeilen) {
    const int vorher = grid_->currentIndex().row();
    modell_.setzen(std::move(zeilen));
    const int n = modell_.rowCount();
    if (n > 0) grid_->selectRow(std::min(std::max(vorher, 0), n - 1));
}

void positionscontainer::summensetzen(const summenanzeige& s, const QString& ckkfaktor) {
    summepos_->setText(s.summepos);
    summeergebnis1_->setText(s.summeergebnis1);
    summeergebnis2_->setText(s.summeergebnis2);
    // The fields below are created for the GOÄ only and are null otherwise, so this return has to
    // stay in front of them; ckkfaktor is then ignored.
    if (ordnung_ != gebuehrenordnung::goae) return;
    summeauslagen_->setText(s.summeauslagen);
    summepunkte_->setText(s.summepunkte);
    summeohneauslagen_->setText(s.summeohneauslagen);
    wegegeld_->setText(s.wegegeld);
    teilerstring_->setText(s.teilerstring);
    teilerstring_->setVisible(s.teilersichtbar);
    kkfaktor_->setText(ckkfaktor);
}

// Answers the number stored in the row, which need not be its index plus one. Without a cursor
// row() is -1, which gives 0. The index also fits modell_ when a positionenbearbeitung sits
// between grid and model, since an identity proxy keeps the row order.
int positionscontainer::aktuelleposition() const {
    const int zeile = grid_->currentIndex().row();
    if (zeile < 0 || zeile >= static_cast<int>(modell_.zeilen().size())) return 0;
    return modell_.zeilen()[zeile].pos;
}

}  // namespace kalvera
