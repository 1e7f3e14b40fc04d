/*
 * Sorts the catalogue rows by code once, on construction, and answers searches by walking them
 * from the front. Codes are compared without trailing blanks.
 */
#include "contacts/ebmkatalog.h"

#include <algorithm>

namespace kalvera {

namespace {

QString code(const ebmzeile& z) {
    QString c = z.cebmkey;
    while (c.endsWith(QLatin1Char(' '))) c.chop(1);
    return c;
}

}  // namespace

ebmkatalog::ebmkatalog(std::vector<ebmzeile> zeilen) : zeilen_(std::move(zeilen)) {
    // Stable, so rows with equal codes keep their incoming order and finde answers the first of
    // them.
    std::stable_sort(zeilen_.begin(), zeilen_.end(), [](const ebmzeile& a, const ebmzeile& b) {
        return QString::compare(code(a), code(b), Qt::CaseSensitive) < 0;
    });
}

std::optional<int> ebmkatalog::erstermitpraefix(const QString& praefix) const {
    if (praefix.isEmpty()) return std::nullopt;
    for (int i = 0; i < anzahl(); ++i)
        if (code(zeilen_[static_cast<size_t>(i)]).startsWith(praefix, Qt::CaseSensitive)) return i;
    return std::nullopt;
}

std::optional<int> ebmkatalog::naechster(const QString& praefix) const {
    for (int i = 0; i < anzahl(); ++i) {
        const QString anfang = code(zeilen_[static_cast<size_t>(i)]).left(praefix.size());
        // Relies on the sorted order: with "01210" and "03000", the prefix "02" passes "01" and
        // stops at "03", index 1. An empty prefix matches the first row.
        if (QString::compare(anfang, praefix, Qt::CaseSensitive) >= 0) return i;
    }
    return std::nullopt;
}

const ebmzeile* ebmkatalog::finde(const QString& c) const {
    QString gesucht = c;
    while (gesucht.endsWith(QLatin1Char(' '))) gesucht.chop(1);
    for (const auto& z : zeilen_)
        if (code(z) == gesucht) return &z;
    return nullptr;
}

}  // namespace kalvera
