#pragma once
// The positions grid of an entry page over the working rows: "Pos", "Ckey", "Postext", "Anz.", "Punkte",
// "Betrag", "Ergebnis1". The text and the count can be typed; the view hands every change on.

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "contacts/positionszeile.h"

namespace kalvera {

class positionsmodell : public QAbstractTableModel {
  public:
    enum spalte { pos, ckey, postext, anz, pkt, betrag, ergebnis1, spaltenzahl };

    explicit positionsmodell(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setZeilen(std::vector<positionszeile> zeilen);
    const std::vector<positionszeile>& zeilen() const { return zeilen_; }

    // Called with the changed row (already holding the new value) and the column.
    std::function<void(const positionszeile&, int spalte)> beiaenderung;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  private:
    std::vector<positionszeile> zeilen_;
};

// Numbers as the grid shows them: the decimal comma, amounts with two decimals.
QString betragstext(double betrag);

}  // namespace kalvera
