#include "frame/services/eingabewert.h"

#include <gtest/gtest.h>

#include "qstring_druck.h"

namespace kalvera {
namespace {

using tables::ValueType;

// Forms, grids and the contact list read typed text alike; "1.5" is no number with the decimal comma, where
// the list once read it as 15 and a form as 0.
TEST(Eingabewert, TypedTextAsAFieldValue) {
    const struct {
        ValueType typ;
        const char* getippt;
        std::optional<tables::Value> erwartet;
    } faelle[] = {
        {ValueType::Number, "12,5", tables::Value::number(12.5)},
        {ValueType::Number, "1.234,5", tables::Value::number(1234.5)},
        {ValueType::Number, " -3 ", tables::Value::number(-3)},
        {ValueType::Number, "", tables::Value::number(0)},
        {ValueType::Number, "1.5", std::nullopt},
        {ValueType::Number, "zwölf", std::nullopt},
        {ValueType::Integer, "7", tables::Value::integer(7)},
        {ValueType::Date, "1.5.60", tables::Value::date(tables::Date{1960, 5, 1})},
        {ValueType::Date, "1.2.24", tables::Value::date(tables::Date{2024, 2, 1})},
        {ValueType::Date, "", tables::Value::date(tables::Date{})},
        {ValueType::Date, "31.4.2024", std::nullopt},
        {ValueType::Text, "Muster  ", tables::Value::text("Muster")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.getippt);
        const auto v = eingabewert(f.typ, QString::fromUtf8(f.getippt), text::Formats{}, 2026);
        ASSERT_EQ(v.has_value(), f.erwartet.has_value());
        if (v) {
            EXPECT_EQ(*v, *f.erwartet);
        }
    }
}

}  // namespace
}  // namespace kalvera
