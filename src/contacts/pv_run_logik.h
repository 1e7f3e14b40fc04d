#pragma once
// The logic of the contacts window `pv_run`, without pixels: its tables, its state and the working
// properties of the window, the new contact, the checks, save and discard, the positions with their
// recalculation and the travel fee, and the page entries. The Qt window (pv_run.h) binds its controls to
// this class and forwards their events.

#include <QDate>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "contacts/arbeitspositionen.h"
#include "contacts/ebmdienste.h"
#include "contacts/fensterzustand.h"
#include "contacts/kkassenliste.h"
#include "contacts/positionsrechnung.h"
#include "contacts/wegegeld.h"
#include "platform/result.h"
#include "platform/tables/value.h"

namespace kalvera {

struct globale;
class abrechnungsanschluss;
class geheimnisschutz;

namespace tables {
class Cursor;
class Workspace;
}  // namespace tables
namespace ui {
class Dialogs;
}

// The controls of an entry page that no field is bound to; the new-contact buttons and the correction
// fill them, the save reads them.
struct seitenfelder {
    QChar dienstart;  // 'S', 'F', 'T', 'P'; null: no option chosen
    bool m = false;   // sex option "m"
    bool w = false;   // sex option "w"
    QString cdatum;   // the date picker's text, dd.mm.yyyy
    int hh = 0;
    int mm = 0;
};

// The totals and travel-fee texts that the positions containers of pages 2 and 3 show.
struct summenanzeige {
    QString summepos = QStringLiteral("0");
    QString summeergebnis1 = QStringLiteral("0,00");
    QString summeergebnis2 = QStringLiteral("0,00");
    QString summeauslagen = QStringLiteral("0,00");
    QString summepunkte = QStringLiteral("0");
    QString summeohneauslagen = QStringLiteral("0,00");
    QString wegegeld = QStringLiteral("0,00");
    QString teilerstring;
    bool teilersichtbar = false;
};

// A copy of every field of one record, in field order (kontaktsatz, parametersatz).
using satzkopie = std::vector<std::pair<std::string, tables::Value>>;

class pv_run_logik {
  public:
    // `ws`: the window's workspace; `arbeitsordner`: the folder of this running program's working tables.
    pv_run_logik(globale& g, tables::Workspace& ws, std::filesystem::path arbeitsordner,
                 abrechnungsanschluss* abrechnung);
    ~pv_run_logik();

    // Opens the window's tables and sets the opening values (quarter, year, multiplier, the EBM renaming
    // of 2017). A table that cannot be opened ends the opening with its failure.
    Status oeffnen();

    // --- state
    fensterzustand zustand() const { return zustand_; }
    schaltung schaltflaechen() const { return schaltungfuer(zustand_, seite4an_); }
    int aktiveseite() const { return aktiveseite_; }
    // Makes the page the active one and runs the leave actions of the old page and the entry actions of
    // the new one. Code enables a page before it activates it; a disabled page is refused (false).
    bool seiteaktivieren(int seite);
    // After an annex was built: page 4 enabled and made the active page.
    void anlagezeigen();
    // The page entered runs its actions; the view refreshes afterwards through this hook.
    std::function<void()> beiaenderung;
    // Parks the popups and releases the side panel (the view's containerverbergen).
    std::function<void()> containerverbergen;

    // --- contact
    tables::Cursor& kontakte() const { return *kontakte_; }
    tables::Cursor& parametertabelle() const { return *parameter_; }
    arbeitspositionen& positionen() { return *positionen_; }

    // What the pages' controls change: a field of the current contact, of the settings row, the current
    // contact itself. A failure goes to the error handler; the answer says whether the step succeeded.
    bool kontaktfeld(std::string_view feld, const tables::Value& wert);
    bool kontaktfelder(const std::vector<std::pair<std::string, tables::Value>>& werte);
    bool parameterfeld(std::string_view feld, const tables::Value& wert);
    bool kontaktwaehlen(std::int64_t satznummer);
    // What the EBM page's look-ups take from the settings row.
    ebmeinstellungen ebmlookupeinstellungen() const;
    // Hands a failure of a step to the error handler; true when the step succeeded.
    bool gemeldet(const Status& s, const QString& schritt);
    seitenfelder& seite(int nr) { return nr == 3 ? seite3_ : seite2_; }

    Status neu_ebm();
    Status neu_goae();
    Status neu_iv_goae();
    // "Details->" of the contact list: the entry state of page 2 or 3 for the correction of the current
    // contact (the page itself is activated by the caller).
    void korrekturzustand(int seite);
    abrechnungsanschluss* abrechnung() const { return abrechnung_; }
    ui::Dialogs* dialoge() const;

    // The checks of entry page 2 or 3 (0: may be saved; 1..7 the last failing check).
    int datenfehler(int seite);

    enum class speicherergebnis { gespeichert, eingabefehler, fehlgeschlagen, nichtgefragt };
    speicherergebnis speichern();
    // The code of the checks of the last save (0: passed).
    int letzterpruefcode = 0;
    // Answers whether the entry was discarded (false: the question was answered No, or storing failed).
    bool verwerfen();

    // "Einstellungen" of page 1: the settings state with page 5 active.
    void einstellungen();
    // The e-mail password of the settings record in clear text (an older record's clear text as it is);
    // empty when there is none or it cannot be read with this account's key.
    QString emailpasswort() const;
    // Stores the typed password in protected form into the buffered record; refused without protection.
    Status emailpasswortsetzen(const QString& klartext);
    // What page 5 shows and does not change: the postcode typed into an empty postcode field of pages 2
    // and 3 (the practice's own, five digits; empty when the record holds none) and whether street names
    // are completed.
    QString plzvortrag() const;
    bool autostr() const;
    // The protection of the stored secrets (not owned; may stay null, then no password is taken).
    const geheimnisschutz* schutz = nullptr;

    // --- positions
    // The part of every picker: a row with the contact's running number and the number n + 1, then the
    // recalculation (not for a text row).
    Status positionanfuegen(positionszeile z);
    Status positionloeschen(int pos);
    // Moves a position; "das war nix!" when the numbers are equal.
    Status verschieben(int palt, int pneu);
    // Recalculates the rows for the active page: EBM rules on page 2, GOÄ rules on page 3.
    Status positionenneuberechnen();
    // The travel fee; in page mode (`keinneuberechnungsaufruf` false) it also sets the divisor label.
    double wegegeld(int hh, double km, int teiler, bool keinneuberechnungsaufruf = false);
    // Page 3: the fee from its hour, distance and divisor into its field, then positions and totals.
    Status wegegeldaktualisieren();
    // The recalculation for the billing texts: kind 2 EBM, 3 GOÄ with the current contact's fee.
    drucksummen positionenneuberechnen_druck(int art);
    const summenanzeige& summen(int seite) const { return seite == 3 ? summen3_ : summen2_; }

    // --- private insurer and GOÄ multiplier
    // The insurer list over `kkassen`; null when the data folder has no such table.
    kkassenliste* kkassen() const { return kkassen_.get(); }
    // The insurer taken from the list: its name into the contact's `kkasse`, its multiplier into
    // `ckkfaktor`, and at once into the rows, so that a save right after the pick stores it.
    Status kkassenuebernommen(const kkassenwahl& wahl);
    // The multiplier looked up again from the contact's insurer (after the list was edited), then the rows.
    Status kkassenfaktorneu();
    // Page 3 was entered with an insurer that the list lacks (the message was shown): the view offers the
    // list for editing and calls kkassenfaktorneu when it closes.
    std::function<void(const QString& kkasse)> kkassenfehlen;
    // The GOÄ point value in cent per point (`parameter.goepktsatz`).
    double goepktsatz() const;

    // --- working properties of the window
    bool korrekturmodus = false;
    long long korrektursatznr = 0;
    bool page3ivfrage = false;
    QString lastcebmkey, lastcgoaekey, lastortkorrekt;
    int lfdvon = 1, lfdbis = 1;
    drucksummen possu;

    // --- the window's shared variables
    int quartal = 0;
    int jahr = 0;
    long long lfdnr = 0;
    QChar dienstart;
    bool lastdata = false;
    QString ckkfaktor = QStringLiteral("2,3");
    QString kdatumstring;
    satzkopie kontaktsatz;
    satzkopie parametersatz;

    wegegeldsaetze saetze() const;

  private:
    Status neu(int seite, bool iv);
    Status naechstenummerziehen(QDate& datum, int& hh, int& mm, QChar& art, bool& leer);
    Status speicherndurchfuehren(int seite);
    bool einstellungenspeichern();
    bool einstellungenverwerfen();
    // Commits the settings; then shows the message and returns to the list.
    bool parameterabschliessen(const QString& erfolgsmeldung);
    // Writes the settings back as the page found them; false (and the reason shown) when that fails.
    bool parameterzuruecksetzen();
    void seitebetreten(int seite);
    void seiteverlassen(int seite);
    void listepositionieren();
    void melden(const QString& text, const QString& titel, int timeoutMs = 0);
    void warten(const QString& text, int ms);
    satzkopie kopie(const tables::Cursor& c) const;
    Status zurueckschreiben(tables::Cursor& c, const satzkopie& k);
    bool plzbekannt(long long plz) const;
    std::filesystem::path datenordner() const;
    void summenanzeigen(int seite, const positionssummen& s);

    globale& g_;
    tables::Workspace& ws_;
    std::filesystem::path arbeitsordner_;
    abrechnungsanschluss* abrechnung_;
    tables::Cursor* kontakte_ = nullptr;
    tables::Cursor* kontakte1_ = nullptr;
    tables::Cursor* lfdposit_ = nullptr;
    tables::Cursor* parameter_ = nullptr;
    tables::Cursor* plz_orte_ = nullptr;
    std::unique_ptr<arbeitspositionen> positionen_;

    fensterzustand zustand_ = fensterzustand::liste;
    bool seite4an_ = false;
    int aktiveseite_ = 0;
    seitenbesuche besuche_;
    seitenfelder seite2_, seite3_;
    summenanzeige summen2_, summen3_;
    // The insurer multiplier the rows were last given, and the contact whose rows they were: another
    // contact's rows start from the standard multiplier.
    double angewandterfaktor_ = standardfaktor;
    long long faktorkontakt_ = -1;
    std::unique_ptr<kkassenliste> kkassen_;
    double wegegeld3_ = 0;  // the fee page 3 shows and adds
    bool neuerkontakt_ = false;
};

}  // namespace kalvera
