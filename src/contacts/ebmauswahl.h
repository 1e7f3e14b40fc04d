#pragma once
// The EBM position picker of the EBM page: a list of the catalogue in code order with a three-row digit
// keypad. Every take-over checks the code against the positions present, gives the row to append and
// opens the picker again on the code taken, until the user cancels it; a travel-fee code closes it.
// The class holds the picker's state; the page's view shows it and applies the rows it answers.

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "contacts/ebmkatalog.h"
#include "contacts/positionszeile.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

// What a new row takes from the contact being entered.
struct ebmkontakt {
    long long lfdnr = 0;
    double ct_punkt = 0;  // point value in cent (`parameter.ct_punkt`)
};

struct ebmuebernahmeergebnis {
    std::optional<positionszeile> neuezeile;  // to append to the working positions, then recalculate
    bool offen = false;                       // the picker is open again afterwards
};

class ebmauswahl {
  public:
    explicit ebmauswahl(ebmkatalog katalog = {}) : katalog_(std::move(katalog)) {}

    void setKatalog(ebmkatalog katalog);
    const ebmkatalog& katalog() const { return katalog_; }

    // `ebmeingabe`: opens the picker on the first code beginning with the search text (`s`, or the last
    // code taken when `s` is empty and `automatik` false), on the first code when there is none. Answers
    // whether the search text was found; with `automatik` the view then takes the row over at once.
    bool eingabe(const QString& s, bool automatik);
    // Points that the next take-over of `code` puts on the row instead of the catalogue's.
    void vorgabepunkte(const QString& code, double punkte);

    // The keypad: row 1 to 3, digit 0 to 9. The list moves to the nearest code at or after the typed
    // prefix; beyond the last code it stands on no row.
    void taste(int reihe, int ziffer);
    const QString& such() const { return such_; }

    std::optional<int> aktuell() const { return aktuell_; }
    void setAktuell(std::optional<int> index);
    const ebmzeile* aktuellezeile() const;
    bool sichtbar() const { return sichtbar_; }
    bool automatik() const { return automatik_; }
    // The automatic take-over runs once: the view calls this when the list gets the focus.
    bool automatiknehmen();

    // `ebmuebernahme` of the current row: the checks, the row to append, the picker open again or closed.
    // Without a current row nothing is taken and the user is told so.
    ebmuebernahmeergebnis uebernahme(const std::vector<positionszeile>& zeilen, const ebmkontakt& kontakt,
                                     ui::Dialogs& dialoge);
    // `ebmuebernahme(0)`.
    void abbrechen();
    // Hidden by another control (save, renumber, parking of all popups).
    void verbergen();

    const QString& lastcebmkey() const { return lastcebmkey_; }
    void setLastcebmkey(const QString& code) { lastcebmkey_ = code; }

  private:
    ebmkatalog katalog_;
    std::optional<int> aktuell_;
    QString such_;
    QString lastcebmkey_;
    bool sichtbar_ = false;
    bool automatik_ = false;
    QString vorgabecode_;
    std::optional<double> vorgabepunkte_;
};

// The row of a catalogue code as the picker appends it (number n + 1, count 1, the amount from the points
// when the catalogue gives no euro value).
positionszeile ebmposition(const ebmzeile& z, const std::vector<positionszeile>& zeilen,
                           const ebmkontakt& kontakt, std::optional<double> punkte = std::nullopt);
// The free text row of "anf.Text".
positionszeile ebmtextzeile(const std::vector<positionszeile>& zeilen, long long lfdnr);

// "<weekday>. <hh>:<mm>Uhr -<km>km" of the contact, shown in the picker.
QString zeitkmhinweis(const QDate& datum, int stunde, int minute, double km);

// The page of the local rule book for a code (relative to the program folder): the code's own page
// when the catalogue links one and the help is not suppressed, the whole book when the code is not in
// the catalogue, nothing otherwise.
std::optional<QString> ebmregelbuchseite(const ebmkatalog& katalog, const QString& code, bool unterdrueckt);
inline const QString ebmregelbuch = QStringLiteral("EBMbrowser/ebmgesamt.htm");

// The picker's "Neu": where missing codes are added.
ui::Message ebmneuhinweis();

}  // namespace kalvera
