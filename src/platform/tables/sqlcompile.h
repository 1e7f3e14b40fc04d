#pragma once
// Translation of condition trees into SQLite expressions. Literals and parameters become bound values;
// only for index keys (which SQLite stores as SQL text) are literals rendered, from their parsed values.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/tables/condition.h"
#include "platform/tables/tabledef.h"
#include "platform/tables/value.h"

struct sqlite3_stmt;

namespace kalvera::tables {

struct SqlExpr {
    std::string sql;
    std::vector<Value> binds;  // in the order of the "?" in sql
    ExprType type = ExprType::Logical;
};

struct CompiledSearchTag;

struct CompileOptions {
    bool exact = true;            // "=" on texts: equal (trailing blanks ignored) or left starts with right
    bool inlineLiterals = false;  // index keys: literals written into the SQL text
    bool inlineParams = false;    // with inlineLiterals: parameters too (to compare with a key, never run)
    text::Formats formats;
    // The search tags of the table: "text $ key" on one of their keys reads the tag's index.
    const std::vector<CompiledSearchTag>* searchTags = nullptr;
};

// A condition nested too deeply for SQLite's parser (which reads about 15 to 45 levels, by kind) is
// err::Syntax.
Result<SqlExpr> compileSql(const Condition& c, const CompileOptions& options);

// Parses and compiles in one step; `wantType` refuses an expression of another type (e.g. a filter that is
// not logical).
Result<SqlExpr> compileText(std::string_view text, const std::vector<FieldDef>& fields,
                            std::vector<Value> params, const CompileOptions& options,
                            std::optional<ExprType> wantType);

// An index tag made ready for SQL: the key term (with COLLATE GENERAL for text keys) exactly as the index
// holds it, so that queries written with it use the index.
struct CompiledTag {
    IndexTag tag;
    std::string keyTerm;
    std::string forSql;  // empty: all rows
    ExprType keyType = ExprType::Text;
};
Result<CompiledTag> compileTag(const IndexTag& tag, const std::vector<FieldDef>& fields);
std::string indexName(std::string_view table, std::string_view tag);

// A search tag made ready for SQL: its key as SQL over the table's columns, the table that holds the key of
// every row ("_recno", "key") and the trigram index over that table.
struct CompiledSearchTag {
    SearchTag tag;
    std::string table;
    std::string keySql;
    std::vector<std::string> keyFields;  // the fields the key reads
    std::string copyTable;               // quoted
    std::string indexTable;              // quoted
};
Result<CompiledSearchTag> compileSearchTag(std::string_view table, const SearchTag& tag,
                                           const std::vector<FieldDef>& fields);

std::string quoteIdent(std::string_view name);

// Stored form of values: C padded text, N real, I integer, L 0/1, D "yyyymmdd" (blanks when empty),
// T "yyyymmddhhmmss", M text, G blob.
void bindValue(sqlite3_stmt* stmt, int index, const Value& v);

// The formats packed into one integer for the SQL functions that depend on them.
long long formatsCode(const text::Formats& f);
text::Formats formatsFromCode(long long code);

}  // namespace kalvera::tables
