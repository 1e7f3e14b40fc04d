#pragma once
// The data sheet: a read-only list window of a table in its current order and filter; no appending,
// deleting or editing, no menu.

#include <QStringList>
#include <QWidget>

class QTableView;

namespace kalvera {

namespace tables {
class Cursor;
}
class tabellenmodell;

class datenblattfenster : public QWidget {
  public:
    // `ohne`: fields the sheet never shows.
    datenblattfenster(tables::Cursor& alias, const QString& titel, QWidget* parent,
                      const QStringList& ohne = {});
    QTableView* ansicht() const { return ansicht_; }
    tabellenmodell* modell() const { return modell_; }

  private:
    QTableView* ansicht_;
    tabellenmodell* modell_;
};

}  // namespace kalvera
