#pragma once
// The monospaced body of a single GOÄ invoice or of a collective integrated-care invoice
// (`drucklfdnr_1goae`) with its invoice amount, the integrated-care range (`ivlfdvon_bis`) and the
// recipient of such an invoice (`ivadressesetzen`).

#include <QDate>
#include <QString>

#include "billing/rechnungsanlage.h"
#include "billing/rechnungsdokument.h"
#include "billing/rechnungsnummer.h"
#include "billing/rechnungstexte.h"

namespace kalvera {

struct rechnungsauftrag {
    long long von = 0;
    long long bis = 0;
    bool nachzeit = false;  // not used: the contacts come in the table's order
    bool goaeausblenden = false;
    bool iv = false;   // an integrated-care invoice
    int ivanzahl = 0;  // its number of contacts
    QString ivliste;   // "#12;#15;": with the flag and a number above 0 exactly these contacts take part
};

// "#<lfdnr>;" as the list of integrated-care running numbers holds it.
QString ivlisteneintrag(long long lfdnr);

// Writes the invoice text and answers `rechnungsbetrag`: the amount the invoice asks for, the totals of
// its contacts (positions and travel fee) and the expenses it lists.
Result<double> drucklfdnr_1goae(tables::Workspace& ws, ui::Dialogs& dialoge, anlagenausgabe& aus,
                                const rechnungsauftrag& auftrag);

// The integrated-care contacts of a range, in the table's order.
struct ivbereich {
    int anzahl = 0;
    QString liste;
    QString letztelfdnr;  // of the last one visited
    QString rdatei;       // its last invoice file name, trimmed
};
Result<ivbereich> ivkontaktezaehlen(tables::Cursor& kontakte, long long von, long long bis);

// "Druck" of the popup: the questions and messages of the range. True when the invoice is to be built.
bool ivbereichbestaetigen(ui::Dialogs& dialoge, const ivbereich& b, long long von, long long bis);

// The invoice number the collective invoice starts with: "000P1" of the year, or the number under which
// the last integrated-care contact was billed ("r012P1_2019" gives 012P1 and 2019).
rechnungsnummer ivrechnungsnummer(const QString& rdatei, const QDate& heute);

// What the invoice dialog is opened with for a collective invoice: the date of the contact with the first
// running number (empty when there is none), today, the payment date in 14 days, the invoice number, and
// the running number of the last integrated-care contact.
struct ivrechnungsvorgabe {
    QString kontaktdatum, rechnungsdatum, zahlungsdatum;
    rechnungsnummer nummer;
    QString txtlfdnr;
};
Result<ivrechnungsvorgabe> ivrechnungvorbereiten(tables::Cursor& kontakte, const ivbereich& b, long long von,
                                                 const QDate& heute);

// The recipient fields of the invoice dialog and the name of the letter's salutation.
struct ivempfang {
    rechnungsempfaenger empfaenger;
    QString anredenamen;
};
ivempfang ivadressesetzen(const ivadresse& a);

// The invoice texts as the invoice dialog asks for them, built on the contacts window's workspace.
class rechnungstextbau : public rechnungstexte {
  public:
    rechnungstextbau(tables::Workspace& ws, ui::Dialogs& dialoge) : ws_(ws), dialoge_(dialoge) {}
    // The single invoice of one contact (for an integrated-care contact its invoice to the hospital).
    Result<goaerechnung> drucklfdnr_1goae(long long lfdnr, bool integriert) override;
    rechnungsempfaenger ivadressesetzen() override;

  private:
    tables::Workspace& ws_;
    ui::Dialogs& dialoge_;
};

}  // namespace kalvera
