/*
 * Puts a tabellenmodell over the alias into a table view that fills a top-level window of its own.
 * Rows are selected whole, and columns can be dragged into another order.
 */
#include "frame/forms/datenblattfenster.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "frame/forms/tabellenmodell.h"
#include "platform/ui/accessible.h"

namespace kalvera {

datenblattfenster::datenblattfenster(tables::Cursor& alias, const QString& titel, QWidget* parent,
                                     const QStringList& ohne)
    : QWidget(parent, Qt::Window) {
    // Closing deletes the window together with its view, so a pointer kept by the caller is no
    // longer valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titel);
    ui::nameControl(this, QStringLiteral("datenblatt"), titel);
    modell_ = new tabellenmodell(alias, this, ohne);
    ansicht_ = ui::named(new QTableView(this), QStringLiteral("datenblattliste"), titel);
    ansicht_->setModel(modell_);
    // Blocks editing in the view, whatever the model's flags allow.
    ansicht_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ansicht_->setSelectionBehavior(QAbstractItemView::SelectRows);
    ansicht_->horizontalHeader()->setSectionsMovable(true);
    ansicht_->resizeColumnsToContents();
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(ansicht_);
    resize(640, 360);
}

}  // namespace kalvera
