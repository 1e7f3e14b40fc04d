#pragma once
// The rows of `kontakte` in the list's columns, in the alias's current order. Cells of the columns that
// are not protected can be typed over; the change goes into the table's buffer and is stored with the
// next table update of the contacts.
//
// The model holds only a window of rows around what the view shows: it counts the rows when it is
// (re)loaded and reads the window through the alias's cursor (keyset queries on its order) as the view
// scrolls, so that opening the list and jumping to either end cost the same with a hundred thousand
// contacts as with ten, and the memory it needs does not grow with the table. The alias's record pointer
// is where it was after every read.

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "contacts/kontaktliste.h"
#include "platform/tables/value.h"

namespace kalvera {

namespace tables {
class Cursor;
}

class kontaktlistenmodell : public QAbstractTableModel {
  public:
    explicit kontaktlistenmodell(tables::Cursor& kontakte, QObject* parent = nullptr);
    // The same over any alias with the columns given (the look-ups' lists); `nurlesen`: nothing can be
    // typed into any cell until setNurlesen(false).
    kontaktlistenmodell(tables::Cursor& c, std::vector<listenspalte> spalten, bool nurlesen,
                        QObject* parent = nullptr);
    void setNurlesen(bool an) { nurlesen_ = an; }
    bool nurlesen() const { return nurlesen_; }

    // Counts the rows again and forgets the window; the alias's record pointer stays where it was. New rows
    // that the buffer no longer holds (stored or dropped) leave the list.
    void neuladen();
    // A new row of the alias's buffer, shown after the stored rows until it is stored or dropped (the
    // stored rows are counted and read from the table, which does not hold it yet).
    void neuezeile(std::int64_t satznr);
    std::int64_t satznummer(int zeile) const;  // 0 when out of range
    int zeilevon(std::int64_t satznr) const;   // -1 when not shown

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Rows read at a time, and the most the window keeps.
    static constexpr int fenstergroesse = 64;

  private:
    // Makes the window hold `zeile`; false when the rows cannot be read.
    bool fensterauf(int zeile) const;

    tables::Cursor& k_;
    std::vector<listenspalte> spalten_;
    bool nurlesen_ = false;
    int anzahl_ = 0;
    mutable int erste_ = 0;  // row of the window's first entry
    mutable std::vector<std::int64_t> nummern_;
    mutable std::vector<std::vector<tables::Value>> werte_;
    std::vector<std::int64_t> neue_;  // buffered new rows, after the stored ones
};

}  // namespace kalvera
