/*
 * Turns typed text into a table value according to the field's type. Numbers go through the shared
 * number parser and dates through the shared date completion, so each keeps one set of rules. No
 * value means that the text was rejected, whereas blank input to a number or date field is
 * accepted.
 */
#include "frame/services/eingabewert.h"

#include "frame/texts/kalenderblatt.h"

namespace kalvera {

std::optional<tables::Value> eingabewert(tables::ValueType typ, const QString& text,
                                         const text::Formats& formate, int aktuellesjahr) {
    switch (typ) {
        case tables::ValueType::Number:
        case tables::ValueType::Integer: {
            if (text.trimmed().isEmpty())
                return typ == tables::ValueType::Integer ? tables::Value::integer(0)
                                                         : tables::Value::number(0);
            const auto z = text::parseNumber(text.toStdString(), formate);
            if (!z) return std::nullopt;
            // The cast cuts the fraction instead of rounding: a parsed 2.9 is stored as 2.
            if (typ == tables::ValueType::Integer)
                return tables::Value::integer(static_cast<std::int64_t>(*z));
            return tables::Value::number(*z);
        }
        case tables::ValueType::Date: {
            if (text.trimmed().isEmpty()) return tables::Value::date(tables::Date{});
            const datumpruefung p = datumvervollstaendigen(text, aktuellesjahr);
            if (!p.gueltig) return std::nullopt;
            return tables::Value::date(tables::Date{p.datum.year(), p.datum.month(), p.datum.day()});
        }
        case tables::ValueType::Memo:
            return tables::Value::memo(text.toStdString());
        case tables::ValueType::Text: {
            QString t = text;
            while (!t.isEmpty() && t.back() == u' ') t.chop(1);
            return tables::Value::text(t.toStdString());
        }
        // Types without a case here cannot be typed in, so they give no value.
        default:
            return std::nullopt;
    }
}

}  // namespace kalvera
