#pragma once
// Reading and writing the fields of the current row of a cursor in the window's Qt types.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <string_view>

#include "platform/tables/value.h"

namespace kalvera {

namespace tables {
class Cursor;
}

// The field's text without trailing blanks; empty when the field is missing or the cursor at its end.
QString textvon(const tables::Cursor& c, std::string_view feld);
double zahlvon(const tables::Cursor& c, std::string_view feld);
long long ganzzahlvon(const tables::Cursor& c, std::string_view feld);
QDate datumvon(const tables::Cursor& c, std::string_view feld);          // invalid when empty
QDateTime zeitpunktvon(const tables::Cursor& c, std::string_view feld);  // invalid when empty

tables::Value wert(const QString& t);
tables::Value wert(const QDate& d);  // an invalid date is the empty date
tables::Value wert(const QDateTime& t);

}  // namespace kalvera
