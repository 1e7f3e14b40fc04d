/*
 * Turns field definitions into SQL column declarations and carries values between callers and
 * those columns. validateFields checks the definitions, and the other functions count on widths
 * and decimals that have passed it. On the way in, fitValue checks a value against its field and
 * returns the form to store, taking blankValue for a null. On the way back, readColumn chooses the
 * value type from the field definition. The switches over the field type have to agree with one
 * another, so a new type needs a case in every one of them.
 */
#include "platform/tables/fieldvalue.h"

#include <sqlite3.h>
#include <strings.h>

#include <cmath>

#include "platform/tables/sqlcompile.h"
#include "platform/tables/sqlite.h"
#include "platform/text/rounding.h"
#include "platform/text/utf8.h"

namespace kalvera::tables {

namespace {
Status wrongType(const FieldDef& f, const Value& v) {
    // Indexed by the number of the ValueType enumerator, so the order and count of these names
    // must follow that enum.
    static const char* names[] = {"leer",  "Text",       "Zahl", "Ganzzahl", "logisch",
                                  "Datum", "Datum/Zeit", "Memo", "Binär"};
    return Status::fail(err::InvalidValue, "Datentyp passt nicht: Feld " + f.name + " (" +
                                               std::string(1, static_cast<char>(f.type)) + ") erhält " +
                                               names[static_cast<int>(v.type())]);
}
}  // namespace

Status validateField(const FieldDef& f) {
    if (!validName(f.name)) return Status::fail(err::InvalidValue, "Ungültiger Feldname \"" + f.name + "\"");
    switch (f.type) {
        case FieldType::Character:
            if (f.width < 1 || f.width > 254)
                return Status::fail(err::InvalidValue, "Ungültige Breite für " + f.name);
            break;
        case FieldType::Numeric:
            // With decimals, the width must also hold the point and one digit before it: width 5
            // allows up to 3 decimals, width 2 allows none.
            if (f.width < 1 || f.width > 20 || f.decimals < 0 || (f.decimals > 0 && f.decimals > f.width - 2))
                return Status::fail(err::InvalidValue, "Ungültige Breite für " + f.name);
            break;
        case FieldType::Double:
            if (f.decimals < 0 || f.decimals > 18)
                return Status::fail(err::InvalidValue, "Ungültige Dezimalen für " + f.name);
            break;
        case FieldType::Integer:
        case FieldType::Logical:
        case FieldType::Date:
        case FieldType::DateTime:
        case FieldType::Memo:
        case FieldType::General:
            break;
        default:
            // Reached when the enum holds a value that is none of the types above, so later
            // switches need not expect one.
            return Status::fail(err::InvalidValue, "Ungültiger Feldtyp für " + f.name);
    }
    return Status::ok();
}

Status validateFields(const std::vector<FieldDef>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (Status s = validateField(fields[i]); !s) return s;
        // Comparing with the earlier fields covers each pair once; of "Name" and "NAME" the later
        // one is reported.
        for (std::size_t j = 0; j < i; ++j)
            if (strcasecmp(fields[i].name.c_str(), fields[j].name.c_str()) == 0)
                return Status::fail(err::InvalidValue, "Feld " + fields[i].name + " doppelt");
    }
    return Status::ok();
}

// Pairs type by type with the defaults in columnDecl. A null given to fitValue and a column left
// out of an insert should end up alike, so change the two together.
Value blankValue(const FieldDef& f) {
    switch (f.type) {
        case FieldType::Character:
            // A negative width would turn into a huge size in this cast, which is why the
            // definition must have been validated.
            return Value(std::string(static_cast<std::size_t>(f.width), ' '));
        case FieldType::Numeric:
        case FieldType::Double:
            return Value(0.0);
        case FieldType::Integer:
            return Value::integer(0);
        case FieldType::Logical:
            return Value(false);
        case FieldType::Date:
            return Value(Date{});
        case FieldType::DateTime:
            return Value(DateTime{});
        case FieldType::Memo:
            return Value::memo("");
        case FieldType::General:
            return Value::blob({});
    }
    return {};
}

Result<Value> fitValue(const FieldDef& f, const Value& v) {
    // Null is settled before any type check, so it fits every field type.
    if (v.isNull()) return blankValue(f);
    switch (f.type) {
        case FieldType::Character:
            if (!v.isText()) return wrongType(f, v);
            return Value(text::padRight(v.asText(), static_cast<std::size_t>(f.width)));
        case FieldType::Numeric: {
            if (!v.isNumeric()) return wrongType(f, v);
            double d = v.asNumber();
            if (!std::isfinite(d))
                return Status::fail(err::InvalidValue, "Keine endliche Zahl für " + f.name);
            // The width is measured after rounding because rounding can add a digit: 99.96 with
            // one decimal becomes 100.0.
            double r = text::roundHalfAway(d, f.decimals);
            // Turns a negative zero into a plain one: -0.004 with two decimals rounds to -0.0,
            // which compares equal to 0 and is replaced.
            if (r == 0) r = 0;
            if (text::storedWidth(r, f.decimals) > f.width)
                return Status::fail(err::InvalidValue, "Zahl zu groß für Feld " + f.name + " (" +
                                                           std::to_string(f.width) + "," +
                                                           std::to_string(f.decimals) + ")");
            return Value(r);
        }
        case FieldType::Double: {
            if (!v.isNumeric()) return wrongType(f, v);
            const double d = v.asNumber();
            if (!std::isfinite(d))
                return Status::fail(err::InvalidValue, "Keine endliche Zahl für " + f.name);
            return Value(d);
        }
        case FieldType::Integer: {
            if (!v.isNumeric()) return wrongType(f, v);
            // The range is symmetric: -2147483647 is accepted, -2147483648 is refused.
            constexpr std::int64_t kLimit = 2147483647;
            auto tooLarge = [&] {
                return Status::fail(err::InvalidValue, "Zahl zu groß für Feld " + f.name);
            };
            // An integer value is checked as it is, without a detour through double, which cannot
            // hold every 64-bit integer exactly.
            if (v.type() == ValueType::Integer) {
                std::int64_t i = v.asInteger();
                if (i < -kLimit || i > kLimit) return tooLarge();
                return Value::integer(i);
            }
            double d = v.asNumber();
            // Accepts 3.0 and refuses 3.5. Infinity needs its own test, since it equals its own
            // truncation.
            if (!std::isfinite(d) || d != std::trunc(d))
                return Status::fail(err::InvalidValue, "Keine ganze Zahl für Feld " + f.name);
            // The range is checked on the double: converting one outside the integers' range is undefined.
            if (d < -static_cast<double>(kLimit) || d > static_cast<double>(kLimit)) return tooLarge();
            return Value::integer(static_cast<std::int64_t>(d));
        }
        case FieldType::Logical:
            // Numbers are not converted: a 0 or 1 is refused here although the column itself
            // stores an integer.
            if (v.type() != ValueType::Logical) return wrongType(f, v);
            return v;
        case FieldType::Date:
            if (v.type() == ValueType::Date) return v;
            // A date field keeps the date part, so the time of day is lost without an error.
            if (v.type() == ValueType::DateTime) return Value(v.asDate());
            return wrongType(f, v);
        case FieldType::DateTime:
            if (v.type() == ValueType::DateTime || v.type() == ValueType::Date) return Value(v.asDateTime());
            return wrongType(f, v);
        case FieldType::Memo:
            if (!v.isText()) return wrongType(f, v);
            return Value::memo(v.asText());
        case FieldType::General:
            if (v.type() != ValueType::Blob) return wrongType(f, v);
            return v;
    }
    // Every case above returns, so this is reached only for a type outside the enumerators.
    return wrongType(f, v);
}

// Every declaration is NOT NULL with the blank of its type as default, so a row inserted without
// the column still holds a typed value and readColumn meets no null.
std::string columnDecl(const FieldDef& f) {
    std::string name = quoteIdent(f.name);
    switch (f.type) {
        case FieldType::Character:
            // The default has the full width because fitValue also pads stored text; an empty
            // default would differ from a stored blank.
            return name + " TEXT NOT NULL DEFAULT '" + std::string(static_cast<std::size_t>(f.width), ' ') +
                   "'";
        case FieldType::Numeric:
        case FieldType::Double:
            return name + " REAL NOT NULL DEFAULT 0.0";
        case FieldType::Integer:
        case FieldType::Logical:
            return name + " INTEGER NOT NULL DEFAULT 0";
        case FieldType::Date:
            return name + " TEXT NOT NULL DEFAULT '        '";
        case FieldType::DateTime:
            return name + " TEXT NOT NULL DEFAULT '              '";
        case FieldType::Memo:
            return name + " TEXT NOT NULL DEFAULT ''";
        case FieldType::General:
            return name + " BLOB NOT NULL DEFAULT x''";
    }
    return name;
}

std::string tableColumns(const std::vector<FieldDef>& fields) {
    // As INTEGER PRIMARY KEY the record number is SQLite's own row id, so a lookup by number needs
    // no further index. Fields follow the two fixed columns in the order given.
    std::string sql = "(\"_recno\" INTEGER PRIMARY KEY, \"_deleted\" INTEGER NOT NULL DEFAULT 0";
    for (const auto& f : fields) sql += ", " + columnDecl(f);
    return sql + ")";
}

// The field type decides how the column is read, whatever storage class SQLite holds; SQLite
// converts where the two differ.
Value readColumn(sqlite3_stmt* stmt, int col, const FieldDef& f) {
    switch (f.type) {
        case FieldType::Character:
            return Value(columnText(stmt, col));
        case FieldType::Numeric:
        case FieldType::Double:
            return Value(sqlite3_column_double(stmt, col));
        case FieldType::Integer:
            return Value::integer(sqlite3_column_int64(stmt, col));
        case FieldType::Logical:
            return Value(sqlite3_column_int(stmt, col) != 0);
        case FieldType::Date:
            return Value(Date::fromKey(columnText(stmt, col)));
        case FieldType::DateTime:
            return Value(DateTime::fromKey(columnText(stmt, col)));
        case FieldType::Memo:
            return Value::memo(columnText(stmt, col));
        case FieldType::General: {
            // SQLite returns a null pointer for an empty blob, hence the test on p below. The byte
            // count is asked for after the blob pointer, so that it describes the same form of the
            // value.
            const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, col));
            int n = sqlite3_column_bytes(stmt, col);
            return Value::blob(p ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>{});
        }
    }
    return {};
}

}  // namespace kalvera::tables
