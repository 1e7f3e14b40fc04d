/*
 * Converts values between Qt and the tables in both directions. The typed readers go through
 * `feld`, which turns a failed read into a null value, so they report no error of their own. An
 * empty table date and an invalid Qt date stand for each other.
 */
#include "frame/services/tabellenwerte.h"

#include <QFile>

#include "platform/tables/cursor.h"

namespace kalvera {

// Encodes the name as QFile does, so that both reach the same file.
std::filesystem::path pfad(const QString& p) {
    return std::filesystem::path(QFile::encodeName(p).toStdString());
}

QDate qdatum(const tables::Date& d) { return d.empty() ? QDate() : QDate(d.year, d.month, d.day); }

tables::Value wert(const QString& s) { return tables::Value(s.toStdString()); }

tables::Value wert(const QDate& d) {
    return tables::Value(d.isValid() ? tables::Date{d.year(), d.month(), d.day()} : tables::Date{});
}

tables::Value wert(const QDateTime& t) {
    if (!t.isValid()) return tables::Value(tables::DateTime{});
    const QDate d = t.date();
    // The table keeps whole seconds since midnight: 08:30:15.900 is 30615900 ms and becomes 30615,
    // the fraction being dropped.
    return tables::Value(
        tables::DateTime{{d.year(), d.month(), d.day()}, t.time().msecsSinceStartOfDay() / 1000});
}

tables::Value feld(const tables::Cursor& c, std::string_view name) {
    auto v = c.value(name);
    return v.isOk() ? v.value() : tables::Value();
}

QString textvon(const tables::Cursor& c, std::string_view name) {
    return QString::fromStdString(feld(c, name).trimmed());
}

double zahlvon(const tables::Cursor& c, std::string_view name) { return feld(c, name).asNumber(); }

long long ganzzahlvon(const tables::Cursor& c, std::string_view name) { return feld(c, name).asInteger(); }

QDate datumvon(const tables::Cursor& c, std::string_view name) { return qdatum(feld(c, name).asDate()); }

std::optional<QDateTime> zeitfeld(const tables::Cursor& c, std::string_view name) {
    const tables::DateTime t = feld(c, name).asDateTime();
    // An empty time is reported as no value; zeitpunktvon turns that into an invalid QDateTime.
    if (t.empty()) return std::nullopt;
    return QDateTime(qdatum(t.date), QTime::fromMSecsSinceStartOfDay(t.seconds * 1000));
}

QDateTime zeitpunktvon(const tables::Cursor& c, std::string_view name) {
    return zeitfeld(c, name).value_or(QDateTime());
}

}  // namespace kalvera
