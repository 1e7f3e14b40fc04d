#pragma once
// The checks of the settings record before it is stored: the point value, the travel fees and the
// allowances are amounts that the billing divides and multiplies by, and the browser program is started
// by its full path.

#include <QString>
#include <optional>

namespace kalvera {

namespace tables {
class Cursor;
}

// The message that refuses the record as it stands; none when it may be stored.
std::optional<QString> parameterfehler(const tables::Cursor& parameter);

// Protects the e-mail password of the settings record; the program plugs in the key of the user's account.
class geheimnisschutz {
  public:
    virtual ~geheimnisschutz() = default;
    virtual QString verschluesseln(const QString& klartext) const = 0;
    // The clear text; an older record's clear text comes back as it is; none when it cannot be read.
    virtual std::optional<QString> entschluesseln(const QString& gespeichert) const = 0;
};

}  // namespace kalvera
