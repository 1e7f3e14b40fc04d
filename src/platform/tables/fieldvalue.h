#pragma once
// How the values of each field type are stored: fitting a value to its field, blanks, column declarations
// and reading a column back.

#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/tables/tabledef.h"
#include "platform/tables/value.h"

struct sqlite3_stmt;

namespace kalvera::tables {

// The value as it is stored in the field: C cut and padded to its width, N rounded half away from zero to
// its decimals. A value of the wrong type, or an N/I value too wide for the field, is err::InvalidValue.
// A null value gives the field's blank.
Result<Value> fitValue(const FieldDef& field, const Value& v);
Value blankValue(const FieldDef& field);
Status validateField(const FieldDef& field);
// Every field valid and no name twice (letter case ignored).
Status validateFields(const std::vector<FieldDef>& fields);
std::string columnDecl(const FieldDef& field);
// The column list of a stored table, in brackets: the record number, the deletion mark, then the fields.
std::string tableColumns(const std::vector<FieldDef>& fields);
Value readColumn(sqlite3_stmt* stmt, int column, const FieldDef& field);

}  // namespace kalvera::tables
