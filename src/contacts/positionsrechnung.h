#pragma once
// Recalculation of the positions of one contact: the row rules (numbering, the insurer's GOÄ multiplier,
// count times amount, the percentage surcharge), the totals of the entry pages and of the printed texts.
// Every result is rounded as it is stored in its field.

#include <QString>
#include <optional>
#include <vector>

#include "contacts/positionszeile.h"
#include "contacts/wegegeld.h"

namespace kalvera {

enum class gebuehrenordnung { ebm, goae };

// The standard GOÄ multiplier that an insurer's own multiplier replaces.
inline constexpr double standardfaktor = 2.3;

// The insurer's multiplier now, and the one the rows were last recalculated with. Rows at the standard
// multiplier or at the previous insurer's follow the new one, so a corrected insurer choice is not left
// behind in the rows.
struct faktorwechsel {
    double neu = standardfaktor;
    double bisher = standardfaktor;
};

// `ckkfaktor` is a text with a decimal comma ("2,3", "2,300", "1,800"); nothing when it is no number.
std::optional<double> kkfaktorwert(const QString& ckkfaktor);

// Applies the row rules to the rows in their position order and numbers them 1..n. With `wechsel` (the
// GOÄ page) the multipliers are replaced as described above; without it (printing) the stored ones stay.
// Answers the key of the last row (empty for no rows).
QString zeilenregeln(std::vector<positionszeile>& zeilen, gebuehrenordnung ordnung,
                     const faktorwechsel* wechsel);

struct positionssummen {
    int anzahl = 0;
    double ergebnis1 = 0;
    double ergebnis2 = 0;
    double auslagen = 0;  // sum of count times expenses
    double punkte = 0;    // sum of count times points
};
positionssummen summieren(const std::vector<positionszeile>& zeilen);

// The totals the billing texts print for one contact (the window keeps them as possu_*).
struct drucksummen {
    int pos = 0;
    double punkte = 0;
    double ergebnis1 = 0;
    double ergebnis2 = 0;
    double auslagen = 0;
    double wegegeld = 0;
};

// The contact whose positions are printed: what its travel fee depends on.
struct druckkontakt {
    int stunde = 0;
    double km_haus = 0;
    int patienten = 1;
};

// art 2: EBM rules; art 3: GOÄ rules with the stored multipliers and the contact's travel fee; any other
// art only clears the totals and leaves the rows alone.
drucksummen druckrechnung(std::vector<positionszeile>& zeilen, int art, const wegegeldsaetze& saetze,
                          const druckkontakt& kontakt);

// A sum as the pages show it: two decimals, decimal comma, no thousands separator, no blanks.
QString summentext(double betrag);

}  // namespace kalvera
