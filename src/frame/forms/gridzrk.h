#pragma once
// Grids of the forms. gridzrk is read-only and refuses the focus while its form's current record has
// unsaved changes; after every change of row or column its form's satzposende runs, so the form's fields
// follow the row. griderfassung is editable and commits the buffered rows of the selected table when it
// is destroyed.

#include <QTableView>

namespace kalvera {

namespace tables {
class Workspace;
}
class formzrk;

class gridzrk : public QTableView {
  public:
    explicit gridzrk(QWidget* parent = nullptr);

  protected:
    bool viewportEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  private:
    formzrk* formular() const;
    bool eintretenerlaubt();
};

class griderfassung : public QTableView {
  public:
    // `arbeitsbereich`: the workspace of the grid's form.
    griderfassung(tables::Workspace* arbeitsbereich, QWidget* parent = nullptr);
    ~griderfassung() override;

  private:
    tables::Workspace* arbeitsbereich_;
};

}  // namespace kalvera
