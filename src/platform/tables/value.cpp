/*
 * Builds and reads a variant value that holds one kind of content at a time. The index of the
 * filled alternative gives the kind through type(), and isEmpty and display branch on it before
 * reading through the matching accessor. An accessor asked for a kind it does not cover answers a
 * blank instead of throwing, so a caller that must tell null from zero has to test the kind first.
 */
#include "platform/tables/value.h"

#include <cmath>
#include <limits>

#include "platform/text/utf8.h"

namespace kalvera::tables {

// The string constructor of Value would make a Text, so v_ is filled directly. A text and a memo
// with the same characters compare unequal, being different alternatives.
Value Value::memo(std::string s) {
    Value v;
    v.v_ = MemoV{std::move(s)};
    return v;
}

Value Value::blob(std::vector<std::uint8_t> bytes) {
    Value v;
    v.v_ = BlobV{std::move(bytes)};
    return v;
}

ValueType Value::type() const {
    // Entries stand in the order of the alternatives of v_, since index() picks one directly: a
    // double is alternative 2 and gives Number. A change to the variant needs the same change
    // here.
    static constexpr ValueType types[] = {ValueType::Null,     ValueType::Text,    ValueType::Number,
                                          ValueType::Integer,  ValueType::Logical, ValueType::Date,
                                          ValueType::DateTime, ValueType::Memo,    ValueType::Blob};
    return types[v_.index()];
}

bool Value::isText() const { return std::holds_alternative<TextV>(v_) || std::holds_alternative<MemoV>(v_); }
bool Value::isNumeric() const {
    return std::holds_alternative<double>(v_) || std::holds_alternative<std::int64_t>(v_);
}

const std::string& Value::asText() const {
    // Static, so that the returned reference outlives the call.
    static const std::string empty;
    if (auto* t = std::get_if<TextV>(&v_)) return t->s;
    if (auto* m = std::get_if<MemoV>(&v_)) return m->s;
    return empty;
}

double Value::asNumber() const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    if (auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
    return 0;
}

std::int64_t Value::asInteger() const {
    if (auto* i = std::get_if<std::int64_t>(&v_)) return *i;
    if (auto* d = std::get_if<double>(&v_)) {
        // Outside the range of 64-bit integers a conversion is undefined: such values answer the nearest end.
        constexpr double kTop = 9223372036854775808.0;  // 2^63
        // NaN and both infinities answer 0; tested first, so that infinity does not become the
        // largest integer.
        if (!std::isfinite(*d)) return 0;
        // The test is >= because the largest integer, 2^63 - 1, has no exact double. -2^63 has
        // one, so the test below lets it through to the cast.
        if (*d >= kTop) return std::numeric_limits<std::int64_t>::max();
        if (*d < -kTop) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(std::trunc(*d));
    }
    return 0;
}

bool Value::asLogical() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return false;
}

Date Value::asDate() const {
    if (auto* d = std::get_if<Date>(&v_)) return *d;
    if (auto* t = std::get_if<DateTime>(&v_)) return t->date;
    return {};
}

DateTime Value::asDateTime() const {
    if (auto* t = std::get_if<DateTime>(&v_)) return *t;
    if (auto* d = std::get_if<Date>(&v_)) return DateTime{*d, 0};
    return {};
}

const std::vector<std::uint8_t>& Value::asBlob() const {
    static const std::vector<std::uint8_t> empty;
    if (auto* b = std::get_if<BlobV>(&v_)) return b->b;
    return empty;
}

std::string Value::trimmed() const { return std::string(text::trimRight(asText())); }

bool Value::isEmpty() const {
    switch (type()) {
        case ValueType::Null:
            return true;
        case ValueType::Text:
        case ValueType::Memo:
            return text::trim(asText()).empty();
        case ValueType::Number:
        case ValueType::Integer:
            return asNumber() == 0;
        case ValueType::Logical:
            return !asLogical();
        case ValueType::Date:
        case ValueType::DateTime:
            // A DateTime counts by its date alone: a time of day under an empty date is still
            // empty.
            return asDate().empty();
        case ValueType::Blob:
            return asBlob().empty();
    }
    return true;
}

std::string Value::display(const text::Formats& f) const {
    switch (type()) {
        case ValueType::Null:
        case ValueType::Blob:
            return {};
        case ValueType::Text:
        case ValueType::Memo:
            return asText();
        case ValueType::Number:
            return text::numberText(asNumber(), -1, f, false);
        case ValueType::Integer:
            return std::to_string(asInteger());
        case ValueType::Logical:
            return asLogical() ? ".T." : ".F.";
        case ValueType::Date:
            return text::dateText(asDate(), f);
        case ValueType::DateTime:
            return text::dateTimeText(asDateTime(), f);
    }
    return {};
}

}  // namespace kalvera::tables
