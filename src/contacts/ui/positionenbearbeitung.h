#pragma once
// The typed cells of an entry page's positions grid. A page says which columns take input and how a typed
// text changes the row; the changed row is handed on once the grid has closed its editor, so that writing
// it may show the positions anew.

#include <QIdentityProxyModel>
#include <functional>

#include "contacts/positionsmodell.h"

class QTableView;

namespace kalvera {

class positionenbearbeitung : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The row as typed and the column that was typed in.
    std::function<void(const positionszeile&, int spalte)> geaendert;

    // Puts itself between the grid and its positions model and lets the grid's cells be typed in.
    void anschliessen(QTableView* grid);

    Qt::ItemFlags flags(const QModelIndex& i) const override;
    // A cell is edited as its shown text.
    QVariant data(const QModelIndex& i, int role) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int role) override;

  protected:
    virtual bool editierbar(int spalte) const = 0;
    // Writes the typed value into the row; false refuses it and leaves the row as it was.
    virtual bool eintragen(positionszeile& z, int spalte, const QVariant& wert) const = 0;
};

}  // namespace kalvera
