#pragma once
// The invoice document made from the practice's template: copied under its invoice number into the
// invoice folder (`word_pv_erstellen`), filled (`word_pv_ersetzen`) and opened for editing
// (`word_pv_bearbeiten`). Every step reports its failure, and a document that could not be filled is
// removed again, so that no half-made invoice stands under the number.

#include <QString>
#include <utility>
#include <vector>

#include "platform/result.h"

namespace kalvera {

namespace docs {
class Editor;
}

// The recipient block of the invoice dialog.
struct rechnungsempfaenger {
    QString anrede, titel, vname, fname, strasse, land, plz, ort;
};

// The three address lines of the name rule.
struct namenszeilen {
    QString anrede, name1, name2;
    bool operator==(const namenszeilen&) const = default;
};

// Salutation part = trimmed salutation, a blank, trimmed title. When first names and surname together hold
// fewer than 33 characters they share one line and the address moves up by one line.
namenszeilen namensregel(const rechnungsempfaenger& e);

// The postcode trimmed and filled with leading zeros to five characters when shorter.
QString plz5(const QString& plz);

// Everything the invoice document is filled with.
struct rechnungsdaten {
    rechnungsempfaenger empfaenger;
    QString rn1, rn2;
    QString kontaktdatum, rechnungsdatum;
    QString anredenamen;  // name of the salutation in the letter
    double rechnungsbetrag = 0;
    QString rechnungstext;  // the plain text of the invoice body, monospaced lines
};

// The group name that marks the integrated-care recipient in the salutation field.
inline const QString kIvGruppe = QStringLiteral("Morvena");
inline const QString kRechnungsvorlage = QStringLiteral("pv_rvorlage.odt");
inline const QString kIvVorlage = QStringLiteral("pv_rvorlage_ok.odt");
inline const QString kIvHinweisform = QStringLiteral("Text Box 95");
inline const QString kTextmarke = QStringLiteral("goaetext");

// The placeholders of the invoice template and their values, in the order they are replaced.
std::vector<std::pair<QString, QString>> rechnungsplatzhalter(const rechnungsdaten& d);

class rechnungsdokument {
  public:
    explicit rechnungsdokument(QString programmordner) : programmordner_(std::move(programmordner)) {}

    // Sets ausgdnword and ausgdnvorlage and copies the template to a new document. The number is checked
    // first; an existing document is never replaced (err::FileExists: the caller asks before and deletes
    // it, and a document that another workstation made meanwhile stays). A missing template is reported.
    Status word_pv_erstellen(const rechnungsdaten& d);
    // Fills the placeholders and the bookmark and saves; a failure removes the document again.
    Status word_pv_ersetzen(const rechnungsdaten& d);
    // Opens the document in the editor; the result is the editor's process id.
    Result<int> word_pv_bearbeiten(docs::Editor& editor) const;

    const QString& ausgdnword() const { return ausgdnword_; }
    const QString& ausgdnvorlage() const { return ausgdnvorlage_; }
    QString rechnungsordner() const;

  private:
    QString programmordner_;
    QString ausgdnword_, ausgdnvorlage_;
};

// Fills the placeholders of a document that exists; answers err::InvalidValue when the document cannot be
// read. With `fett`, the value of that placeholder is set in bold type.
Status platzhalter_fuellen(const QString& dokument, const std::vector<std::pair<QString, QString>>& werte,
                           const QString& fett);

}  // namespace kalvera
