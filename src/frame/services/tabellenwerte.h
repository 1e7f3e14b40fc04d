#pragma once
// Reading and writing the fields of a cursor's current row in Qt types, and table paths from Qt texts.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/tables/cursor.h"
#include "platform/tables/value.h"

namespace kalvera {

std::filesystem::path pfad(const QString& p);

QDate qdatum(const tables::Date& d);  // invalid when empty

tables::Value wert(const QString& s);
tables::Value wert(const QDate& d);  // an invalid date is the empty date
tables::Value wert(const QDateTime& t);

// The field of the current row; null when the table lacks it or there is no current row.
tables::Value feld(const tables::Cursor& c, std::string_view name);
// The field's text without trailing blanks; empty when the field is missing or the cursor at its end.
QString textvon(const tables::Cursor& c, std::string_view name);
double zahlvon(const tables::Cursor& c, std::string_view name);
long long ganzzahlvon(const tables::Cursor& c, std::string_view name);
QDate datumvon(const tables::Cursor& c, std::string_view name);  // invalid when empty
std::optional<QDateTime> zeitfeld(const tables::Cursor& c, std::string_view name);
QDateTime zeitpunktvon(const tables::Cursor& c, std::string_view name);  // invalid when empty

}  // namespace kalvera
