#pragma once
// The current row of a picker's list as its logic decided it: marked and centred in view, or no row marked.

#include <optional>

class QTableView;

namespace kalvera {

void zeilezeigen(QTableView* liste, std::optional<int> zeile);

}  // namespace kalvera
