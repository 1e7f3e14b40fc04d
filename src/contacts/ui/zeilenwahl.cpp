#include "contacts/ui/zeilenwahl.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTableView>

namespace kalvera {

void zeilezeigen(QTableView* liste, std::optional<int> zeile) {
    QItemSelectionModel* auswahl = liste->selectionModel();
    {
        // the logic has placed the row already: the view's own selection signals must not move it again
        QSignalBlocker b(auswahl);
        if (zeile) {
            const QModelIndex idx = liste->model()->index(*zeile, 0);
            auswahl->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            liste->scrollTo(idx, QAbstractItemView::PositionAtCenter);
        } else {
            auswahl->clear();
            auswahl->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
    }
    // the view heard nothing of the blocked selection change: the rows left must lose their mark
    liste->viewport()->update();
}

}  // namespace kalvera
