#pragma once
// The expression builder of search and filter: the user puts a logical condition together over a
// table's fields in the table engine's condition language. What it answers is only ever parsed by the
// engine, which refuses a malformed condition.

#include <QString>
#include <vector>

#include "platform/tables/tabledef.h"

class QWidget;

namespace kalvera {

class ausdrucksgenerator {
  public:
    virtual ~ausdrucksgenerator() = default;
    // Opens the builder titled `titel` and preset with `vorgabe`; answers the condition, empty when the
    // user emptied it or cancelled.
    virtual QString bedingung(const QString& titel, const QString& vorgabe,
                              const std::vector<tables::FieldDef>& felder) = 0;
};

// The builder as a dialog: the table's fields, the operators and functions of the language, the text of
// the condition and its check against the fields; OK takes only a condition the engine accepts.
class qtausdrucksgenerator : public ausdrucksgenerator {
  public:
    explicit qtausdrucksgenerator(QWidget* eltern = nullptr) : eltern_(eltern) {}
    QString bedingung(const QString& titel, const QString& vorgabe,
                      const std::vector<tables::FieldDef>& felder) override;

  private:
    QWidget* eltern_;
};

}  // namespace kalvera
