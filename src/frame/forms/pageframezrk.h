#pragma once
// Page frame of the data-entry forms: pages "Datensatz" and "Übersicht", the second active when the form
// opens; every page change refreshes the form.

#include <QTabWidget>

namespace kalvera {

class pageframezrk : public QTabWidget {
  public:
    explicit pageframezrk(QWidget* parent = nullptr);
    QWidget* page(int nummer) const { return widget(nummer - 1); }  // from 1
};

}  // namespace kalvera
