#pragma once
// The invoice annex over a range of running numbers (`drucklfdnr`): one block per contact with the
// patient, the visit, the insurer, the diagnosis, the positions, the travel fee and the contact's total,
// then the sums of the whole annex. The builder writes to a sink; page 4 and the tests each provide one.

#include <QString>
#include <map>
#include <vector>

#include "billing/anlagenzeilen.h"
#include "contacts/lfdbereich.h"
#include "contacts/wegegeld.h"
#include "platform/result.h"

namespace kalvera {

namespace tables {
class Cursor;
class Workspace;
}  // namespace tables
namespace text {
class RichTextBox;
}
namespace ui {
class Dialogs;
}

// Where the lines of an annex or invoice text go.
class anlagenausgabe {
  public:
    virtual ~anlagenausgabe() = default;
    // One whole line, bold or not.
    virtual void zeile(const QString& text, bool fett) = 0;
    // A piece of a line; the line ends after it only when asked.
    virtual void stueck(const QString& text, bool fett, bool unterstrichen, bool zeilenende) = 0;
};

// The sink over a protocol control: the annex's lines end in two blanks, an invoice text's in one.
class rtfprotausgabe : public anlagenausgabe {
  public:
    enum class art { anlage, rechnung };
    rtfprotausgabe(text::RichTextBox& box, art a) : box_(box), art_(a) {}
    void zeile(const QString& text, bool fett) override;
    void stueck(const QString& text, bool fett, bool unterstrichen, bool zeilenende) override;

  private:
    text::RichTextBox& box_;
    art art_;
};

// What the billing texts read of the settings record.
struct abrechnungseinstellungen {
    wegegeldsaetze saetze;
    ivadresse iv;
};
Result<abrechnungseinstellungen> einstellungenlesen(tables::Workspace& ws);

// The current contact row.
anlagenkontakt kontaktvon(const tables::Cursor& kontakte);

// The stored positions of one contact as `fillpositionen` takes them over: of several rows with the same
// position number only the first, and never a row numbered 0.
std::vector<positionszeile> positionsauswahl(const std::vector<positionszeile>& gespeichert);

// The stored positions of the running numbers von..bis, as loaded, by running number.
Result<std::map<long long, std::vector<positionszeile>>> gespeichertepositionen(tables::Workspace& ws,
                                                                                long long von, long long bis);

// `positionenneuberechnen_druck` over the working table: art 2 EBM, 3 GOÄ (the travel fee of the
// contact), any other only clears the totals. The recalculated rows are stored.
Result<drucksummen> positionenneuberechnen_druck(tables::Workspace& ws, int art, const anlagenkontakt& k,
                                                 const wegegeldsaetze& saetze);

// The fee schedule by which a contact's positions are recalculated and printed.
inline int druckart(const anlagenkontakt& k) { return k.ebm() ? 2 : 3; }
inline druckkontakt druckdaten(const anlagenkontakt& k) {
    return {k.zeitpunkt.time().hour(), k.km_haus, k.patienten};
}

// One block of the annex for a contact whose positions are recalculated (`summen`); adds to the annex
// sums. Positions of EBM texts without a blank to cut at are reported through the dialogs.
void anlagenblock(anlagenausgabe& aus, ui::Dialogs& dialoge, int zaehler, const anlagenkontakt& k,
                  const std::vector<positionszeile>& zeilen, const drucksummen& summen,
                  const abrechnungseinstellungen& e, anlagensummen& gesamt);

// The position lines of a block and, for a GOÄ contact with a distance, its travel fee. With `textzeilen`
// an EBM free-text row is a bold indented line of its own, else it takes the EBM layout.
void positionsblock(anlagenausgabe& aus, ui::Dialogs& dialoge, const anlagenkontakt& k,
                    const std::vector<positionszeile>& zeilen, const drucksummen& summen,
                    const abrechnungseinstellungen& e, bool textzeilen);

// The message box of an EBM text that is cut hard.
void leerzeichenfehlt(ui::Dialogs& dialoge, const positionszeile& z);

// The annex builder's one pass over already loaded contacts: what `drucklfdnr` does once the rows are
// read (the benchmark's baseline shares it).
struct anlagenfall {
    anlagenkontakt kontakt;
    std::vector<positionszeile> zeilen;  // as loaded, not yet recalculated
};
struct anlagenauftrag {
    long long von = 0;
    long long bis = 0;
    bool nachzeit = false;        // sorted by the contact's time instead of the table's current order
    bool goaeausblenden = false;  // GOÄ contacts (integrated care among them) left out
};

// Leaves the working table as loading and recalculating that contact's positions leaves it.
Status letztepositionenablegen(tables::Workspace& ws, const anlagenfall& letzter,
                               const wegegeldsaetze& saetze);

// `drucklfdnr` on the window's workspace (aliases kontakte, lfdposit, positionen, parameter). Leaves the
// working table holding the last contact's recalculated positions and, when sorted, the contact table in
// time order. Answers the annex sums.
Result<anlagensummen> drucklfdnr(tables::Workspace& ws, ui::Dialogs& dialoge, anlagenausgabe& aus,
                                 const anlagenauftrag& auftrag);

anlagensummen anlageschreiben(anlagenausgabe& aus, ui::Dialogs& dialoge, std::vector<anlagenfall>& faelle,
                              const abrechnungseinstellungen& e, bool nachzeit);

// The page-4 label after a build: seconds (4/1) and what was done.
QString zeitbedarftext(double sekunden, bool sortiert);

}  // namespace kalvera
