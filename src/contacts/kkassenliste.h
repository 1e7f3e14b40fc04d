#pragma once
// The insurer factor list `kkassen` of the contacts window: the private insurers with their GOÄ
// multipliers in alphabetical order without regard to case, the positioning on an insurer (`kkloc`), the
// take-over into the contact (`kkassenuebernahme`) and the changes new, correct and delete. A multiplier
// changes invoice amounts: every change checks the administration right where it happens.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/result.h"

namespace kalvera {

namespace tables {
class Cursor;
}
namespace ui {
class Dialogs;
}

struct kkassenzeile {
    std::int64_t satznr = 0;
    QString kasse;
    double faktor = 0;
};

// What a take-over gives the contact: the insurer's name and `ckkfaktor`.
struct kkassenwahl {
    QString kasse;
    QString ckkfaktor;
};

// `kkloc`: the insurer whose right-trimmed name equals the text (case-sensitive), else the first in list
// order with the same initial, upper and lower case alike; nothing when none matches or the text is empty.
std::optional<int> kkloc(const std::vector<kkassenzeile>& zeilen, const QString& name);

class kkassenliste {
  public:
    // `kkassen`: the table in the window's workspace, in the order of its tag `kasse`; `darfaendern`:
    // whether the logged-in user holds the right that changing multipliers needs.
    kkassenliste(tables::Cursor& kkassen, ui::Dialogs& dialoge, std::function<bool()> darfaendern);

    // The visible rows in list order.
    Result<std::vector<kkassenzeile>> zeilen() const;
    // Whether an insurer of exactly that (right-trimmed) name exists.
    bool vorhanden(const QString& name) const;

    // `kkassenuebernahme`: the insurer of that record; 0 or a number that names no row is a cancel
    // ("Abbruch KKassenuebernahme!").
    std::optional<kkassenwahl> uebernahme(std::int64_t satznr);

    // "Neu": a row "?" with the standard multiplier, stored; answers its record number (0: refused).
    Result<std::int64_t> neu();
    // A corrected cell of the list, stored at once.
    Status korrigieren(std::int64_t satznr, const QString& kasse, double faktor);
    // "Löschen": after the question, every row with the name of that record; answers whether rows went.
    Result<bool> loeschen(std::int64_t satznr);
    // Whether a change may be made; tells the user when not.
    bool aenderungerlaubt() const;

  private:
    Status aufsatz(std::int64_t satznr) const;

    tables::Cursor& c_;
    ui::Dialogs& dialoge_;
    std::function<bool()> darfaendern_;
};

}  // namespace kalvera
