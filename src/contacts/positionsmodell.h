#pragma once
// The rows of the working positions as the positions grids of pages 2 and 3 show them.

#include <QAbstractTableModel>
#include <vector>

#include "contacts/positionsrechnung.h"

namespace kalvera {

class positionsmodell : public QAbstractTableModel {
  public:
    positionsmodell(gebuehrenordnung ordnung, QObject* parent = nullptr);

    void setzen(std::vector<positionszeile> zeilen);
    const std::vector<positionszeile>& zeilen() const { return zeilen_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  private:
    gebuehrenordnung ordnung_;
    std::vector<positionszeile> zeilen_;
};

}  // namespace kalvera
