#pragma once
// The rows of `kontakte` in the list's columns, in the alias's current order. Cells of the columns that
// are not protected can be typed over; the change goes into the table's buffer and is stored with the
// next table update of the contacts.

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "platform/tables/value.h"

namespace kalvera {

namespace tables {
class Cursor;
}

class kontaktlistenmodell : public QAbstractTableModel {
  public:
    explicit kontaktlistenmodell(tables::Cursor& kontakte, QObject* parent = nullptr);

    // Reads the rows again; the alias's record pointer stays where it was.
    // Reads the list again; a failure leaves the rows read so far and is answered.
    Status neuladen();
    std::int64_t satznummer(int zeile) const;  // 0 when out of range
    int zeilevon(std::int64_t satznr) const;   // -1 when not shown

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  private:
    tables::Cursor& k_;
    std::vector<std::int64_t> nummern_;
    std::vector<std::vector<tables::Value>> werte_;
};

}  // namespace kalvera
