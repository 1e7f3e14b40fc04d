#pragma once
// Reading and writing field values of the table engine with the frame's Qt types.

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/tables/cursor.h"
#include "platform/tables/value.h"

namespace kalvera {

inline std::filesystem::path pfad(const QString& p) {
    return std::filesystem::path(QFile::encodeName(p).toStdString());
}

inline QDate qdatum(const tables::Date& d) { return d.empty() ? QDate() : QDate(d.year, d.month, d.day); }

inline tables::Value wert(const QString& s) { return tables::Value(s.toStdString()); }
inline tables::Value wert(const QDate& d) {
    return tables::Value(d.isValid() ? tables::Date{d.year(), d.month(), d.day()} : tables::Date{});
}
inline tables::Value wert(const QDateTime& t) {
    if (!t.isValid()) return tables::Value(tables::DateTime{});
    const QDate d = t.date();
    return tables::Value(
        tables::DateTime{{d.year(), d.month(), d.day()}, t.time().msecsSinceStartOfDay() / 1000});
}

// The field of the current row; null when the table lacks it or there is no current row.
inline tables::Value feld(const tables::Cursor& c, const std::string& name) {
    auto v = c.value(name);
    return v.isOk() ? v.value() : tables::Value();
}
// A C field without its trailing blanks.
inline QString textfeld(const tables::Cursor& c, const std::string& name) {
    return QString::fromStdString(feld(c, name).trimmed());
}
inline std::optional<QDateTime> zeitfeld(const tables::Cursor& c, const std::string& name) {
    const tables::DateTime t = feld(c, name).asDateTime();
    if (t.empty()) return std::nullopt;
    return QDateTime(qdatum(t.date), QTime::fromMSecsSinceStartOfDay(t.seconds * 1000));
}

}  // namespace kalvera
