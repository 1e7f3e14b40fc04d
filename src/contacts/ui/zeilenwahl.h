#pragma once
// The parts the EBM and GOÄ pickers share: their list, their keypad, and the current row of the list as
// the picker's logic decided it.

#include <functional>
#include <optional>

class QAbstractItemModel;
class QGridLayout;
class QTableView;
class QWidget;

namespace kalvera {

// The current row marked and centred in view, or no row marked.
void zeilezeigen(QTableView* liste, std::optional<int> zeile);

// The read-only list "Grid1" over the model, one row selected at a time; `gewaehlt` hears the row the
// user moves to (none when the list has no current row).
QTableView* auswahlliste(QWidget* parent, QAbstractItemModel* modell,
                         std::function<void(std::optional<int>)> gewaehlt);

// Three rows of the digit keys "1" … "9", "0" (buttons "Command4" … "Command33"), each reporting its row
// (1 to 3) and digit to `taste`; without `nullInReiheEins` the first row's "0" is disabled.
QGridLayout* ziffernblock(QWidget* parent, std::function<void(int reihe, int ziffer)> taste,
                          bool nullInReiheEins = true);

}  // namespace kalvera
