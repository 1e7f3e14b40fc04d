/*
 * Builds the contact list page and keeps its grid in step with the contact cursor. The constructor
 * lays out the widgets but leaves the grid without a model. zeigen() attaches one on its first
 * call, reloads it on later ones, and then selects the row of the cursor's current record.
 */
#include "contacts/seite_kontaktliste.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "contacts/pv_run_logik.h"
#include "frame/forms/tabellenmodell.h"
#include "platform/tables/cursor.h"
#include "platform/ui/accessible.h"

namespace kalvera {

seite_kontaktliste::seite_kontaktliste(pv_run_logik& logik, QWidget* parent)
    : QWidget(parent), logik_(logik) {
    setObjectName(QStringLiteral("Page1"));
    auto* l = new QVBoxLayout(this);
    grid_ = ui::named(new QTableView(this), QStringLiteral("Grid1"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    l->addWidget(grid_, 1);
    label2_ = ui::named(new QLabel(this), QStringLiteral("Label2"));
    label2_->setToolTip(QStringLiteral("Zeitbedarf für die Initialisierung dieses Fensters"));
    l->addWidget(label2_);
    command1_ = ui::named(new QPushButton(QStringLiteral("Einstellungen"), this), QStringLiteral("Command1"));
    l->addWidget(command1_);
}

seite_kontaktliste::~seite_kontaktliste() = default;

void seite_kontaktliste::zeigen() {
    tables::Cursor& k = logik_.kontakte();
    if (!modell_) {
        modell_ = std::make_unique<tabellenmodell>(k);
        grid_->setModel(modell_.get());
    } else {
        modell_->neuladen();
    }
    // The record number has to be turned into a grid row first. With a negative result nothing is
    // selected or scrolled here.
    const int zeile = modell_->zeilevon(k.recno());
    if (zeile >= 0) {
        grid_->selectRow(zeile);
        grid_->scrollTo(modell_->index(zeile, 0));
    }
}

}  // namespace kalvera
