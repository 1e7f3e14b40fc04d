#pragma once
// The one reading of a typed text as the value of a field: forms, grids and lists all take what the user
// types through it, so that "1.234,5" and "1.5.60" mean the same everywhere.

#include <QString>
#include <optional>

#include "platform/tables/value.h"
#include "platform/text/germanformat.h"

namespace kalvera {

// The typed text as a value of type `typ`; nothing when it does not fit. Numbers are read with the
// workspace's formats (decimal point, thousands separators in groups of three), an empty number is 0; dates
// are completed as in every date field (`aktuellesjahr` for a missing year), an empty date is the empty date;
// texts lose their trailing blanks.
std::optional<tables::Value> eingabewert(tables::ValueType typ, const QString& text,
                                         const text::Formats& formate, int aktuellesjahr);

}  // namespace kalvera
