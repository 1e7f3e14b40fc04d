#pragma once
// The GOÄ position picker of the GOÄ page: the catalogue in the order of the fee schedule with a three-row
// digit keypad and jump buttons to the surcharges and the expenses. Every take-over asks before a key is
// added a second time, gives the row to append and opens the picker again until the user cancels it.
// A service that the catalogue lacks is entered as an individual item (key "9999") whose points and euro
// amount convert into each other through the GOÄ point value.
//
// The individual item is the contact's own row: the popup edits a copy of the catalogue's placeholder
// row, so a cancelled entry leaves nothing behind and two workstations never write the same shared row.

#include <QString>
#include <optional>
#include <vector>

#include "contacts/goaekatalog.h"
#include "contacts/positionszeile.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

struct goaeuebernahmeergebnis {
    std::optional<positionszeile> neuezeile;  // to append to the working positions, then recalculate
    bool offen = false;                       // the picker is open again afterwards
};

class goaeauswahl {
  public:
    explicit goaeauswahl(goaekatalog katalog = {}) : katalog_(std::move(katalog)) {}

    void setKatalog(goaekatalog katalog);
    const goaekatalog& katalog() const { return katalog_; }

    // `goaeeingabe`: opens the picker on the row after the first key beginning with the last key taken
    // (on that key when it is the last row), on the first row otherwise.
    void eingabe(const QString& lastcgoaekey);
    // The keypad: row 1 to 3, digit 0 to 9. Without a matching key the list stands on no row.
    void taste(int reihe, int ziffer);
    // The jump buttons "A...", "E..." and "Ausl." with the first character of the keys they seek.
    void springen(QChar anfang);
    const QString& such() const { return such_; }

    std::optional<int> aktuell() const { return aktuell_; }
    void setAktuell(std::optional<int> index);
    const goaezeile* aktuellezeile() const;
    bool sichtbar() const { return sichtbar_; }

    // `goaeuebernahme` of the current row: the repeat test and the row to append; the picker opens again.
    // Without a current row nothing is taken and the user is told so.
    goaeuebernahmeergebnis uebernahme(const std::vector<positionszeile>& zeilen, ui::Dialogs& dialoge);
    // "speichern & übernehmen" of the individual item: always added.
    goaeuebernahmeergebnis einzeluebernahme(const goaezeile& einzel,
                                            const std::vector<positionszeile>& zeilen, ui::Dialogs& dialoge);
    // "individuell": the placeholder row to edit; without one the user is told it cannot be done.
    std::optional<goaezeile> individuell(ui::Dialogs& dialoge) const;
    // `goaeuebernahme(0)`, and the parking of all popups.
    void abbrechen() { sichtbar_ = false; }

  private:
    goaeuebernahmeergebnis nehmen(const goaezeile& z, const std::vector<positionszeile>& zeilen,
                                  ui::Dialogs& dialoge);

    goaekatalog katalog_;
    std::optional<int> aktuell_;
    QString such_;
    QString lastcgoaekey_;
    bool sichtbar_ = false;
};

// Whether the positions hold the key already: a row's key compared over the key's length plus one blank
// ("5" does not find "50").
bool goaeschluesselvorhanden(const std::vector<positionszeile>& zeilen, const QString& k);
// The row of a catalogue key as the picker appends it (the number is given by the append).
positionszeile goaeposition(const goaezeile& z);

// The individual item's two fields, points and euro at multiplier 1, kept converted into each other by
// the point value in cent per point. A point value of 0 (or below) converts nothing.
class goaeeinzelposten {
  public:
    goaeeinzelposten(goaezeile zeile, double goepktsatz) : z_(std::move(zeile)), pktsatz_(goepktsatz) {}
    const goaezeile& zeile() const { return z_; }
    goaezeile& zeile() { return z_; }
    double goepktsatz() const { return pktsatz_; }
    bool umrechnung() const { return pktsatz_ > 0; }

    // Points changed: euro = point value × points / 100.
    void setPunkte(double punkte);
    // Euro changed: a negative amount becomes positive, then points = euro × 100 / point value, whole.
    void setEuro(double euro);

  private:
    goaezeile z_;
    double pktsatz_;
};

// The notice shown instead of a conversion when the point value is 0.
inline const QString goaepunktwertfehlt =
    QStringLiteral("Der GOÄ-Punktwert ist 0: Punkte und Euro werden nicht umgerechnet.");

}  // namespace kalvera
