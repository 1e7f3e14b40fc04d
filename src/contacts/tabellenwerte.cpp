/*
 * Converts table fields to Qt values and back. The readers go through lesen(), which replaces a
 * value the cursor cannot give with a default one, so the conversions need no check of their own.
 * The wert() overloads turn invalid Qt dates into empty table dates.
 */
#include "contacts/tabellenwerte.h"

#include "platform/tables/cursor.h"

namespace kalvera {

namespace {

tables::Value lesen(const tables::Cursor& c, std::string_view feld) {
    auto v = c.value(feld);
    return v ? *v : tables::Value();
}

QDate qdatum(const text::Date& d) { return d.empty() ? QDate() : QDate(d.year, d.month, d.day); }

}  // namespace

QString textvon(const tables::Cursor& c, std::string_view feld) {
    return QString::fromStdString(lesen(c, feld).trimmed());
}

double zahlvon(const tables::Cursor& c, std::string_view feld) { return lesen(c, feld).asNumber(); }

long long ganzzahlvon(const tables::Cursor& c, std::string_view feld) { return lesen(c, feld).asInteger(); }

QDate datumvon(const tables::Cursor& c, std::string_view feld) { return qdatum(lesen(c, feld).asDate()); }

QDateTime zeitpunktvon(const tables::Cursor& c, std::string_view feld) {
    const text::DateTime t = lesen(c, feld).asDateTime();
    if (t.empty()) return {};
    // Seconds count from midnight: 34200 gives 09:30:00.
    return QDateTime(qdatum(t.date), QTime(0, 0).addSecs(t.seconds));
}

tables::Value wert(const QString& t) { return tables::Value(t.toStdString()); }

tables::Value wert(const QDate& d) {
    if (!d.isValid()) return tables::Value(text::Date{});
    return tables::Value(text::Date{d.year(), d.month(), d.day()});
}

tables::Value wert(const QDateTime& t) {
    if (!t.isValid()) return tables::Value(text::DateTime{});
    const QDate d = t.date();
    // The division drops the milliseconds: 09:30:00.900 is 34200900 ms and is written as 34200 s.
    return tables::Value(
        text::DateTime{{d.year(), d.month(), d.day()}, t.time().msecsSinceStartOfDay() / 1000});
}

}  // namespace kalvera
