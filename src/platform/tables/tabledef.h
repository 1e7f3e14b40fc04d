#pragma once
// Table definitions as plain data: fields with their xBase types and index tags whose keys are expressions
// of the condition language. The application's definitions live in src/daten.

#include <string>
#include <vector>

namespace kalvera::tables {

enum class FieldType : char {
    Character = 'C',  // C(width): text of at most `width` characters, stored padded with blanks
    Numeric = 'N',    // N(width, decimals): number rounded half away from zero to `decimals` when stored
    Double = 'B',     // B(decimals): a double stored as it is; the decimals only say how many are shown
    Integer = 'I',    // 32-bit integer
    Logical = 'L',
    Date = 'D',
    DateTime = 'T',
    Memo = 'M',     // text of any length
    General = 'G',  // bytes (documents, pictures)
};

struct FieldDef {
    std::string name;  // ASCII letters, digits and "_", not starting with "_" or a digit
    FieldType type = FieldType::Character;
    int width = 0;     // C and N
    int decimals = 0;  // N

    static FieldDef C(std::string name, int width) {
        return {std::move(name), FieldType::Character, width, 0};
    }
    static FieldDef N(std::string name, int width, int decimals = 0) {
        return {std::move(name), FieldType::Numeric, width, decimals};
    }
    static FieldDef B(std::string name, int decimals = 0) {
        return {std::move(name), FieldType::Double, 8, decimals};
    }
    static FieldDef I(std::string name) { return {std::move(name), FieldType::Integer, 4, 0}; }
    static FieldDef L(std::string name) { return {std::move(name), FieldType::Logical, 1, 0}; }
    static FieldDef D(std::string name) { return {std::move(name), FieldType::Date, 8, 0}; }
    static FieldDef T(std::string name) { return {std::move(name), FieldType::DateTime, 8, 0}; }
    static FieldDef M(std::string name) { return {std::move(name), FieldType::Memo, 4, 0}; }
    static FieldDef G(std::string name) { return {std::move(name), FieldType::General, 4, 0}; }
    friend bool operator==(const FieldDef&, const FieldDef&) = default;
};

struct IndexTag {
    std::string name;
    std::string key;           // key expression, e.g. "UPPER(kasse)" or "DTOS(fd) + ft"
    std::string forCondition;  // rows in the tag, e.g. "!DELETED()"; empty: all rows
    bool descending = false;   // the tag's default direction
    bool unique = false;       // a second row with the same key (among the tag's rows) is refused
    friend bool operator==(const IndexTag&, const IndexTag&) = default;
};

// A text key kept for searches of the form "text $ key": the engine keeps the key of every row in a table
// beside it, with a trigram index over it, and keeps both right on every insert, change and delete (by
// triggers in the database, so also for other programs writing the table). A condition that tests whether
// a fixed text is contained in exactly this key reads the index instead of computing the key for every row.
struct SearchTag {
    std::string name;
    std::string key;  // a text expression of the condition language
    friend bool operator==(const SearchTag&, const SearchTag&) = default;
};

struct TableDef {
    std::string name;
    std::vector<FieldDef> fields;
    std::vector<IndexTag> tags;
    std::vector<SearchTag> searchTags;

    const FieldDef* field(std::string_view fieldName) const;  // case-insensitive; nullptr when missing
    const IndexTag* tag(std::string_view tagName) const;
    const SearchTag* searchTag(std::string_view tagName) const;
};

// A valid table, field or tag name: ASCII letter first, then letters, digits, "_"; at most 64 characters.
bool validName(std::string_view name);

}  // namespace kalvera::tables
