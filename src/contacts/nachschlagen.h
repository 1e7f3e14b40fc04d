#pragma once
// The look-ups of the contacts window without pixels: the history of patients, the catalogues of streets,
// insurers, places and doctors, the places of a postcode, the ICD search, the emergency-fee reasons and the
// contact search. Every filter is a condition of the table engine with the typed text as a bound value.
//
// The catalogue lists are read-only until "Neu" or "Korrektur"; what is typed there stays in the alias's
// buffer until that popup's "Übernahme" stores it, and a cancel drops it, so that no later take-over of
// another popup stores a row the user abandoned.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "contacts/datenservice.h"  // zehnstellig
#include "platform/result.h"
#include "platform/tables/value.h"

namespace kalvera {

namespace tables {
class Cursor;
class Database;
class Workspace;
}  // namespace tables

// A condition of the engine and the values of its parameters ?1, ?2 ...
struct bedingung {
    std::string text;
    std::vector<tables::Value> werte;
};

// Doctors and insurers: the upper-cased name contains the upper-cased text anywhere.
bedingung arztbedingung(const QString& text);
bedingung kassenbedingung(const QString& text);
// Streets: the name starts with the text, case counts.
bedingung strassenbedingung(const QString& text);
// Places: the upper-cased name starts with the upper-cased text.
bedingung ortbedingung(const QString& text);
// ICD: each term is found anywhere in the first 240 characters of the description, a blank and the code;
// with `grossklein` (case ignored) upper-cased. Both terms: joined by "oder" or else "und". No term: a
// condition that no row meets.
bedingung icdbedingung(const QString& text1, const QString& text2, bool oder, bool grossklein);
// Contacts: the text in names, first names, street, the postcode as ten right-aligned characters, place or
// diagnosis; with `grossklein` names, street and place without regard to case. The diagnosis is compared
// without regard to case always (upper case as the engine's UPPER gives it). An empty text finds nothing.
bedingung kontaktsuchbedingung(const QString& text, bool grossklein);

// The patient fields that a history row fills.
struct patientendaten {
    QString namen, vornamen;
    QDate gebdat;
    bool m = false, w = false;
    QString strasse, hausnr;
    long long plz = 0;
    QString ort;
    double km_haus = 0;
    QString kasse;
};

// What the place look-up of a postcode decided.
struct ortslistenergebnis {
    enum class art { ungueltig, eindeutig, liste };
    art ergebnis = art::ungueltig;
    QString ort;        // eindeutig: the place to write into the field
    QStringList orte;   // the places of the postcode, in the list's order
    int zeile = 0;      // liste: the row the list stands on
    QString wartetext;  // ungueltig: "ungültige Postleitzahl>" and the postcode
};

// A diagnosis with an ICD line added, and the part to select in the field.
struct diagnosezeile {
    QString text;
    int auswahlanfang = 0;
    int auswahllaenge = 0;
};
// The diagnosis without trailing blanks, a line break and "<code as stored>: <description>". The memo
// keeps "\r\n"; a text field that holds its lines with "\n" passes that.
diagnosezeile diagnoseanfuegen(const QString& diagnose, const QString& icdkey, const QString& icdtext,
                               const QString& zeilenende = QStringLiteral("\r\n"));

// The contact year from the date text dd.mm.yyyy (characters 7 to 10); 0 when it is no number.
int kontaktjahr(const QString& kdatumstring);
// The emergency-fee list is offered for contacts before 2013; from then on no fee is collected.
inline bool gebuehrenlisteangeboten(int jahr) { return jahr < 2013; }

class nachschlagen {
  public:
    // `ws`: the contacts window's workspace; `arbeitsordner`: this running program's working folder.
    nachschlagen(tables::Workspace& ws, std::filesystem::path arbeitsordner);

    // Opens the catalogues (created empty when the data folder lacks them), the second view `kontakte2` of
    // the contacts and the place look-up's working tables. `kontakte1` and `plz_orte` are the window's.
    Status oeffnen(const std::shared_ptr<tables::Database>& db);

    tables::Cursor& katalog(const char* alias) const;

    // --- catalogues (aerzte, strassen, kassen, orte): the filter set, on the first row; answers the hits.
    Result<std::int64_t> filtern(const char* alias, const bedingung& b);
    // Street completion: with exactly one street starting with the text, its name and one blank.
    Result<std::optional<QString>> strassenvortrag(const QString& text);
    // "Neu": a buffered new row whose name column holds `text`, current in the alias.
    Status neuerzeile(const char* alias, const QString& text);
    // "Übernahme": stores the alias's pending rows and answers the name column of the row `satznr`; none
    // when the number stands for no row (the list showed none): the take-over then acts as a cancel.
    Result<std::optional<QString>> uebernahme(const char* alias, std::int64_t satznr);
    // "Abbrechen": drops the pending rows of the alias.
    void abbrechen(const char* alias);

    // --- patient history (kontakte1 in name order, no filter)
    // Positions the history on the first row whose name starts with the text (case ignored), else on the
    // first name after it, else on the last; false when the history is empty.
    Result<bool> patientpositionieren(const QString& text);
    // The history row; none when the number stands for no row.
    std::optional<patientendaten> patient(std::int64_t satznr) const;

    // --- places
    // The places of a postcode into the working tables and what the field gets from them.
    Result<ortslistenergebnis> ortsliste(long long plz, const QString& feldtext);
    // The places of a postcode, one for each of its rows of `plz_orte`, in their order.
    Result<QStringList> ortedesplz(long long plz);
    // How many places of `orte` start with the text (case ignored); one hit becomes `lastortkorrekt`.
    Result<std::int64_t> ortslistenzahl(const QString& text, QString& lastortkorrekt);
    // The label of the place-error bubble after a count of 0.
    static QString ortfehlertext(const QString& lastortkorrekt);

    // --- ICD
    // Runs the search: with hits the filter stays on them, without it is removed; on the first row.
    Result<std::int64_t> icdsuche(const QString& text1, const QString& text2, bool oder, bool grossklein);
    // The code and description of an ICD row; none when the number stands for no row.
    std::optional<std::pair<QString, QString>> icdzeile(std::int64_t satznr) const;

    // --- emergency fee
    Status gebuehrenoeffnen();
    Status neuegebuehr(const QString& grund);
    // Stores pending rows of `gebuehren` and answers amount and reason of the row.
    Result<std::optional<std::pair<double, QString>>> gebuehruebernahme(std::int64_t satznr);

    // --- contact search over kontakte2
    // Removes the filter; answers the number of all contacts.
    Result<std::int64_t> suchestarten();
    Result<std::int64_t> kontaktsuche(const QString& text, bool grossklein);
    // The record of kontakte2's current row when it locates a contact, else 0.
    std::int64_t suchtreffer() const;

  private:
    // The place keys of the postcode's rows of `plz_orte`.
    Result<std::vector<tables::Value>> ortsschluessel(long long plz);

    tables::Workspace& ws_;
    std::filesystem::path arbeitsordner_;
    long long ortslistenplz_ = -1;  // the postcode the working tables hold the places of
};

}  // namespace kalvera
