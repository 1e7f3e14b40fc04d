#pragma once
// The private invoice dialog without its window: opened for one GOÄ contact, it holds the recipient, the
// invoice number and dates and the invoice text, makes the invoice document from the template, hands it to
// the editor and records it in the contact.

#include <QString>
#include <vector>

#include "billing/rechnungsdateien.h"
#include "billing/rechnungsdokument.h"
#include "billing/rechnungsnummer.h"
#include "platform/result.h"

namespace kalvera {

namespace docs {
class Editor;
}
namespace tables {
class Cursor;
}
namespace ui {
class Clock;
class Dialogs;
}  // namespace ui
class editoraufsicht;
class hauptfensterzustand;
class rechnungstexte;

struct privatrechnung_felder {
    rechnungsempfaenger empfaenger;
    QString rn1, rn2;
    QString txtzeitpunkt, txtrdatum, txtzahldatum;
    QString angezeigterechnung;  // the document made last in this dialog
    QString txtlfdnr;
};

// Stores the document's name (without ending) in the contact with the running number. A name that does not
// fit the field whole, or no contact with the number, is a failure and nothing is written.
Status rdateieintrag(tables::Cursor& kontakte, long long lfdnr, const QString& dateiname);

class privatrechnung_logik {
  public:
    struct dienste {
        QString programmordner;
        tables::Cursor& kontakte;
        rechnungstexte& texte;
        docs::Editor& editor;
        editoraufsicht& aufsicht;
        hauptfensterzustand& fenster;
        ui::Dialogs& dialoge;
        ui::Clock& uhr;
    };

    enum class ergebnis { abgelehnt, wieder_geoeffnet, erstellt, fehlgeschlagen };

    explicit privatrechnung_logik(dienste d);

    // Opens the dialog for the current contact; false (with the message) when it is no GOÄ contact.
    bool oeffnen();
    privatrechnung_felder& felder() { return f_; }
    const dienste& umgebung() const { return d_; }
    const QString& rechnungstext() const { return text_; }
    double rechnungsbetrag() const { return betrag_; }
    long long korrektursatznr() const { return korrektursatznr_; }
    bool erstellen_moeglich() const { return erstellen_moeglich_; }
    bool originalgedruckt() const { return originalgedruckt_; }

    // The number field got the focus: the create button is enabled.
    void rn1_fokus() { erstellen_moeglich_ = true; }
    // The number field is left: false (with the message) when it is empty.
    bool rn1_verlassen();

    // The create button "für Empfänger / Akte".
    ergebnis erstellen();

    // The file list of the year in rn2 and the taking of a number from one of its rows.
    std::vector<rechnungsdatei> goaeverzeichnis() const;
    bool nummer_uebernehmen(const rechnungsdatei& zeile);

    // The close button: the editor is no longer watched but left running, so that nothing the user has not
    // saved is lost; the contact table returns to the contact.
    void schliessen();

  private:
    rechnungsdaten daten() const;
    void meldung(const QString& text, const QString& titel, bool erklaert = true);

    dienste d_;
    rechnungsdokument dokument_;
    privatrechnung_felder f_;
    QString text_;
    double betrag_ = 0;
    QString anredenamen_;
    long long lfdnr_ = 0;
    long long korrektursatznr_ = 0;
    bool erstellen_moeglich_ = false;
    bool originalgedruckt_ = false;
};

}  // namespace kalvera
