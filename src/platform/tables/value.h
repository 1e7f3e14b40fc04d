#pragma once
// The value of a field or of an expression: a small variant of the engine's types.
// A C field's value is its stored text: cut and padded with blanks to the field's width.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/text/date.h"
#include "platform/text/germanformat.h"

namespace kalvera::tables {

using text::Date;
using text::DateTime;

enum class ValueType { Null, Text, Number, Integer, Logical, Date, DateTime, Memo, Blob };

class Value {
  public:
    Value() = default;  // null
    Value(std::string s) : v_(TextV{std::move(s)}) {}
    Value(const char* s) : v_(TextV{s}) {}
    Value(std::string_view s) : v_(TextV{std::string(s)}) {}
    Value(double d) : v_(d) {}
    Value(int i) : v_(std::int64_t{i}) {}
    Value(long i) : v_(std::int64_t{i}) {}
    Value(long long i) : v_(std::int64_t{i}) {}
    Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(bool b) : v_(b) {}
    Value(Date d) : v_(d) {}
    Value(DateTime t) : v_(t) {}

    static Value null() { return {}; }
    static Value text(std::string s) { return Value(std::move(s)); }
    static Value number(double d) { return Value(d); }
    static Value integer(std::int64_t i) { return Value(static_cast<long long>(i)); }
    static Value logical(bool b) { return Value(b); }
    static Value date(Date d) { return Value(d); }
    static Value dateTime(DateTime t) { return Value(t); }
    static Value memo(std::string s);
    static Value blob(std::vector<std::uint8_t> bytes);

    ValueType type() const;
    bool isNull() const { return type() == ValueType::Null; }
    bool isText() const;     // Text or Memo
    bool isNumeric() const;  // Number or Integer

    // Each accessor answers the blank of its kind for a value of another kind (no conversion of texts).
    const std::string& asText() const;  // Text or Memo, else ""
    double asNumber() const;            // Number or Integer, else 0
    std::int64_t asInteger() const;     // Integer, or Number truncated toward zero, else 0
    bool asLogical() const;             // Logical, else false
    Date asDate() const;                // Date, or the date of a DateTime, else empty
    DateTime asDateTime() const;        // DateTime, or a Date at midnight, else empty
    const std::vector<std::uint8_t>& asBlob() const;

    // The text without trailing blanks (the usual way to read a C field).
    std::string trimmed() const;
    // As the condition language's EMPTY(): null, blank text, 0, .F., the empty date, an empty blob.
    bool isEmpty() const;
    // The text a value is shown with: numbers with the decimal comma (as many decimals as needed), dates
    // dd.mm.yy, logicals ".T."/".F.", null "", blobs "".
    std::string display(const text::Formats& f = {}) const;

    friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

  private:
    struct TextV {
        std::string s;
        friend bool operator==(const TextV&, const TextV&) = default;
    };
    struct MemoV {
        std::string s;
        friend bool operator==(const MemoV&, const MemoV&) = default;
    };
    struct BlobV {
        std::vector<std::uint8_t> b;
        friend bool operator==(const BlobV&, const BlobV&) = default;
    };
    std::variant<std::monostate, TextV, double, std::int64_t, bool, Date, DateTime, MemoV, BlobV> v_;
};

}  // namespace kalvera::tables
