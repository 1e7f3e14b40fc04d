#pragma once
// The working positions of the contact being edited or printed, over the alias `positionen`. The table
// belongs to this running program alone (its own file), so no other workstation empties or rewrites it.
// Every operation stores its changes before it answers.

#include <filesystem>
#include <vector>

#include "contacts/positionsrechnung.h"
#include "contacts/positionszeile.h"
#include "platform/result.h"
#include "platform/tables/value.h"

namespace kalvera {

namespace tables {
class Cursor;
class Workspace;
}  // namespace tables

// Opens the program's own working table under the alias `positionen` (tag `pos`), creating its file in
// `ordner` afresh: rows left by an earlier run of the same folder are of no contact any more.
Result<tables::Cursor*> arbeitspositionenoeffnen(tables::Workspace& ws, const std::filesystem::path& ordner);

// The fields of a row, as a cursor's replace takes them (lfdnr ... ergebnis2).
std::vector<std::pair<std::string, tables::Value>> feldwerte(const positionszeile& z);
// The current row of a cursor over `positionen` or `lfdposit`.
positionszeile zeilevon(const tables::Cursor& c);

class arbeitspositionen {
  public:
    explicit arbeitspositionen(tables::Cursor& positionen) : c_(positionen) {}
    tables::Cursor& cursor() const { return c_; }

    // The visible rows in position order.
    Result<std::vector<positionszeile>> zeilen() const;
    Result<int> anzahl() const;

    // Marks every row deleted.
    Status leeren();
    // Appends a row with the number n + 1 (after the rows present).
    Status anfuegen(positionszeile z);
    // Deletes every row numbered `pos`.
    Status loeschen(int pos);
    // Moves row `palt` to `pneu`, shifting the rows between; false when the numbers are equal or out of
    // range.
    Result<bool> neupositionierung(int palt, int pneu);
    // Writes the rows back by their record numbers.
    Status schreiben(const std::vector<positionszeile>& zeilen);

    // The row rules over all rows, stored; answers the totals and the key of the last row.
    struct neuberechnung {
        positionssummen summen;
        QString letzterschluessel;
    };
    Result<neuberechnung> neuberechnen(gebuehrenordnung ordnung, const faktorwechsel* wechsel);

  private:
    tables::Cursor& c_;
};

}  // namespace kalvera
