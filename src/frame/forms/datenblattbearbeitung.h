#pragma once
// The editable data sheet over any alias: a first column with the deletion mark (a click marks the row
// deleted), then one column a field; typing changes the alias's row (buffered where the workspace buffers).
// Also the one-record editor: one line a field of the current row.

#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>
#include <set>
#include <string>
#include <vector>

class QLineEdit;
class QTableView;

namespace kalvera {

namespace tables {
class Cursor;
}

class datenblattbearbeitung : public QAbstractTableModel {
  public:
    // `spalten`: the fields shown, in order; empty: all fields.
    datenblattbearbeitung(tables::Cursor& alias, std::vector<std::string> spalten = {},
                          QObject* parent = nullptr);
    void neuladen();
    long long satznummer(int zeile) const;
    int zeilevon(long long satznummer) const;
    // The failure of the last change; empty when it went through.
    const QString& fehler() const { return fehler_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  private:
    tables::Cursor& alias_;
    std::vector<std::string> spalten_;
    std::vector<long long> nummern_;
    std::vector<QStringList> zeilen_;
    std::vector<bool> geloescht_;
    QString fehler_;
};

// The data sheet as a window of its own; Esc ends it.
class datenblattdialog : public QDialog {
  public:
    datenblattdialog(tables::Cursor& alias, const QString& titel, QWidget* parent);
    QTableView* ansicht() const { return ansicht_; }
    datenblattbearbeitung* modell() const { return modell_; }

  private:
    QTableView* ansicht_;
    datenblattbearbeitung* modell_;
};

// The one-record editor: the fields of the current row one a line; OK writes the changed ones into the
// row, Esc leaves it. Fields in `ausgelassen` are not shown.
class satzeditor : public QDialog {
  public:
    satzeditor(tables::Cursor& alias, const std::set<std::string>& ausgelassen, QWidget* parent);
    QLineEdit* feld(const std::string& name) const;
    // Writes the typed values into the row; answers the failure's text, empty when it went through.
    QString uebernehmen();

  private:
    tables::Cursor& alias_;
    std::vector<std::pair<std::string, QLineEdit*>> felder_;
};

}  // namespace kalvera
