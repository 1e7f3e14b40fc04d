/*
 * Turns a typed cell into a changed copy of its row and hands that copy to geaendert. The source
 * model is not written here, so the cell keeps its old text until that model gets new rows.
 * Subclasses decide through editierbar and eintragen what is accepted.
 */
#include "contacts/ui/positionenbearbeitung.h"

#include <QTableView>

namespace kalvera {

void positionenbearbeitung::anschliessen(QTableView* grid) {
    // The grid's model is taken over first; after setModel(this), grid->model() would be this
    // proxy itself.
    setSourceModel(grid->model());
    grid->setModel(this);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
}

Qt::ItemFlags positionenbearbeitung::flags(const QModelIndex& i) const {
    Qt::ItemFlags f = QIdentityProxyModel::flags(i);
    if (editierbar(i.column())) f |= Qt::ItemIsEditable;
    return f;
}

QVariant positionenbearbeitung::data(const QModelIndex& i, int role) const {
    if (role == Qt::EditRole) return QIdentityProxyModel::data(i, Qt::DisplayRole).toString();
    return QIdentityProxyModel::data(i, role);
}

bool positionenbearbeitung::setData(const QModelIndex& i, const QVariant& v, int role) {
    // The cast is unchecked: the model found by anschliessen must be a positionsmodell.
    auto* quelle = static_cast<positionsmodell*>(sourceModel());
    if (role != Qt::EditRole || !i.isValid() || i.row() >= static_cast<int>(quelle->zeilen().size()))
        return false;
    // A copy: a refusal by eintragen leaves the model's row alone, and the queued call keeps its
    // values if the rows are replaced meanwhile.
    positionszeile z = quelle->zeilen()[static_cast<size_t>(i.row())];
    if (!editierbar(i.column()) || !eintragen(z, i.column(), v)) return false;
    // after the grid has closed its editor: writing the row shows the positions anew
    QMetaObject::invokeMethod(
        this,
        [this, z, spalte = i.column()] {
            if (geaendert) geaendert(z, spalte);
        },
        Qt::QueuedConnection);
    return true;
}

}  // namespace kalvera
