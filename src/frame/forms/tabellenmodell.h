#pragma once
// Read-only rows of an alias in its current order and filter, for the grids and the data sheet. The rows
// are read once (neuladen); reading them leaves the alias's record pointer where it was.

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace kalvera {

namespace tables {
class Cursor;
}

class tabellenmodell : public QAbstractTableModel {
  public:
    // `ohne`: fields that are never read into the model (secrets such as password hashes).
    explicit tabellenmodell(tables::Cursor& alias, QObject* parent = nullptr, QStringList ohne = {});

    void neuladen();
    long long satznummer(int zeile) const;     // record number of a row; 0 when out of range
    int zeilevon(long long satznummer) const;  // -1 when not shown

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  private:
    tables::Cursor& alias_;
    QStringList ohne_;
    QStringList spalten_;
    std::vector<long long> nummern_;
    std::vector<QStringList> zeilen_;
};

}  // namespace kalvera
