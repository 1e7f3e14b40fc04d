#pragma once
// The logic of the data service form `service`, without pixels: the GOÄ and EBM catalogues with their new
// keys, the street de-duplication, the deletion of the oldest year of contacts and the closing pack. The
// form opens its tables exclusively: it runs only when every one of them could be opened, so that nothing
// acts on a table that another workstation holds.

#include <QString>
#include <functional>
#include <memory>

#include "platform/result.h"

namespace kalvera {

struct globale;

namespace tables {
class Cursor;
class Database;
class Workspace;
}  // namespace tables

class service_logik {
  public:
    service_logik(globale& g, tables::Workspace& ws);

    // Opens the form's tables: `strassen`, `kontakte`, `goae`, `lfdposit` and `ebm` exclusively, the
    // settings record shared. A failure closes what was opened and is answered (the form then refuses).
    Status oeffnen(const std::shared_ptr<tables::Database>& db);

    tables::Cursor& goae() const { return *goae_; }
    tables::Cursor& ebm() const { return *ebm_; }
    tables::Cursor& strassen() const { return *strassen_; }
    tables::Cursor& kontakte() const { return *kontakte_; }
    tables::Cursor& lfdposit() const { return *lfdposit_; }
    tables::Cursor& parameter() const { return *parameter_; }

    // Changing the catalogues and deleting contacts is the right of the practice's data keeper; without
    // it the action is refused with a message (false).
    bool berechtigt();

    enum class neuergebnis { leer, vorhanden, abgelehnt, angelegt, verweigert };
    // "ok  --> Erfassung" of "Neue GOÄ ": the new key `text` after the row with the key `nachckey`; every
    // row behind that row (the later one of equal keys) moves one place down. Left buffered until saved.
    neuergebnis goaeneu(const QString& text, const QString& nachckey);
    // "ok  --> Erfassung" of "Neue EBM": a new row with the key; the key order puts it in its place.
    neuergebnis ebmneu(const QString& text);
    // "speichern " of an overview: stores the pending changes of the catalogue.
    Status katalogspeichern(tables::Cursor& katalog);

    // "Strassen korrigieren & verdichten": marks every further row of a run of equal trimmed names deleted,
    // reports the count, lets the user correct the table in the data sheet, then packs it. Answers the count.
    Result<int> strassenverdichten();
    // The data sheet of a table for correction; returns when the user ends it (Esc). Empty: none shown.
    std::function<void(tables::Cursor&)> datenblatt;

    // "Kontakte eines zurückliegenden Jahres löschen!": asks, then deletes exactly the contacts of the
    // oldest year and their stored positions for good. Answers the counts deleted (0, 0 when nothing was).
    struct loeschzahlen {
        long long kontakte = 0;
        long long positionen = 0;
    };
    Result<loeschzahlen> jahrloeschen();

    // "beenden": packs the GOÄ catalogue, removing the rows deleted in its overview.
    Status beenden();

  private:
    void melden(const QString& text, const QString& titel = {});
    bool fragen(const QString& text, const QString& titel);

    globale& g_;
    tables::Workspace& ws_;
    tables::Cursor* goae_ = nullptr;
    tables::Cursor* ebm_ = nullptr;
    tables::Cursor* strassen_ = nullptr;
    tables::Cursor* kontakte_ = nullptr;
    tables::Cursor* lfdposit_ = nullptr;
    tables::Cursor* parameter_ = nullptr;
};


// A number as a right-aligned text of ten characters, as the messages show counts.
QString zehnstellig(long long n);

}  // namespace kalvera
